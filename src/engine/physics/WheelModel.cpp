// The wheel model. Per fixed step: cast each wheel's ground once (an exact ray under the centre,
// sphere sweeps for edges now and a step ahead), then run n sub-steps on a copy of the body's
// velocity (gravity added), each with explicit spring and damper impulses, the wheel spin against
// motor and resistance, and two Gauss–Seidel passes over bump stop and tyre friction with clamped
// accumulated impulses. Friction impulses never exceed the one that zeroes the slip, so they
// cannot reverse it: no jitter at standstill at any sub-step length. The summed impulses reach
// the body once; what is left past full compression is undone by moving the body.
#include "engine/physics/WheelModel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RayRefine.h"
#include "engine/physics/GroundSurface.h"
#include "engine/physics/TerrainGrid.h"
#include "engine/physics/WheelSimAccess.h"
#include "platform/Colliders.h"
#include "platform/WheelSim.h"

namespace wheel_model {
namespace {
constexpr float kBumpStopNear = 0.001f;    ///< m from full compression where the stop is watched
constexpr float kBumpStopZone = 0.25f;     ///< of the travel, at its end, where the bump stop stiffens
constexpr float kBumpStopGain = 1.0f;      ///< extra force at full travel, × spring × travel
constexpr float kDamperKnee = 0.5f;        ///< m/s of compression rate up to which the damper is linear
constexpr float kDamperBlowOff = 0.25f;    ///< slope of the damper beyond the knee, × its rate
/// s: brake torque follows its command with this time constant, as brake pressure does; the
/// anti-lock rule's release then eases the wheel off instead of freeing it at once.
constexpr float kBrakeLag = 0.02f;
constexpr float kTyreHalfWidth = 0.5f;     ///< × radius: sweep hits further to the side miss the tyre
constexpr float kSweepMargin = 0.001f;     ///< m the sweep must hold the wheel above the ray's ground
constexpr float kSweepMaxExtent = 100.0f;  ///< m, larger shapes are ground for the ray alone
constexpr float kLookAhead = 0.02f;        ///< m a wheel moves in a step before it looks a step ahead

/// Casts see neither the vehicle itself, nor what it tows or is towed by, nor trigger volumes.
bool acceptsGround(const BodyRecord& self, const btCollisionObject* object) {
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag || (tag->collider && tag->collider->isTrigger()) || tag->body == &self) return false;
    return std::find(self.linked.begin(), self.linked.end(), tag->body) == self.linked.end();
}

struct RayCallback : ExactRayCallback {
    RayCallback(const BodyRecord& self, const btVector3& from, const btVector3& to)
        : ExactRayCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return acceptsGround(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const BodyRecord& self;
};

/// Terrain and floors are left to the exact ray: terrain is smooth, and Bullet's sweep is
/// centimetres off on shapes the size of a floor.
bool sweepable(const BodyRecord& self, const btBroadphaseProxy& proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    const btVector3 extent = proxy.m_aabbMax - proxy.m_aabbMin;
    return object->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE &&
           extent[extent.maxAxis()] < kSweepMaxExtent && acceptsGround(self, object);
}

/// What ground lies around a body's wheels, from one broadphase query per body and step: on
/// open terrain the rays read the grid and the sweeps are skipped.
struct GroundNear : btBroadphaseAabbCallback {
    static constexpr int kMaxGrids = 4;
    explicit GroundNear(const BodyRecord& self) : self(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!acceptsGround(self, object)) return true;
        obstacles = obstacles || sweepable(self, *proxy);
        if (TerrainGrid found(*object); grids < kMaxGrids && found.valid()) {
            terrain[grids] = object;
            grid[grids++] = found;
        } else {
            others = true;
        }
        return true;
    }
    const BodyRecord& self;
    bool others = false;     ///< ground that is not an unrotated heightfield: the rays go to Bullet
    bool obstacles = false;  ///< something a sweep would look at
    int grids = 0;
    const btCollisionObject* terrain[kMaxGrids] = {};
    TerrainGrid grid[kMaxGrids];
};

/// Whether anything a sweep would look at lies in a box: on open terrain the sweeps are skipped.
struct ObstacleProbe : btBroadphaseAabbCallback {
    explicit ObstacleProbe(const BodyRecord& self) : self(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found = found || sweepable(self, *proxy);
        return !found;
    }
    const BodyRecord& self;
    bool found = false;
};

/// The sphere sweep finds kerbs and rocks before the wheel is over them; hits beside the tyre's
/// width are not the tyre's.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const BodyRecord& self, const btVector3& from, const btVector3& to, const btVector3& axle,
                  float halfWidth)
        : ClosestConvexResultCallback(from, to), self(self), axle(axle), halfWidth(halfWidth) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return sweepable(self, *proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 centre = m_convexFromWorld.lerp(m_convexToWorld, r.m_hitFraction);
        if (std::fabs((r.m_hitPointLocal - centre).dot(axle)) > halfWidth) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const BodyRecord& self;
    btVector3 axle;
    float halfWidth;
    int child = -1;
};

