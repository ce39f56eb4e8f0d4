// The wheel model. Per fixed step: cast each wheel's ground once, then run n sub-steps on a
// copy of the body's velocity (gravity added), each with explicit spring and damper impulses,
// the wheel spin against motor and resistance, and two Gauss–Seidel passes over bump stop and
// tyre friction with clamped accumulated impulses. Friction impulses never exceed the one that
// zeroes the slip, so they cannot reverse it: no jitter at standstill at any sub-step length.
#include "engine/physics/WheelModel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RayRefine.h"
#include "platform/Colliders.h"
#include "platform/WheelSim.h"

namespace wheel_model {
namespace {
constexpr float kBumpRecoveryRate = 0.5f;  ///< share of a bottomed-out overlap undone per step
constexpr float kMaxRecoverySpeed = 2.0f;  ///< m/s, cap of that push
constexpr float kTyreHalfWidth = 0.5f;     ///< × radius: sweep hits further to the side miss the tyre
constexpr float kSweepMargin = 0.001f;     ///< m the sweep must hold the wheel above the ray's ground
constexpr float kSweepMaxExtent = 100.0f;  ///< m, larger shapes are ground for the ray alone
constexpr float kDefaultFriction = 0.8f;   ///< μ of ground without a collider record
constexpr float kDefaultRolling = 0.015f;  ///< C_rr of the same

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

/// The sphere sweep finds kerbs and rocks before the wheel is over them. Terrain and floors are
/// left to the exact ray (terrain is smooth, and Bullet's sweep is centimetres off on shapes the
/// size of a floor); hits beside the tyre's width are not the tyre's.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const BodyRecord& self, const btVector3& from, const btVector3& to, const btVector3& axle,
                  float halfWidth)
        : ClosestConvexResultCallback(from, to), self(self), axle(axle), halfWidth(halfWidth) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btVector3 extent = proxy->m_aabbMax - proxy->m_aabbMin;
        return object->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE &&
               extent[extent.maxAxis()] < kSweepMaxExtent && acceptsGround(self, object);
    }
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
           object, sweep.child};
    return true;
}

/// From one radius above the hard point to one radius below full extension, plus `reach` m for
/// the way the wheel closes in this step. The ray sees the ground under the wheel centre; the
/// sphere sweep an edge ahead of or behind it, which wins when it holds the wheel higher.
GroundHit castGround(const BodyRecord& self, const btCollisionWorld& world, const btVector3& hardPoint,
                     const btVector3& up, const btVector3& axle, float r, float travel, float reach) {
    GroundHit g;
    const btVector3 from = hardPoint + up * r;
    const float rayLength = travel + 2 * r + reach;
    RayCallback ray(self, from, from - up * rayLength);
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (ray.hasHit()) {
        g = {true, travel + 2 * r - ray.m_closestHitFraction * rayLength, ray.m_hitPointWorld, ray.m_hitNormalWorld,
             ray.m_collisionObject, ray.child};
    }
    const float sweepLength = travel + r + reach;
    btSphereShape sphere(r);
    SweepCallback sweep(self, from, from - up * sweepLength, axle, kTyreHalfWidth * r);
    world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), sweep.m_convexFromWorld),
                          btTransform(btQuaternion::getIdentity(), sweep.m_convexToWorld), sweep);
    GroundHit edge;
    if (sweep.hasHit() && refineSweep(sweep, hardPoint, up, r, travel, edge) && (!g.hit || edge.x > g.x + kSweepMargin))
        g = edge;
    return g;
}

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }
float spinInertia(const WheelSim& w) { return kInertiaFactor * w.mass * w.radius * w.radius; }
float peak(const FrictionCurve& c) { return c.extremumValue * c.stiffness; }

/// The body's velocity copy that the sub-steps work on, and the impulses they sum.
struct BodyCopy {
    btVector3 com, v, w;
    float invMass = 0;
    btMatrix3x3 invInertia;
    btVector3 linearImpulse{0, 0, 0}, angularImpulse{0, 0, 0};