struct GroundHit {
    bool hit = false;
    float x = 0;  ///< m, compression from full extension the contact gives
    btVector3 point, normal;
    const btCollisionObject* object = nullptr;
    int child = -1;
    bool edge = false;  ///< found by a sweep: a kerb, rock or log the wheel rolls up onto
};

/// Where a sweep says the wheel touched, found again exactly: a ray from the swept centre
/// toward the contact gives the surface point, and the wheel sits one radius from it along the
/// suspension axis (sweeps against large shapes are centimetres off).
bool refineSweep(const SweepCallback& sweep, const btVector3& hardPoint, const btVector3& up, float r, float travel,
                 GroundHit& out) {
    const btVector3 centre = sweep.m_convexFromWorld.lerp(sweep.m_convexToWorld, sweep.m_closestHitFraction);
    btVector3 toward = sweep.m_hitPointWorld - centre;
    if (toward.length2() < 1e-8f) return false;
    toward.normalize();
    const btCollisionObject* object = sweep.m_hitCollisionObject;
    ExactRayCallback ray(centre, centre + toward * (2 * r));
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ray.m_rayFromWorld),
                                    btTransform(btQuaternion::getIdentity(), ray.m_rayToWorld),
                                    const_cast<btCollisionObject*>(object), object->getCollisionShape(),
                                    object->getWorldTransform(), ray);
    if (!ray.hasHit()) return false;
    const btVector3 d = ray.m_hitPointWorld - hardPoint;
    const float along = d.dot(up), across = (d - up * along).length();
    if (across >= r) return false;
    const float lift = along + std::sqrt(r * r - across * across);  // wheel centre above the hard point
    out = {true, travel + lift, ray.m_hitPointWorld, (hardPoint + up * lift - ray.m_hitPointWorld).normalized(),
           object, sweep.child, true};
    return true;
}

/// The sphere sweep down from the hard point `hardPoint`; true with `out` when it holds the
/// wheel higher than `g` does.
bool sweepGround(const BodyRecord& self, const btCollisionWorld& world, const btVector3& hardPoint, const btVector3& up,
                 const btVector3& axle, float r, float travel, float reach, const GroundHit& g, GroundHit& out) {
    const btVector3 from = hardPoint + up * r;
    const float sweepLength = travel + r + reach;
    btSphereShape sphere(r);
    SweepCallback sweep(self, from, from - up * sweepLength, axle, kTyreHalfWidth * r);
    world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), sweep.m_convexFromWorld),
                          btTransform(btQuaternion::getIdentity(), sweep.m_convexToWorld), sweep);
    return sweep.hasHit() && refineSweep(sweep, hardPoint, up, r, travel, out) && (!g.hit || out.x > g.x + kSweepMargin);
}

/// From one radius above the hard point to one radius below full extension, plus `reach` m for
/// the way the wheel closes in this step. The ray sees the ground under the wheel centre; the
/// sphere sweep an edge ahead of or behind it, which wins when it holds the wheel higher. A
/// second sweep where the wheel will be at the end of the step (`ahead`) meets a kerb a step
/// early, so that the bump stop has the whole step to lift the wheel onto it.
GroundHit castGround(const BodyRecord& self, btCollisionWorld& world, const GroundNear& near,
                     const btVector3& hardPoint, const btVector3& up, const btVector3& axle, float r, float travel,
                     float reach, const btVector3& ahead) {
    GroundHit g;
    const btVector3 from = hardPoint + up * r;
    const float rayLength = travel + 2 * r + reach;
    const btVector3 to = from - up * rayLength;
    if (!near.others) {
        TerrainGrid::Hit hit;
        for (int i = 0; i < near.grids; ++i)
            if (near.grid[i].rayTest(from, to, hit))
                g = {true, travel + 2 * r - hit.fraction * rayLength, hit.point, hit.normal, near.terrain[i], -1, false};
    } else {
        RayCallback ray(self, from, to);
        world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        if (ray.hasHit()) {
            g = {true, travel + 2 * r - ray.m_closestHitFraction * rayLength, ray.m_hitPointWorld,
                 ray.m_hitNormalWorld, ray.m_collisionObject, ray.child,
                 sweepable(self, *ray.m_collisionObject->getBroadphaseHandle())};
        }
    }
    if (!near.obstacles) return g;
    btVector3 lo = from, hi = from;
    for (const btVector3& p : {from - up * (travel + r + reach), from + ahead, from + ahead - up * (travel + r + reach)}) {
        lo.setMin(p);
        hi.setMax(p);
    }
    ObstacleProbe probe(self);
    world.getBroadphase()->aabbTest(lo - btVector3(r, r, r), hi + btVector3(r, r, r), probe);
    if (!probe.found) return g;
    GroundHit edge;
    if (sweepGround(self, world, hardPoint, up, axle, r, travel, reach, g, edge)) g = edge;
    if (ahead.length2() > kLookAhead * kLookAhead &&
        sweepGround(self, world, hardPoint + ahead, up, axle, r, travel, reach, g, edge))
        g = edge;
    return g;
}

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

/// A turn of `degrees` about the x (0) or y (1) axis, without the general axis's normalising.
Quat turnAbout(int axis, float degrees) {
    const float half = degrees * kDegToRad * 0.5f, s = std::sin(half);
    return axis == 0 ? Quat{s, 0, 0, std::cos(half)} : Quat{0, s, 0, std::cos(half)};
}

/// atan for the slip angle, to 1e-5 rad: the sub-steps need it for every wheel many times a step.
float fastAtan(float x) {
    const float a = std::fabs(x);
    const float t = a > 1 ? 1 / a : a, t2 = t * t;
    float r = t * (0.9998660f + t2 * (-0.3302995f + t2 * (0.1801410f + t2 * (-0.0851330f + t2 * 0.0208351f))));
    if (a > 1) r = 0.5f * kPi - r;
    return std::copysign(r, x);
}

/// The body's velocity at the start of the step, from which its rows and their speeds are taken.
struct BodyCopy {
    btVector3 com, v, w;
    float invMass = 0;
    btMatrix3x3 invInertia;

    btVector3 velocityAt(const btVector3& rel) const { return v + w.cross(rel); }
    void setRow(ContactRow& row, const btVector3& rel, const btVector3& dir, const btVector3& groundVelocity) const {
        row.dir = dir;
        row.cross = rel.cross(dir);
        row.angular = invInertia * row.cross;
        row.invMass = invMass + row.cross.dot(row.angular);
        row.groundSpeed = groundVelocity.dot(dir);
        row.total = 0;
    }
    /// Speed of the body at the row's point along its direction, relative to the ground.
    float speed(const ContactRow& row) const { return v.dot(row.dir) + w.dot(row.cross) - row.groundSpeed; }
};