    btVector3 velocityAt(const btVector3& rel) const { return v + w.cross(rel); }
    float invMassAlong(const btVector3& rel, const btVector3& dir) const {
        btVector3 rc = rel.cross(dir);
        return invMass + rc.dot(invInertia * rc);
    }
    void apply(WheelSlot& s, const btVector3& impulse, const btVector3& rel) {
        btVector3 angular = rel.cross(impulse);
        v += impulse * invMass;
        w += invInertia * angular;
        linearImpulse += impulse;
        angularImpulse += angular;
        s.groundImpulse += impulse;
    }
};

/// Casts the wheel and fixes its contact frame and effective masses for the whole step.
void prepare(WheelSlot& s, const BodyRecord& body, const btCollisionWorld& world, const BodyCopy& b, float dt) {
    WheelSim& ws = *s.wheel;
    s.groundBody = nullptr;
    s.groundImpulse.setZero();
    s.load = 0;
    const btTransform& t = body.rigid->getWorldTransform();
    const btVector3 hardPoint = t * s.localHardPoint;
    const btMatrix3x3 basis(t.getRotation() * s.localRotation);
    const btVector3 up = basis.getColumn(1), axle = basis.getColumn(0);
    const btVector3 rolling = btMatrix3x3(btQuaternion(up, finiteOr0(ws.steerAngle) * kDegToRad)) * basis.getColumn(2);
    const float reach = std::max(0.0f, -b.velocityAt(hardPoint - b.com).dot(up)) * dt;
    GroundHit g = castGround(body, world, hardPoint, up, axle, ws.radius, ws.suspensionDistance, reach);
    if (!g.hit) return;
    s.normal = g.normal.normalized();
    btVector3 forward = rolling - s.normal * rolling.dot(s.normal);
    if (forward.length2() < 1e-6f) return;  // rolling straight into the surface: a wall, not ground
    s.x = g.x;
    s.point = g.point;
    s.forward = forward.normalized();
    s.side = s.normal.cross(s.forward);
    s.forcePoint = s.point + up * ws.forceAppPointDistance;
    s.relPoint = s.point - b.com;
    s.relForce = s.forcePoint - b.com;
    const ColliderRecord* surface = colliderOfObject(g.object, g.child);
    s.mu = std::max(0.0f, (surface ? surface->component->friction : kDefaultFriction) * ws.friction);
    s.crr = std::max(0.0f, (surface ? surface->component->rollingResistance : kDefaultRolling) * ws.rollingResistance);
    s.groundVelocity.setZero();
    if (const btRigidBody* ground = btRigidBody::upcast(g.object)) {
        s.groundVelocity = ground->getVelocityInLocalPoint(s.point - ground->getCenterOfMassPosition());
        if (!ground->isStaticOrKinematicObject()) s.groundBody = const_cast<btRigidBody*>(ground);
    }
    s.normalInvMass = b.invMassAlong(s.relPoint, s.normal);
    s.forwardInvMass = b.invMassAlong(s.relForce, s.forward);
    s.sideInvMass = b.invMassAlong(s.relForce, s.side);
    btVector3 slide = b.velocityAt(s.relPoint) - s.groundVelocity;
    slide -= s.normal * slide.dot(s.normal);
    s.stillTime = slide.length() < kStickSpeed ? s.stillTime + dt : 0.0f;
    s.inContact = true;
}

/// Explicit spring and damper; F = max(0, m_s g + k (x − τ L) + c ẋ) along the contact normal.
void suspension(WheelSlot& s, BodyCopy& b, float g, float h, bool dynamic) {
    s.load = 0;
    if (!s.inContact || s.x < 0) return;
    const WheelSim& ws = *s.wheel;
    float closing = -(b.velocityAt(s.relPoint) - s.groundVelocity).dot(s.normal);
    float force = s.sprungMass * g + ws.spring * (s.x - ws.targetPosition * ws.suspensionDistance) + ws.damper * closing;
    s.load = std::max(0.0f, force);
    if (dynamic) b.apply(s, s.normal * (s.load * h), s.relPoint);
}

/// Motor first (never clamped), then resistance, which can stop the wheel but never reverse it.
void spin(WheelSlot& s, float h) {
    WheelSim& ws = *s.wheel;
    const float inertia = spinInertia(ws);
    float& omega = ws.angularVelocity;
    omega += h * finiteOr0(ws.motorTorque) / inertia;
    float resistance = std::max(0.0f, finiteOr0(ws.brakeTorque)) + s.crr * s.load * ws.radius +
                       ws.dampingRate * std::fabs(omega);
    if (h * resistance >= inertia * std::fabs(omega)) {
        s.holdTorque = resistance - inertia * std::fabs(omega) / h;
        omega = 0;
        s.locked = true;
    } else {
        omega -= std::copysign(h * resistance / inertia, omega);
        s.locked = false;
    }
}

/// One Gauss–Seidel visit: bump stop, then the tyre impulses that would zero the slip, capped
/// by the curves and the friction ellipse (a locked wheel also by its holding torque).
void constrain(WheelSlot& s, BodyCopy& b, float h, float dt) {
    WheelSim& ws = *s.wheel;
    const float travel = ws.suspensionDistance;
    if (s.x >= travel) {
        float vn = (b.velocityAt(s.relPoint) - s.groundVelocity).dot(s.normal);
        float target = std::min(kMaxRecoverySpeed, kBumpRecoveryRate * (s.x - travel) / dt);
        float total = std::max(0.0f, s.bumpImpulse + (target - vn) / s.normalInvMass);
        b.apply(s, s.normal * (total - s.bumpImpulse), s.relPoint);
        s.bumpImpulse = total;
    }
    const float normal = s.load * h + s.bumpImpulse;
    if (normal <= 0) return;
    const float r = ws.radius, inertia = spinInertia(ws);
    float& omega = ws.angularVelocity;
    btVector3 vp = b.velocityAt(s.relForce) - s.groundVelocity;
    float vl = vp.dot(s.forward), vs = vp.dot(s.side);
    float reference = std::max(std::fabs(vl), kVelocityFloor);
    s.slipRatio = (vl - omega * r) / reference;
    s.slipAngle = std::atan2(vs, reference);
    // Each impulse is held within its curve's cap, the pair within the ellipse of peak grip.
    // (An ellipse of the curve caps themselves would let a near-zero slip sideways, whose cap is
    // near zero, choke the whole forward grip.)
    const bool still = s.stillTime >= kStickTime;
    const float grip = s.mu * normal;
    const float peakX = grip * peak(ws.forwardFriction), peakY = grip * peak(ws.sidewaysFriction);
    const float capX = still ? peakX : grip * ws.forwardFriction.evaluate(std::fabs(s.slipRatio));
    const float capY = still ? peakY : grip * ws.sidewaysFriction.evaluate(std::fabs(s.slipAngle));
    // A locked wheel holds while the tyre needs no more than its holding torque; beyond that it
    // breaks free, turning with what the brake cannot hold.
    const float spinInverse = r * r / inertia;
    const float hold = s.locked ? s.holdTorque * h / r : 0.0f;  // N·s the brake can absorb
    float x = s.forwardImpulse - vl / s.forwardInvMass;
    if (!s.locked) x = s.forwardImpulse - (vl - omega * r) / (s.forwardInvMass + spinInverse);
    else if (std::fabs(x) > hold)
        x = s.forwardImpulse - std::copysign(std::fabs(vl) + hold * spinInverse, vl) / (s.forwardInvMass + spinInverse);
    float y = s.sideImpulse - vs / s.sideInvMass;
    x = std::clamp(x, -capX, capX);
    y = std::clamp(y, -capY, capY);
    float e = (peakX > 0 ? (x / peakX) * (x / peakX) : 0) + (peakY > 0 ? (y / peakY) * (y / peakY) : 0);
    if (e > 1) {
        float k = 1 / std::sqrt(e);
        x *= k;
        y *= k;
    }
    float dx = x - s.forwardImpulse, dy = y - s.sideImpulse;
    b.apply(s, s.forward * dx + s.side * dy, s.relForce);
    if (!s.locked) {
        omega -= dx * r / inertia;
    } else if (std::fabs(x) > hold) {
        omega = -std::copysign((std::fabs(x) - hold) * r / inertia, x);
        s.locked = false;
    }
    s.forwardImpulse = x;
    s.sideImpulse = y;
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

void step(BodyRecord& body, const btCollisionWorld& world, float dt, const btVector3& gravity) {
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
        n = std::max(n, speed < ws.subStepThreshold ? ws.subStepsBelow : ws.subStepsAbove);
    }
    n = std::min(n, kMaxSubSteps);
    const float h = dt / float(n), g = gravity.length();

    for (WheelSlot& s : body.wheels) {
        if (!std::isfinite(s.wheel->angularVelocity)) s.wheel->angularVelocity = 0;
        s.active = s.wheel->parameterError() == nullptr;
        s.inContact = false;
        if (s.active) prepare(s, body, world, b, dt);
    }
    for (int k = 0; k < n; ++k) {
        // Springs act on the velocity at the start of the sub-step, gravity after them: at rest
        // the damper then sees no motion and the vehicle stays exactly at its target height.
        for (WheelSlot& s : body.wheels)
            if (s.active) suspension(s, b, g, h, dynamic);
        if (dynamic) b.v += gravity * h;
        for (WheelSlot& s : body.wheels) {
            if (!s.active) continue;
            spin(s, h);
            s.bumpImpulse = s.forwardImpulse = s.sideImpulse = 0;
        }
        if (dynamic)
            for (int pass = 0; pass < 2; ++pass)
                for (WheelSlot& s : body.wheels)
                    if (s.inContact && s.x >= 0) constrain(s, b, h, dt);
        for (WheelSlot& s : body.wheels)
            if (s.inContact) s.x -= h * (b.velocityAt(s.relPoint) - s.groundVelocity).dot(s.normal);
    }
    if (dynamic) {
        rb.applyCentralImpulse(b.linearImpulse);
        rb.applyTorqueImpulse(b.angularImpulse);
        for (WheelSlot& s : body.wheels)
            if (s.groundBody) {
                s.groundBody->applyImpulse(-s.groundImpulse, s.point - s.groundBody->getCenterOfMassPosition());
                s.groundBody->activate();
            }
    }
    for (WheelSlot& s : body.wheels) {
        WheelSim& ws = *s.wheel;
        bool grounded = s.inContact && s.x >= 0;
        ws.compression = grounded ? s.x : 0.0f;
        ws.setState(ws.angularVelocity * 60.0f / (2.0f * kPi), grounded);
        ws.spinAngle = std::fmod(ws.spinAngle + ws.angularVelocity * dt * kRadToDeg, 360.0f);
        if (grounded) ws.setContact(toVec3(s.point), toVec3(s.normal), s.slipRatio, s.slipAngle);
    }
}

void updatePoses(BodyRecord& body) {
    const btTransform& t = body.rigid->getWorldTransform();
    for (WheelSlot& s : body.wheels) {
        WheelSim& ws = *s.wheel;
        const btQuaternion rotation = t.getRotation() * s.localRotation;
        const btVector3 up = quatRotate(rotation, btVector3(0, 1, 0));
        const float travel = std::max(0.0f, ws.suspensionDistance);
        const float extension = !s.active ? 0.0f : travel - std::clamp(ws.compression, 0.0f, travel);
        Quat pose = toQuat(rotation) * Quat::axisAngle(Vec3::up(), finiteOr0(ws.steerAngle)) *
                    Quat::axisAngle(Vec3::right(), ws.spinAngle);
        ws.setPose(toVec3(t * s.localHardPoint - up * extension), pose);
    }
}

}  // namespace wheel_model