/// Casts the wheel and fixes its contact frame and effective masses for the whole step.
void prepare(WheelSlot& s, const BodyRecord& body, btCollisionWorld& world, const GroundNear& near, const BodyCopy& b,
             const btQuaternion& bodyRotation, float dt) {
    WheelSim& ws = *s.wheel;
    s.groundBody = nullptr;
    s.surface = nullptr;
    s.load = 0;
    const btTransform& t = body.rigid->getWorldTransform();
    const btVector3 hardPoint = t * s.localHardPoint;
    const btMatrix3x3 basis(bodyRotation * s.localRotation);
    const btVector3 up = basis.getColumn(1), axle = basis.getColumn(0);
    const btVector3 rolling = btMatrix3x3(btQuaternion(up, finiteOr0(ws.steerAngle) * kDegToRad)) * basis.getColumn(2);
    const btVector3 motion = b.velocityAt(hardPoint - b.com) * dt;
    const float reach = std::max(0.0f, -motion.dot(up));
    GroundHit g = castGround(body, world, near, hardPoint, up, axle, ws.radius, ws.suspensionDistance, reach,
                             motion - up * motion.dot(up));
    if (!g.hit) return;
    // On an edge the wheel rolls up onto, the push is along the suspension axis: along the
    // slanted face it would also stop the vehicle at the edge, and count the approach twice.
    const btVector3 normal = g.edge ? up : g.normal.normalized();
    btVector3 forward = rolling - normal * rolling.dot(normal);
    if (forward.length2() < 1e-6f) return;  // rolling straight into the surface: a wall, not ground
    forward.normalize();
    s.x = g.x;
    s.point = g.point;
    const GroundSurface ground =
        groundSurface(colliderOfObject(g.object, g.child), *g.object, s.point, ws.tyreKind, s.sprungMass, ws.radius);
    s.surface = ground.kind;
    s.mu = std::max(0.0f, ground.mu * ws.friction);
    s.crr = std::max(0.0f, ground.crr * ws.rollingResistance);
    btVector3 groundVelocity(0, 0, 0);
    if (const btRigidBody* ground = btRigidBody::upcast(g.object)) {
        groundVelocity = ground->getVelocityInLocalPoint(s.point - ground->getCenterOfMassPosition());
        if (!ground->isStaticOrKinematicObject()) s.groundBody = const_cast<btRigidBody*>(ground);
    }
    const btVector3 relPoint = s.point - b.com, relForce = s.point + up * ws.forceAppPointDistance - b.com;
    b.setRow(s.normal, relPoint, normal, groundVelocity);
    b.setRow(s.forward, relForce, forward, groundVelocity);
    b.setRow(s.side, relForce, normal.cross(forward), groundVelocity);
    btVector3 slide = b.velocityAt(relPoint) - groundVelocity;
    slide -= normal * slide.dot(normal);
    s.stillTime = slide.length() < kStickSpeed ? s.stillTime + dt : 0.0f;
    s.rollingArm = s.crr * ws.radius;
    s.normalMass = 1 / s.normal.invMass;
    s.lockedMass = 1 / s.forward.invMass;
    s.freeMass = 1 / (s.forward.invMass + s.spinInverse);
    s.sideMass = 1 / s.side.invMass;
    s.closing = -b.speed(s.normal);
    s.inContact = true;
}

FlatCurve flatten(const FrictionCurve& c) {
    FlatCurve f;
    f.slip1 = c.extremumSlip;
    f.perSlip1 = 1 / c.extremumSlip;
    f.slope1 = c.extremumValue * c.stiffness / c.extremumSlip;
    f.value1 = c.extremumValue * c.stiffness;
    f.slip2 = c.asymptoteSlip;
    f.slope2 = (c.asymptoteValue - c.extremumValue) * c.stiffness / (c.asymptoteSlip - c.extremumSlip);
    f.value2 = c.asymptoteValue * c.stiffness;
    f.peak = std::max(f.value1, f.value2);
    f.perPeak = f.peak > 0 ? 1 / f.peak : 0;
    return f;
}

/// The wheel's commands and parameters for this step, sanitised, with the divisions done.
void loadWheel(WheelSlot& s, float g) {
    const WheelSim& ws = *s.wheel;
    s.omega = std::isfinite(WheelSimAccess::spin(ws)) ? WheelSimAccess::spin(ws) : 0.0f;
    s.radius = ws.radius;
    s.perRadius = 1 / ws.radius;
    s.inertia = kInertiaFactor * ws.mass * ws.radius * ws.radius;
    s.invInertia = 1 / s.inertia;
    s.spinInverse = ws.radius * ws.radius * s.invInertia;
    s.motor = finiteOr0(ws.motorTorque);
    s.brakeTarget = std::max(0.0f, finiteOr0(ws.brakeTorque));
    s.damping = ws.dampingRate;
    s.spring = ws.spring;
    s.damper = ws.damper;
    s.travel = ws.suspensionDistance;
    s.bumpStart = (1 - kBumpStopZone) * s.travel;
    // Stiffening so that a full-travel hit pushes kBumpStopGain × the spring's force at full travel more.
    s.bumpRate = s.travel > 0 ? kBumpStopGain * ws.spring / (kBumpStopZone * kBumpStopZone * s.travel) : 0.0f;
    s.springBase = s.sprungMass * g - ws.spring * ws.targetPosition * ws.suspensionDistance;
    s.rollingArm = 0;
    s.forwardCurve = flatten(ws.forwardFriction);
    s.sideCurve = flatten(ws.sidewaysFriction);
}

/// Explicit spring and damper; F = max(0, m_s g + k (x − τ L) + c ẋ) along the contact normal,
/// stiffening over the last of the travel (the bump stop's rubber and the tyre's give), with a
/// damper that blows off on sharp hits as real ones do, so a log lifts the body instead of
/// throwing it.
void suspension(WheelSlot& s, RowSpeeds& rows, float h, bool dynamic) {
    s.load = 0;
    if (!s.inContact || s.x < 0) return;
    // Past full travel the overlap is taken out by moving the body (liftOutOfOverlaps): a
    // force from it would be a kick on top.
    const float x = std::min(s.x, s.travel);
    const float intoStop = std::max(0.0f, x - s.bumpStart);
    const float rate = std::fabs(s.closing);
    const float damped = rate < kDamperKnee ? rate : kDamperKnee + kDamperBlowOff * (rate - kDamperKnee);
    s.load = std::max(0.0f, s.springBase + s.spring * x + s.bumpRate * intoStop * intoStop +
                                std::copysign(s.damper * damped, s.closing));
    if (dynamic) rows.apply(s.normal, s.load * h);
}

/// The brake moves toward its command; motor first (never clamped), then resistance, which can stop the wheel but never reverse it.
void spin(WheelSlot& s, float h, float brakeFollow) {
    s.brake += (s.brakeTarget - s.brake) * brakeFollow;
    s.omega += h * s.motor * s.invInertia;
    const float speed = std::fabs(s.omega);
    const float resistance = s.brake + s.rollingArm * s.load + s.damping * speed;
    if (h * resistance >= s.inertia * speed) {
        s.holdTorque = resistance - s.inertia * speed / h;
        s.omega = 0;
        s.locked = true;
    } else {
        s.omega -= std::copysign(h * resistance * s.invInertia, s.omega);
        s.locked = false;
    }
}

/// The bump stop: closing at most as fast as reaches full compression by the end of this
/// sub-step, so it never overshoots; past it, not closing at all (the overlap itself is undone
/// by moving the body at the end of the step). True when it pushed.
bool bumpStop(WheelSlot& s, RowSpeeds& rows, float h) {
    const float gap = s.travel - s.x;
    if (gap >= 2 * h * std::max(s.closing, 0.0f) + kBumpStopNear) return false;
    float target = gap > 0 ? -gap / h : 0.0f;
    float total = std::max(0.0f, s.bumpImpulse + (target - rows.speed(s.normal)) * s.normalMass);
    rows.apply(s.normal, total - s.bumpImpulse);
    s.bumpImpulse = total;
    return true;
}

/// The tyre's grip and its caps at the slip it meets now. Each impulse is held within its
/// curve's cap, the pair within the ellipse of peak grip. (An ellipse of the curve caps
/// themselves would let a near-zero slip sideways, whose cap is near zero, choke the whole
/// forward grip.) The wheels' caps are taken before any of them pushes in the pass: they do not
/// wait on one another, and a pass's slip barely moves.
void capGrip(WheelSlot& s, const RowSpeeds& rows, float h) {
    const float normal = s.load * h + s.bumpImpulse;
    s.grip = normal > 0 ? s.mu * normal : 0.0f;
    if (normal <= 0) return;
    const float vl = rows.speed(s.forward), vs = rows.speed(s.side);
    const float perReference = 1 / std::max(std::fabs(vl), kVelocityFloor);
    s.slipRatio = (vl - s.omega * s.radius) * perReference;
    s.slipAngle = fastAtan(vs * perReference);
    const float grip = s.grip;
    const bool still = s.stillTime >= kStickTime;
    s.capX = grip * (still ? s.forwardCurve.peak : s.forwardCurve.at(std::fabs(s.slipRatio)));
    s.capY = grip * (still ? s.sideCurve.peak : s.sideCurve.at(std::fabs(s.slipAngle)));
    // A braked tyre past its peak slides, and its force follows the way it slides: a locked
    // wheel keeps little side grip, so it does not steer. (Wheelspin keeps its side grip: the
    // drive train's traction rule is too coarse to catch a tail that would step out.)
    const float sx = std::fabs(s.slipRatio) * s.forwardCurve.perSlip1, sy = std::fabs(s.slipAngle) * s.sideCurve.perSlip1;
    if (const float combined = sx * sx + sy * sy; s.slipRatio * vl > 0 && !still && combined > 1) {
        const float slide = std::sqrt(combined), perSlide = 1 / slide;
        s.capX = grip * s.forwardCurve.at(slide * s.forwardCurve.slip1) * sx * perSlide;
        s.capY = grip * s.sideCurve.at(slide * s.sideCurve.slip1) * sy * perSlide;
    }
}

/// One Gauss–Seidel visit of the tyre: the impulses that would zero the slip, within the caps
/// and the ellipse (a locked wheel also within its holding torque). True when some row reached
/// its target rather than its cap: only then does what the other wheels push change what this
/// one needs, and a second visit pays.
bool pushTyre(WheelSlot& s, RowSpeeds& rows, float h) {
    if (s.grip <= 0) return false;
    const float r = s.radius, grip = s.grip, capX = s.capX, capY = s.capY;
    const float vl = rows.speed(s.forward), vs = rows.speed(s.side);
    // A locked wheel holds while the tyre needs no more than its holding torque; beyond that it
    // breaks free, turning with what the brake cannot hold.
    const float hold = s.locked ? s.holdTorque * h * s.perRadius : 0.0f;  // N·s the brake can absorb
    float x = s.forwardImpulse - vl * s.lockedMass;
    if (!s.locked) x = s.forwardImpulse - (vl - s.omega * r) * s.freeMass;
    else if (std::fabs(x) > hold) x = s.forwardImpulse - std::copysign(std::fabs(vl) + hold * s.spinInverse, vl) * s.freeMass;
    float y = s.sideImpulse - vs * s.sideMass;
    bool target = std::fabs(x) < capX || std::fabs(y) < capY;
    x = std::clamp(x, -capX, capX);
    y = std::clamp(y, -capY, capY);
    // The ellipse, scaled by the grip so that the common case needs no division.
    const float ex = x * s.forwardCurve.perPeak, ey = y * s.sideCurve.perPeak;
    if (const float e = ex * ex + ey * ey; e > grip * grip) {
        const float k = grip / std::sqrt(e);
        x *= k;
        y *= k;
        target = false;  // the ellipse holds both: a cap, not a target
    }
    const float dx = x - s.forwardImpulse;
    rows.apply(s.forward, dx, s.side, y - s.sideImpulse);
    if (!s.locked) {
        s.omega -= dx * r * s.invInertia;
    } else if (std::fabs(x) > hold) {
        s.omega = -std::copysign((std::fabs(x) - hold) * r * s.invInertia, x);
        s.locked = false;
    }
    s.forwardImpulse = x;
    s.sideImpulse = y;
    return target;
}

/// One pass over a body's grounded wheels: bump stops, then every tyre's caps, then the tyres
/// one after another. True when a second pass pays.
bool constrainPass(BodyRecord& body, float h) {
    RowSpeeds& rows = body.wheelRows;
    bool again = false;
    for (WheelSlot& s : body.wheels)
        if (s.inContact && s.x >= 0) again = bumpStop(s, rows, h) || again;
    for (WheelSlot& s : body.wheels)
        if (s.inContact && s.x >= 0) capGrip(s, rows, h);
    for (WheelSlot& s : body.wheels)
        if (s.inContact && s.x >= 0) again = pushTyre(s, rows, h) || again;
    return again;
}

/// Wheels that end the step past full compression (a kerb met, a hard landing) are lifted out
/// by moving the body along a pseudo-velocity that is then dropped: the overlap goes without
/// the vehicle gaining the speed that pushing it out would give.
void liftOutOfOverlaps(BodyRecord& body, const BodyCopy& b, float dt) {
    btVector3 v(0, 0, 0), w(0, 0, 0);
    bool any = false;
    for (WheelSlot& s : body.wheels) s.bumpImpulse = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (WheelSlot& s : body.wheels) {
            const float overlap = s.x - s.travel;
            if (!s.inContact || overlap <= 0) continue;
            any = true;
            const float speed = v.dot(s.normal.dir) + w.dot(s.normal.cross);
            const float total = std::max(0.0f, s.bumpImpulse + (overlap / dt - speed) * s.normalMass);
            const float d = total - s.bumpImpulse;
            s.bumpImpulse = total;
            v += s.normal.dir * (d * b.invMass);
            w += s.normal.angular * d;
        }
    if (!any) return;
    btRigidBody& rb = *body.rigid;
    btTransform moved;
    btTransformUtil::integrateTransform(rb.getWorldTransform(), v, w, dt, moved);
    rb.setWorldTransform(moved);
    rb.setInterpolationWorldTransform(moved);
    for (WheelSlot& s : body.wheels)
        if (s.inContact) s.x -= dt * (v.dot(s.normal.dir) + w.dot(s.normal.cross));
}

/// What a wheel's rows pushed this step, as one world impulse.
btVector3 impulseOf(const WheelSlot& s) {
    return s.normal.dir * s.normal.total + s.forward.dir * s.forward.total + s.side.dir * s.side.total;
}
btVector3 angularImpulseOf(const WheelSlot& s) {
    return s.normal.cross * s.normal.total + s.forward.cross * s.forward.total + s.side.cross * s.side.total;
}

}  // namespace

void computeSprungMasses(BodyRecord& body) {
    const size_t n = body.wheels.size();
    if (n == 0) return;
    // Rows: Σ m = M, Σ m x = 0, Σ m z = 0, for wheel positions (x, z) about the centre of mass.
    // Minimum norm: m = Aᵀ (A Aᵀ)⁺ b, with a pseudo-inverse for wheels in a line.
    float sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (const WheelSlot& s : body.wheels) {
        float x = s.localHardPoint.x(), z = s.localHardPoint.z();
        sx += x, sz += z, sxx += x * x, sxz += x * z, szz += z * z;
    }
    btMatrix3x3 normal(float(n), sx, sz, sx, sxx, sxz, sz, sxz, szz), rot;
    normal.diagonalize(rot, 1e-6f, 32);
    float largest = std::max({std::fabs(normal[0][0]), std::fabs(normal[1][1]), std::fabs(normal[2][2])});
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = std::fabs(normal[i][i]) > 1e-6f * largest ? 1.0f / normal[i][i] : 0.0f;
    btVector3 y = rot * (inverse * (rot.transpose() * btVector3(body.mass, 0, 0)));
    for (WheelSlot& s : body.wheels)
        s.sprungMass = std::max(0.0f, y.x() + y.y() * s.localHardPoint.x() + y.z() * s.localHardPoint.z());
}

void step(BodyRecord& body, btCollisionWorld& world, float dt, const btVector3& gravity) {
    btRigidBody& rb = *body.rigid;
    const bool dynamic = !body.kinematic;
    BodyCopy b;
    b.com = rb.getCenterOfMassPosition();
    b.v = rb.getLinearVelocity();
    b.w = rb.getAngularVelocity();
    b.invMass = dynamic ? rb.getInvMass() : 0.0f;
    b.invInertia = rb.getInvInertiaTensorWorld();
    if (!dynamic || body.frozen) b.invInertia.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);

    int n = 1;
    const float speed = b.v.length();
    for (const WheelSlot& s : body.wheels) {
        const WheelSim& ws = *s.wheel;
        n = std::max(n, WheelSimAccess::subSteps(ws, speed));
    }
    n = std::min(n, kMaxSubSteps);
    const float h = dt / float(n), g = gravity.length();
    const float brakeFollow = 1 - std::exp(-h / kBrakeLag);

    // Every cast of the step stays within the body's bounds grown by the longest reach.
    float reach = speed * dt;
    for (const WheelSlot& s : body.wheels) reach = std::max(reach, s.wheel->suspensionDistance + 3 * s.wheel->radius + speed * dt);
    btVector3 lo, hi;
    rb.getAabb(lo, hi);
    GroundNear near(body);
    const btQuaternion bodyRotation = rb.getWorldTransform().getRotation();
    world.getBroadphase()->aabbTest(lo - btVector3(reach, reach, reach), hi + btVector3(reach, reach, reach), near);
    for (WheelSlot& s : body.wheels) {
        s.active = WheelSimAccess::parameterError(*s.wheel) == nullptr;
        s.inContact = false;
        if (!s.active) continue;
        loadWheel(s, g);
        prepare(s, body, world, near, b, bodyRotation, dt);
    }
    // The rows are fixed for the step: the sub-steps work on their speeds.
    RowSpeeds& rows = body.wheelRows;
    for (size_t k = 0; k < body.wheels.size(); ++k) {
        WheelSlot& s = body.wheels[k];
        int index = 3 * int(k);
        for (ContactRow* row : {&s.normal, &s.forward, &s.side}) {
            row->index = index;
            rows.set(s.inContact ? row : nullptr, index++, b.speed(*row), dynamic ? h * gravity.dot(row->dir) : 0.0f);
        }
    }
    rows.couple(b.invMass);
    for (int k = 0; k < n; ++k) {
        // Springs act on the velocity at the start of the sub-step, gravity after them: at rest
        // the damper then sees no motion and the vehicle stays exactly at its target height.
        // (The spin reads only the wheel's own load.)
        for (WheelSlot& s : body.wheels) {
            if (!s.active) continue;
            suspension(s, rows, h, dynamic);
            spin(s, h, brakeFollow);
            s.bumpImpulse = s.forwardImpulse = s.sideImpulse = 0;
        }
        if (dynamic) rows.fall();
        if (dynamic && constrainPass(body, h)) constrainPass(body, h);
        // The closing speed moves the compression on and is the damper's speed next sub-step.
        for (WheelSlot& s : body.wheels)
            if (s.inContact) {
                s.closing = -rows.speed(s.normal);
                s.x += h * s.closing;
            }
    }
    if (dynamic) {
        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        for (WheelSlot& s : body.wheels) {
            if (!s.inContact) continue;
            linear += impulseOf(s);
            angular += angularImpulseOf(s);
            if (s.groundBody) {
                s.groundBody->applyImpulse(-impulseOf(s), s.point - s.groundBody->getCenterOfMassPosition());
                s.groundBody->activate();
            }
        }
        rb.applyCentralImpulse(linear);
        rb.applyTorqueImpulse(angular);
        liftOutOfOverlaps(body, b, dt);
    }
    for (WheelSlot& s : body.wheels) {
        WheelSim& ws = *s.wheel;
        float& spin = WheelSimAccess::spin(ws);
        if (s.active) spin = s.omega;
        bool grounded = s.inContact && s.x >= 0;
        WheelSimAccess::compression(ws) = grounded ? s.x : 0.0f;
        WheelSimAccess::setState(ws, spin * 60.0f / (2.0f * kPi), grounded);
        float& angle = WheelSimAccess::spinAngle(ws);
        angle = std::fmod(angle + spin * dt * kRadToDeg, 360.0f);
        if (grounded) WheelSimAccess::setContact(ws, toVec3(s.point), toVec3(s.normal.dir), s.slipRatio, s.slipAngle);
        WheelSimAccess::setContactSurface(ws, grounded ? s.surface : nullptr);
    }
}

void updatePoses(BodyRecord& body) {
    const btTransform& t = body.rigid->getWorldTransform();
    const btQuaternion bodyRotation = t.getRotation();
    for (WheelSlot& s : body.wheels) {
        WheelSim& ws = *s.wheel;
        const btQuaternion rotation = bodyRotation * s.localRotation;
        const btVector3 up = quatRotate(rotation, btVector3(0, 1, 0));
        const float travel = std::max(0.0f, ws.suspensionDistance);
        const float extension = !s.active ? 0.0f : travel - std::clamp(WheelSimAccess::compression(ws), 0.0f, travel);
        // The steering rarely changes: its turn is kept from the last pose.
        const float steer = finiteOr0(ws.steerAngle);
        if (steer != s.poseSteer) {
            s.poseSteer = steer;
            s.steerTurn = turnAbout(1, steer);
        }
        Quat pose = toQuat(rotation) * s.steerTurn * turnAbout(0, WheelSimAccess::spinAngle(ws));
        WheelSimAccess::setPose(ws, toVec3(t * s.localHardPoint - up * extension), pose);
    }
}

}  // namespace wheel_model
