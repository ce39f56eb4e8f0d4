/*
 * Mirrors the scene's physics components in a Bullet world and writes the simulated poses back to
 * their nodes. Solid colliders below a body become children of its compound shape, while triggers,
 * terrain and colliders without a body get a collision object of their own. Structural changes go
 * through unplace, place and rebuild; rebuild drops the body's joints first and reconnects them
 * last. A step applies changed settings, follows nodes that code has moved, lets Bullet tick with
 * the wheels run from its pre-tick, then sweeps, checks and writes back, and finally sends the
 * events. The node pose kept in a body's record is what tells a move by code from a move by the
 * simulation.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <limits>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBodyAccess.h"
#include "engine/physics/RayRefine.h"
#include "engine/physics/TerrainGrid.h"
#include "engine/physics/WheelModel.h"
#include "platform/Assert.h"
#include "platform/Colliders.h"
#include "platform/HitchJoint.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "platform/PhysicsQueries.h"
#include "platform/Scene.h"
#include "platform/WheelSim.h"

namespace {
// Collision groups. Static things meet only moving ones; kinematic bodies push nothing static.
enum Group : int {
    kQuery = 1,  // Bullet's default filter group: ray and sweep tests
    kStaticSolid = 1 << 6,
    kStaticTrigger = 1 << 7,
    kDynamic = 1 << 8,
    kKinematic = 1 << 9,
    kBodyTrigger = 1 << 10,
};
// The filter below wants both sides to agree, so the masks are kept symmetric: kKinematic missing
// here and kStaticSolid missing in the kinematic mask are two halves of one rule. Dropping a bit
// on one side is enough to stop the pair; adding one takes an edit on both.
constexpr int kStaticSolidMask = kQuery | kDynamic | kBodyTrigger;
constexpr int kStaticTriggerMask = kQuery | kDynamic | kKinematic | kBodyTrigger;
constexpr int kDynamicMask = kQuery | kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
// Static triggers are let through although static solids are not, so a kinematic body can still
// set off a trigger. Its own group is absent, so two kinematic bodies do not pair.
constexpr int kKinematicMask = kQuery | kStaticTrigger | kDynamic | kBodyTrigger;
constexpr int kBodyTriggerMask = kDynamicMask;

constexpr float kMaxCoordinate = 1e5f;     ///< m from the origin: beyond it a body has run away
constexpr float kMaxSpeed = 1000.0f;       ///< m/s
constexpr float kMaxAngularSpeed = 1000.0f;  ///< rad/s
constexpr float kMaxSpeedJump = 100.0f;         ///< m/s in one step: 500 g at 50 Hz, no contact gives that
constexpr float kMaxAngularSpeedJump = 300.0f;  ///< rad/s in one step
constexpr float kFallDepth = 1000.0f;           ///< m below the lowest static object
constexpr float kShapelessRadius = 0.5f;   ///< m, inertia of a body without solid colliders
constexpr int kAabbTreeChildren = 8;       ///< compounds with more children get a child tree

/// Groups and masks, and a body's own trigger volumes never meet the body.
struct OverlapFilter : btOverlapFilterCallback {
    // Bullet asks this when a pair is about to be formed, and pairs that already exist are not
    // asked again. An object that changes its owner must therefore leave the world and be added
    // anew, which unplace and place do.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        // A static object's tag has no body, so it passes. A trigger volume carries the tag body
        // of its owner, and that match keeps it from reporting the body it is mounted on.
        return !(a && b && a->body && a->body == b->body);
    }
};

// Replaces Bullet's group and mask test for rays, so the tag alone decides: untagged objects are
// skipped and triggers count only on request. A body's compound has a tag without a collider and
// passes as solid.
struct QueryCallback : ExactRayCallback {
    QueryCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ExactRayCallback(from, to), includeTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* tag = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return tag && (includeTriggers || !(tag->collider && tag->collider->isTrigger()));
    }
    bool includeTriggers;
};

/// A fast body's sweep: solid things that are not the body itself or joined to it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const BodyRecord& self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* tag = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        // The sweep starts at the body's own centre, so without the self test it would hit the
        // body at once. Linked bodies are left out because collision between them is switched off
        // at the joint, which a sweep knows nothing about.
        return tag && tag->body != &self && !(tag->collider && tag->collider->isTrigger()) &&
               std::find(self.linked.begin(), self.linked.end(), tag->body) == self.linked.end();
    }
    const BodyRecord& self;
};

// Starts at the node itself, so the nearest body upwards wins. It goes by the component, not by a
// record: the result may be a body that is not in this simulation, and callers ask recordOf about
// that.
PhysicsBody* owningBody(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->parent())
        if (auto* b = n->getComponent<PhysicsBody>()) return b;
    return nullptr;
}

/// Visits `top` and the nodes below it down to (not into) the next node with its own body.
template <class Fn> void forEachOwnedNode(SceneNode& top, Fn&& fn) {
    fn(top);
    for (size_t i = 0; i < top.childCount(); ++i) {
        SceneNode& child = *top.child(i);
        // Stops at a PhysicsBody component even when that body has no record. owningBody draws the
        // same border, so both agree on which body a node belongs to.
        if (!child.getComponent<PhysicsBody>()) forEachOwnedNode(child, fn);
    }
}

bool isTerrain(const ColliderRecord& r) { return dynamic_cast<const HeightfieldTerrain*>(r.component) != nullptr; }

// Not a number, infinite, zero and negative masses all become 1 kg, so Bullet does not get a mass
// that would make the body static or spoil the solver.
float usableMass(const PhysicsBody& b) { return std::isfinite(b.mass) && b.mass > 0 ? b.mass : 1.0f; }
Vec3 usableCom(const PhysicsBody& b) { return isFinite(b.centerOfMass) ? b.centerOfMass : Vec3{}; }

/// Diagonal inertia of a compound about its origin, each child weighted by its volume.
btVector3 compoundInertia(const btCompoundShape& compound, float mass) {
    const int n = compound.getNumChildShapes();
    // Without solid children this is a solid sphere, 2/5 m r² with r = 0.5 m: a 1000 kg body gets
    // 100 kg m² about each axis.
    if (n == 0) return btVector3(1, 1, 1) * (0.4f * mass * kShapelessRadius * kShapelessRadius);
    float volume = 0;
    for (int i = 0; i < n; ++i)
        volume += static_cast<const ColliderRecord*>(compound.getChildShape(i)->getUserPointer())->built.volume;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const btCollisionShape* shape = compound.getChildShape(i);
        // Volumes of 3 and 1 split 800 kg into 600 and 200. If the volumes sum to zero, the
        // children share the mass equally instead of dividing by zero.
        float share = volume > 0 ? static_cast<const ColliderRecord*>(shape->getUserPointer())->built.volume / volume
                                 : 1.0f / float(n);
        float m = mass * share;
        btVector3 local;
        shape->calculateLocalInertia(m, local);
        const btTransform& t = compound.getChildTransform(i);
        const btMatrix3x3& r = t.getBasis();
        // Turns the child's diagonal inertia into the compound's axes, R · diag(local) · Rᵀ.
        tensor += r.scaled(local) * r.transpose();
        const btVector3& d = t.getOrigin();  // parallel axes
        // Adds m (|d|² E − d dᵀ) for a child away from the centre of mass. With m = 10 kg and d =
        // (0, 0, 2), the x and y axes gain 40 kg m² and the z axis nothing.
        tensor += btMatrix3x3(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                              d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                              d.dot(d) - d.z() * d.z()) *
                  m;
    }
    const float floor = 1e-4f * mass;  // a flat or point-like shape still turns
    // Bullet takes inertia as a diagonal, so the off-diagonal terms are dropped. The floor matters
    // because Bullet reads a zero entry as a body that cannot turn about that axis.
    return btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor), std::max(tensor[2][2], floor));
}
}  // namespace

bool ColliderRecord::isTrigger() const { return component->isTrigger; }

namespace {
constexpr float kTerrainClearance = 0.1f;  ///< m: a box higher than this above the grid cannot touch it

/// Skips Bullet's test of a body against terrain it is plainly above (a vehicle's chassis on
/// its wheels, most of the time); what the pair touched before is forgotten.
void skipClearTerrain(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // Bullet gives no fixed order to a pair, so the terrain may be either proxy and both orders
    // are tried.
    for (auto [terrain, other] : {std::pair{pair.m_pProxy0, pair.m_pProxy1}, std::pair{pair.m_pProxy1, pair.m_pProxy0}}) {
        const TerrainGrid grid(*static_cast<const btCollisionObject*>(terrain->m_clientObject));
        if (!grid.valid() || !grid.clearOf(*static_cast<const btCollisionObject*>(other->m_clientObject), kTerrainClearance))
            continue;
        // The pair keeps its manifolds from the last real test. Skipping the test without emptying
        // them would leave old contacts for the solver to act on and for the events to collect.
        if (pair.m_algorithm) {
            static btManifoldArray manifolds;  // keeps its capacity: no allocation per step
            // getAllContactManifolds appends, so the array is emptied first. As it is shared by
            // all calls, the near callback has to stay on one thread.
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
}  // namespace

PhysicsScene::PhysicsScene(Scene& scene)
    : scene_(scene),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<OverlapFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         config_.get())) {
    // kGravity is a magnitude; the pull is along negative y.
    world_->setGravity(btVector3(0, -kGravity, 0));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);  // static objects update their bounds when they move
    // The last argument asks for the callback before the tick, so wheel forces act within the same
    // tick. Passing `this` makes it the world's user info, which preTick casts back.
    world_->setInternalTickCallback(&PhysicsScene::preTick, this, true);
    dispatcher_->setNearCallback(&skipClearTerrain);
    // The vectors hold owning pointers, so records keep their addresses when a vector grows. Tags,
    // owners and linked lists store raw pointers to records and depend on that.
    bodies_.reserve(64);
    colliders_.reserve(256);
}

PhysicsScene::~PhysicsScene() {
    // Joints go first because a constraint refers to both of its rigid bodies. Each component also
    // loses its pointer to the record, since it may outlive the scene. Nothing is rebuilt on the
    // way, as the bodies are about to go too.
    for (auto& j : joints_) {
        disconnect(*j);
        j->component->setEngineJoint(nullptr);
    }
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->component->setEngineCollider(nullptr);
    }
    for (auto& b : bodies_) {
        removeFromWorld(*b);
        PhysicsBodyAccess::setRecord(*b->component, nullptr);
    }
}

BodyRecord* PhysicsScene::recordOf(PhysicsBody* body) const {
    auto* record = body ? PhysicsBodyAccess::record(*body) : nullptr;
    // A record names its body back; anything else is a stale pointer.
    if (record && !OFFROAD_ASSERT(record->component == body)) return nullptr;
    return record;
}

// --- bodies ----------------------------------------------------------------------------------

BodyRecord* PhysicsScene::createBody(PhysicsBody& component) {
    // Makes a record with an empty compound and placeholder mass and inertia, not yet in the
    // world. The caller must run rebuild, which sets the real shape, mass and pose and adds the
    // body.
    auto record = std::make_unique<BodyRecord>();
    record->component = &component;
    // Bodies and colliders draw their ids from one counter, so an id is not shared between the two
    // kinds.
    record->tag = {nextId_++, record.get(), nullptr};
    record->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record->compound.get(), btVector3(1, 1, 1));
    record->rigid = std::make_unique<btRigidBody>(info);
    record->rigid->setUserPointer(&record->tag);
    record->rigid->setRestitution(0);
    record->mass = usableMass(component);
    // Stored now so that the first rebuild does not take the initial mode for a change of mode.
    record->kinematic = component.isKinematic;
    PhysicsBodyAccess::setRecord(component, record.get());
    bodies_.push_back(std::move(record));
    return bodies_.back().get();
}

void PhysicsScene::addBody(PhysicsBody& component) {
    // Adding a body twice has no effect. The record set by createBody further down is what makes
    // place find this body as the owner.
    if (recordOf(&component)) return;
    if (!(std::isfinite(component.mass) && component.mass > 0))
        logError(component.node().path(), ": PhysicsBody/mass: expected a number > 0; using 1 kg");
    BodyRecord& body = *createBody(component);
    // The colliders below now belong to this body (they were static, parked or an outer body's).
    std::vector<BodyRecord*> changed;
    forEachOwnedNode(component.node(), [&](SceneNode& node) {
        for (auto& c : node.components()) {
            auto* collider = dynamic_cast<Collider*>(c.get());
            auto* r = collider ? static_cast<ColliderRecord*>(collider->engineCollider()) : nullptr;
            // Colliders without a record are left to addCollider. Terrain is skipped because place
            // keeps it static, whatever body is above it.
            if (!r || r->owner == &body || isTerrain(*r)) continue;
            // unplace has to come first: it takes the collider off its old owner's list and
            // removes its own object. The result of place is ignored, as the new body is rebuilt
            // once after the loop.
            if (BodyRecord* old = unplace(*r)) changed.push_back(old);
            place(*r);
        }
    });
    rebuild(body);
    refreshWheels(body);
    // An outer body is listed once for each solid collider taken from it. Until its rebuild, its
    // compound still holds the shapes that now belong to the new body.
    for (BodyRecord* old : changed) {
        rebuild(*old);
        refreshWheels(*old);
    }
    PhysicsBodyAccess::resetPoses(component, {body.nodePosition, body.nodeRotation});
}

void PhysicsScene::removeBody(PhysicsBody& component) {
    BodyRecord* body = recordOf(&component);
    if (!body) return;
    // Constraints must be gone before the rigid body leaves the world and is freed at the end.
    disconnectJointsOf(*body);
    removeFromWorld(*body);
    // Must come before the calls to place below. With the record still set, place would hand the
    // colliders straight back to the body that is being removed.
    PhysicsBodyAccess::setRecord(component, nullptr);
    // Its colliders go to whatever owns their nodes now: parked while this body only sleeps.
    std::vector<ColliderRecord*> owned = body->colliders;
    std::vector<BodyRecord*> changed;
    // Walks a copy, because unplace erases from the body's own list.
    for (ColliderRecord* r : owned) {
        unplace(*r);
        if (BodyRecord* next = place(*r)) changed.push_back(next);
    }
    // If the component has already left its node, the next body above takes over the wheels here,
    // even when no solid collider moved to it. While the component is still there, recordOf gives
    // null and nothing is added.
    if (BodyRecord* above = recordOf(owningBody(component.node()))) changed.push_back(above);
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [body](auto& b) { return b.get() == body; });
    bodies_.erase(it);
    for (BodyRecord* b : changed) {
        rebuild(*b);
        refreshWheels(*b);
    }
}

void PhysicsScene::addToWorld(BodyRecord& body) {
    // Makes the call repeatable: rebuild and teleport can call it without knowing whether the body
    // is in the world.
    if (body.inWorld) return;
    world_->addRigidBody(body.rigid.get(), body.kinematic ? kKinematic : kDynamic,
                         body.kinematic ? kKinematicMask : kDynamicMask);
    body.inWorld = true;
}

void PhysicsScene::removeFromWorld(BodyRecord& body) {
    if (!body.inWorld) return;
    world_->removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

void PhysicsScene::rebuild(BodyRecord& body) {
    PhysicsBody& c = *body.component;
    // Brings the rigid body up to date with its component and collider list. It is taken out of
    // the world first because Bullet sorts a body into its lists, and sets its bounds and filter
    // bits, when the body is added. Adding it again at the end picks up the new flags, shape and
    // mask.
    disconnectJointsOf(body);
    removeFromWorld(body);
    btRigidBody& rb = *body.rigid;
    const bool modeChanged = body.kinematic != c.isKinematic;
    // Read before anything changes; the velocity correction further down needs the old centre of
    // mass.
    const btVector3 oldCom = rb.getCenterOfMassPosition();
    btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();

    body.mass = usableMass(c);
    body.com = usableCom(c);
    body.kinematic = c.isKinematic;
    body.frozen = c.freezeRotation;
    body.ccd = c.continuousCollision;
    body.linearDamping = c.linearDamping;
    body.angularDamping = c.angularDamping;

    // The collision frame is the centre of mass, so the children sit offset from it.
    SceneNode& node = c.node();
    const Vec3 nodePosition = node.position();
    const Quat nodeRotation = node.rotation();
    const btTransform t = toBt(nodePosition + nodeRotation * body.com, nodeRotation);
    const btTransform toLocal = t.inverse();
    // The flag asks Bullet for a tree over the children. Eight children are still tested one by
    // one, nine get the tree.
    auto compound = std::make_unique<btCompoundShape>(body.colliders.size() > size_t(kAabbTreeChildren));
    float friction = 0;
    for (ColliderRecord* r : body.colliders) {
        // Triggers are on the body's list but have an object of their own. In the compound they
        // would collide as solids and count towards mass and friction.
        if (r->isTrigger()) continue;
        compound->addChildShape(toLocal * colliderTransform(*r), r->built.shape.get());
        friction += r->component->friction;
    }
    const int children = compound->getNumChildShapes();
    const btVector3 inertia = compoundInertia(*compound, body.mass);
    // The rigid body switches to the new compound before the next line frees the old one; in the
    // other order it would hold a dangling shape for a moment.
    rb.setCollisionShape(compound.get());
    body.compound = std::move(compound);

    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(body.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // Bullet wants zero mass for a kinematic body, and sets its static flag for that as well.
    // fellOutOfTheWorld therefore looks at the group too.
    rb.setMassProps(body.kinematic ? 0.0f : body.mass, body.kinematic ? btVector3(0, 0, 0) : inertia);
    rb.setAngularFactor(body.frozen ? 0.0f : 1.0f);
    rb.setDamping(c.linearDamping, c.angularDamping);
    // The plain mean over the solid children: 0.4 and 0.8 give 0.6. A body without children takes
    // 0.5 and so avoids a division by zero.
    rb.setFriction(children ? friction / float(children) : 0.5f);
    // Zero switches the sweep off. For bounds of 2 by 1 by 4 m the smallest side is 1 m, so the
    // body is swept once it moves more than 0.5 m in a step, with a sphere of 0.4 m that is
    // narrower than the body.
    body.sweepRadius = body.sweepThreshold = 0;
    if (body.ccd && children) {
        btVector3 lo, hi;
        body.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 extent = hi - lo;
        float smallest = extent[extent.minAxis()];
        body.sweepThreshold = 0.5f * smallest;
        body.sweepRadius = 0.4f * smallest;
    }
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    // Bullet derives a kinematic body's velocity from its motion, and a body that has just changed
    // mode starts from rest.
    if (modeChanged || body.kinematic) {
        v.setZero();
        w.setZero();
    }
    if (body.frozen) w.setZero();
    // The velocity belongs to the centre of mass, so it is carried over to the new one and the
    // body as a whole keeps its motion. With w = (0, 2, 0) and a centre moved by (0, 0, 1), w × d
    // adds (2, 0, 0) m/s.
    rb.setLinearVelocity(v + w.cross(t.getOrigin() - oldCom));
    rb.setAngularVelocity(w);
    rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
    rb.setInterpolationAngularVelocity(w);
    // The world-space inertia depends on both the mass properties and the rotation, so it is
    // computed after both are set.
    rb.updateInertiaTensor();
    rb.forceActivationState(body.kinematic || !body.wheels.empty() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.nodePosition = nodePosition;
    body.nodeRotation = nodeRotation;
    // The last good state starts afresh here, so checkState does not measure a jump against values
    // from before the rebuild.
    body.goodTransform = t;
    body.goodVelocity = rb.getLinearVelocity();
    body.goodAngularVelocity = w;
    // Must precede connectPendingJoints, as connect refuses bodies that are not in the world. The
    // wheel frames are redone because they are measured from the centre of mass, which may have
    // moved.
    addToWorld(body);
    updateWheelFrames(body);
    connectPendingJoints();
}

void PhysicsScene::refresh(PhysicsBody& component) {
    BodyRecord* body = recordOf(&component);
    if (!body) return;
    const PhysicsBody& c = component;
    // Compares with the values applied last. The cleaned-up mass and centre are used on both
    // sides: a raw not-a-number differs even from itself and would cause a rebuild on each step.
    // Damping needs no rebuild and is set in place below.
    if (usableMass(c) != body->mass || !(usableCom(c) == body->com) || c.isKinematic != body->kinematic ||
        c.freezeRotation != body->frozen || c.continuousCollision != body->ccd) {
        rebuild(*body);
    } else if (c.linearDamping != body->linearDamping || c.angularDamping != body->angularDamping) {
        body->rigid->setDamping(c.linearDamping, c.angularDamping);
        body->linearDamping = c.linearDamping;
        body->angularDamping = c.angularDamping;
    }
}

void PhysicsScene::teleport(PhysicsBody& component, bool dropVelocity) {
    BodyRecord* body = recordOf(&component);
    if (!body) return;
    SceneNode& node = component.node();
    // Storing the node's pose now means that followNodes sees no move at the next step.
    body->nodePosition = node.position();
    body->nodeRotation = node.rotation();
    btTransform t = toBt(body->nodePosition + body->nodeRotation * body->com, body->nodeRotation);
    btRigidBody& rb = *body->rigid;
    rb.setWorldTransform(t);
    // Both transforms are set, so a kinematic body gets no velocity from the jump: Bullet derives
    // it from the difference between the two.
    rb.setInterpolationWorldTransform(t);
    if (dropVelocity) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.clearForces();
    }
    rb.activate();
    if (body->retired) {  // put back by code on purpose: it plays again
        body->retired = false;
        body->blowUps = 0;
        addToWorld(*body);
    }
    // Without this a later blow-up would put the body back where it was before the teleport.
    body->goodTransform = t;
    body->goodVelocity = rb.getLinearVelocity();
    body->goodAngularVelocity = rb.getAngularVelocity();
    PhysicsBodyAccess::resetPoses(component, {body->nodePosition, body->nodeRotation});
    wheel_model::updatePoses(*body);
}

// --- colliders -------------------------------------------------------------------------------

void PhysicsScene::addCollider(Collider& collider) {
    // A collider that already has a record, or whose fields are in error, is left alone.
    if (collider.engineCollider() || !collider.fieldError().empty()) return;
    auto record = std::make_unique<ColliderRecord>();
    record->component = &collider;
    record->id = nextId_++;
    // The node's scale goes into the shape at this point; the Bullet transforms built later hold
    // position and rotation.
    record->built = buildShape(collider, collider.node().lossyScale());
    // compoundInertia finds a child's volume through this pointer, so it must be set before the
    // shape joins a compound.
    record->built.shape->setUserPointer(record.get());
    collider.setEngineCollider(record.get());
    ColliderRecord& r = *record;
    colliders_.push_back(std::move(record));
    if (BodyRecord* body = place(r)) rebuild(*body);
}

void PhysicsScene::removeCollider(Collider& collider) {
    auto* r = static_cast<ColliderRecord*>(collider.engineCollider());
    if (!r) return;
    // The body lets go of the shape before the shape goes.
    if (BodyRecord* body = unplace(*r)) rebuild(*body);
    collider.setEngineCollider(nullptr);
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [r](auto& c) { return c.get() == r; });
    colliders_.erase(it);
}

BodyRecord* PhysicsScene::place(ColliderRecord& r) {
    // Decides where a collider lives. Terrain and colliders without a body become static objects,
    // a solid one under a known body joins that body's list, and a trigger under a body joins the
    // list and gets its own object too. A returned body has a solid part that is not in its
    // compound yet, so the caller must rebuild it.
    PhysicsBody* body = isTerrain(r) ? nullptr : owningBody(r.component->node());
    BodyRecord* owner = recordOf(body);
    // Parked means that there is a body component above but no record for it. The collider then
    // has no object and touches nothing until addBody places it again.
    r.parked = body && !owner;
    if (r.parked) return nullptr;
    r.owner = owner;
    if (owner) owner->colliders.push_back(&r);
    if (owner && !r.isTrigger()) return owner;
    createOwnObject(r);
    return nullptr;
}

BodyRecord* PhysicsScene::unplace(ColliderRecord& r) {
    // Undoes place and also accepts a parked collider. A returned body still has the shape in its
    // compound, so it must be rebuilt before the shape is freed.
    events_.forget(&r);
    if (r.object) {
        world_->removeCollisionObject(r.object.get());
        r.object.reset();
    }
    BodyRecord* owner = r.owner;
    if (owner) std::erase(owner->colliders, &r);
    r.owner = nullptr;
    r.parked = false;
    return owner && !r.isTrigger() ? owner : nullptr;
}

void PhysicsScene::createOwnObject(ColliderRecord& r) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.built.shape.get());
    // The tag lives in the record, so the user pointer set next stays good as long as the record
    // does.
    r.tag = {r.id, r.owner, &r};
    object->setUserPointer(&r.tag);
    object->setFriction(r.component->friction);
    object->setRestitution(0);
    object->setWorldTransform(colliderTransform(r));
    int flags = object->getCollisionFlags();
    int group = kStaticSolid, mask = kStaticSolidMask;
    if (r.isTrigger()) {
        // Overlaps are still found and can be reported, but the solver applies no force for them.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (r.owner) group = kBodyTrigger, mask = kBodyTriggerMask;
        else group = kStaticTrigger, mask = kStaticTriggerMask;
    }
    if (group == kBodyTrigger) {
        // A body's trigger moves with the body, so it stays active: Bullet then keeps its bounds
        // up to date, and does not skip its pairs with sleeping or static objects, as it does when
        // both sides are inactive.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->forceActivationState(ISLAND_SLEEPING);  // no bounds update unless it moves
    }
    object->setCollisionFlags(flags);
    const SceneNode& node = r.component->node();
    // The pose just used, so that followNodes acts on later moves only.
    r.syncedPosition = node.position();
    r.syncedRotation = node.rotation();
    // Bullet works out the bounds as the object is added, so shape and transform have to be in
    // place by now.
    world_->addCollisionObject(object.get(), group, mask);
    // The new object may lie lower than the known lowest one, so the next height check searches
    // again.
    staticsKnown_ = false;
    r.object = std::move(object);
}

btTransform PhysicsScene::colliderTransform(const ColliderRecord& r) const {
    const SceneNode& node = r.component->node();
    const Quat rotation = node.rotation();
    // The centre goes through the node's full transform, but originHeight is only rotated, along
    // the node's own up axis, because buildShape was already given the scale.
    return toBt(node.transformPoint(r.component->center) + rotation * Vec3{0, r.built.originHeight, 0}, rotation);
}

// --- wheels ----------------------------------------------------------------------------------

void PhysicsScene::addWheel(WheelSim& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) != wheels_.end()) return;
    // The wheel is registered even if its body has no record yet; addBody picks it up later
    // through refreshWheels.
    wheels_.push_back(&wheel);
    PhysicsBody* owner = owningBody(wheel.node());
    if (!owner) logWarning(wheel.node().path(), ": WheelSim: expected a PhysicsBody on its node or above; not simulated");
    if (BodyRecord* body = recordOf(owner)) refreshWheels(*body);
}

void PhysicsScene::removeWheel(WheelSim& wheel) {
    // Has to happen before refreshWheels, which keeps just the wheels found in this list.
    std::erase(wheels_, &wheel);
    for (auto& b : bodies_)
        if (std::any_of(b->wheels.begin(), b->wheels.end(), [&](const WheelSlot& s) { return s.wheel == &wheel; })) {
            refreshWheels(*b);
            return;
        }
}

void PhysicsScene::refreshWheels(BodyRecord& body) {
    // The slots are made anew from the node tree, so whatever a slot held from earlier steps is
    // lost, also for wheels that stay.
    body.wheels.clear();
    forEachOwnedNode(body.component->node(), [&](SceneNode& node) {
        for (auto& c : node.components()) {
            auto* w = dynamic_cast<WheelSim*>(c.get());
            if (!w || std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) continue;
            WheelSlot slot;
            slot.wheel = w;
            body.wheels.push_back(slot);
        }
    });
    // Three rows for each wheel: four wheels make twelve.
    body.wheelRows.resize(3 * int(body.wheels.size()));
    // Wheels push the body from Bullet's pre-tick, which a sleeping body would ignore.
    body.rigid->forceActivationState(body.kinematic || !body.wheels.empty() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    updateWheelFrames(body);
}

void PhysicsScene::updateWheelFrames(BodyRecord& body) {
    if (body.wheels.empty()) return;
    // Wheel positions are kept relative to the centre of mass, in the body's axes. With an
    // unrotated body, com = (0, 0.5, 0) and a wheel at (1, 0.2, 1.5) from the body's node, the
    // hard point is (1, −0.3, 1.5). It must be redone whenever the centre moves.
    const btTransform toLocal = toBt(body.nodePosition + body.nodeRotation * body.com, body.nodeRotation).inverse();
    const Quat inverseRotation = body.nodeRotation.conjugate();
    for (WheelSlot& s : body.wheels) {
        const SceneNode& node = s.wheel->node();
        s.localHardPoint = toLocal * toBt(node.position());
        s.localRotation = toBt(inverseRotation * node.rotation());
    }
    wheel_model::computeSprungMasses(body);
    wheel_model::updatePoses(body);
}

// --- joints ----------------------------------------------------------------------------------

void PhysicsScene::addJoint(HitchJoint& joint) {
    if (joint.engineJoint()) return;
    auto record = std::make_unique<JointRecord>();
    record->component = &joint;
    joint.setEngineJoint(record.get());
    joints_.push_back(std::move(record));
    // This may leave the joint without a constraint if one of its bodies is not in the world yet;
    // each later rebuild tries again.
    connect(*joints_.back());
}

void PhysicsScene::removeJoint(HitchJoint& joint) {
    auto* record = static_cast<JointRecord*>(joint.engineJoint());
    if (!record) return;
    disconnect(*record);
    joint.setEngineJoint(nullptr);
    std::erase_if(joints_, [record](auto& j) { return j.get() == record; });
}

void PhysicsScene::connect(JointRecord& j) {
    // Can be called at any time: a connected joint is left alone, and one whose bodies are not
    // ready returns quietly to be tried again. A wrong setup is logged once, because
    // connectPendingJoints comes back here after each rebuild.
    if (j.constraint) return;
    HitchJoint& joint = *j.component;
    PhysicsBody* own = joint.node().getComponent<PhysicsBody>();
    PhysicsBody* other = joint.connectedBody.get();
    if (!own || !other || own == other) {
        if (!j.reported)
            logError(joint.node().path(), !own ? ": HitchJoint: expected a PhysicsBody on its node"
                                              : ": HitchJoint/connectedBody: expected another node's PhysicsBody");
        j.reported = true;
        return;
    }
    BodyRecord* trailer = recordOf(own);
    BodyRecord* tractor = recordOf(other);
    if (!trailer || !tractor || !trailer->inWorld || !tractor->inWorld) return;
    if (!j.anchored) {
        // Fixed in both nodes' frames on first contact, so later centre-of-mass moves keep it.
        const SceneNode& a = own->node();
        const SceneNode& b = other->node();
        const Vec3 pivot = a.position() + a.rotation() * joint.anchor;
        const Quat axis = a.rotation() * Quat::axisAngle(Vec3::up(), -90.0f);  // twist axis x → forward
        // Stored relative to the tractor's node rather than its centre of mass. The pose between
        // the two bodies at this moment becomes the joint's rest pose.
        j.tractorPivot = toBt(b.rotation().conjugate() * (pivot - b.position()));
        j.tractorFrame = toBt(b.rotation().conjugate() * axis);
        j.anchored = true;
    }
    const btQuaternion trailerFrame = toBt(Quat::axisAngle(Vec3::up(), -90.0f));
    // Bullet measures constraint frames from the centre of mass, so it is subtracted from the
    // node-relative points. An anchor at (0, 0.4, 3) with com = (0, 0.9, 0.5) becomes (0, −0.5,
    // 2.5).
    btTransform frameA(trailerFrame, toBt(joint.anchor - trailer->com));
    btTransform frameB(j.tractorFrame, j.tractorPivot - toBt(tractor->com));
    j.constraint = std::make_unique<btConeTwistConstraint>(*trailer->rigid, *tractor->rigid, frameA, frameB);
    float swing = std::clamp(joint.swingLimit, 0.0f, 179.0f) * kDegToRad;
    j.constraint->setLimit(swing, swing, std::clamp(joint.twistLimit, 0.0f, 179.0f) * kDegToRad);
    // `true` switches off collision between the two joined bodies.
    world_->addConstraint(j.constraint.get(), true);
    j.trailer = trailer;
    j.tractor = tractor;
    // For SweepCallback. There is one entry per joint, so a pair with two joints is listed twice
    // and disconnect takes out one entry at a time.
    trailer->linked.push_back(tractor);
    tractor->linked.push_back(trailer);
}

void PhysicsScene::disconnect(JointRecord& j) {
    if (!j.constraint) return;
    // The world holds a raw pointer to the constraint, so it lets go before the constraint is
    // freed. `anchored` and the stored frames stay, and a joint that reconnects after a rebuild
    // keeps its original pivot.
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    if (auto it = std::find(j.trailer->linked.begin(), j.trailer->linked.end(), j.tractor); it != j.trailer->linked.end())
        j.trailer->linked.erase(it);
    if (auto it = std::find(j.tractor->linked.begin(), j.tractor->linked.end(), j.trailer); it != j.tractor->linked.end())
        j.tractor->linked.erase(it);
    j.trailer = j.tractor = nullptr;
}

void PhysicsScene::connectPendingJoints() {
    for (auto& j : joints_) connect(*j);
}

void PhysicsScene::disconnectJointsOf(const BodyRecord& body) {
    for (auto& j : joints_)
        if (j->trailer == &body || j->tractor == &body) disconnect(*j);
}

// --- the step --------------------------------------------------------------------------------

void PhysicsScene::step(float dt) {
    // Settings come first, since a rebuild also reads the node's current pose and stores it.
    for (size_t i = 0; i < bodies_.size(); ++i) refresh(*bodies_[i]->component);
    followNodes();
    // With zero substeps Bullet takes a single tick of length dt instead of cutting time into
    // fixed pieces. The pre-tick therefore runs once per step, and the start values saved there
    // span the whole step.
    world_->stepSimulation(dt, 0);
    writeBack();
    events_.collect(*dispatcher_);
    // Comes last, so that the nodes already have their new poses when the events go out.
    events_.dispatch(scene_);
}

void PhysicsScene::preTick(btDynamicsWorld* world, btScalar dt) {
    static_cast<PhysicsScene*>(world->getWorldUserInfo())->runWheels(dt);
}

void PhysicsScene::runWheels(float dt) {
    // The start values of all bodies are saved before the first wheel acts on any of them. sweep
    // later uses stepStart as the beginning of the body's path.
    for (auto& b : bodies_) {
        b->stepVelocity = b->rigid->getLinearVelocity();
        b->stepAngularVelocity = b->rigid->getAngularVelocity();
        b->stepStart = b->rigid->getCenterOfMassPosition();
    }
    const btVector3 gravity = world_->getGravity();
    for (auto& b : bodies_)
        if (!b->wheels.empty()) wheel_model::step(*b, *world_, dt, gravity);
}

void PhysicsScene::followNodes() {
    // Code moved a node since the last write-back: its body follows (kinematic bodies with the
    // velocity of that motion, which Bullet derives from the two transforms).
    for (auto& b : bodies_) {
        const SceneNode& node = b->component->node();
        const Vec3 p = node.position();
        const Quat q = node.rotation();
        // An exact comparison works because writeBack stores the pose as read back from the node,
        // so rounding in the node does not look like a move.
        if (p == b->nodePosition && q == b->nodeRotation) continue;
        btTransform t = toBt(p + q * b->com, q);
        b->rigid->setWorldTransform(t);
        b->nodePosition = p;
        b->nodeRotation = q;
        if (!b->kinematic) {
            // For a dynamic body the move is a jump: both transforms are set and its velocity
            // stays. A kinematic body keeps its old interpolation transform, so a move of 0.1 m in
            // a step of 0.02 s gives it 5 m/s.
            b->rigid->setInterpolationWorldTransform(t);
            b->rigid->activate();
            PhysicsBodyAccess::resetPoses(*b->component, {p, q});
        }
    }
    for (auto& c : colliders_) {
        // Solid parts of a body have no object and move with the compound. A body's trigger is
        // placed here before the tick, so it is tested where the body stood at the start of the
        // step.
        if (!c->object) continue;
        const SceneNode& node = c->component->node();
        const Vec3 p = node.position();
        const Quat q = node.rotation();
        if (p == c->syncedPosition && q == c->syncedRotation) continue;
        c->syncedPosition = p;
        c->syncedRotation = q;
        c->object->setWorldTransform(colliderTransform(*c));
        // Bullet updates the bounds of active objects by itself but passes over sleeping ones, so
        // a static object that was moved needs this call.
        world_->updateSingleAabb(c->object.get());
    }
}

void PhysicsScene::sweep(BodyRecord& b) {
    btRigidBody& rb = *b.rigid;
    const btVector3 end = rb.getCenterOfMassPosition();
    // With a threshold of 0.5 m, a body at 40 m/s covers 0.8 m in 0.02 s and is swept; at 20 m/s
    // it covers 0.4 m and is left to the normal contacts.
    if (b.sweepRadius <= 0 || b.kinematic || (end - b.stepStart).length() <= b.sweepThreshold) return;
    btSphereShape sphere(b.sweepRadius);
    SweepCallback hit(b, b.stepStart, end);
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), b.stepStart),
                            btTransform(btQuaternion::getIdentity(), end), hit);
    if (!hit.hasHit()) return;
    // Stop where the sweep met something, without the speed into it.
    btTransform t = rb.getWorldTransform();
    // The centre goes back along its path to the hit: a fraction of 0.25 on a path of 0.8 m leaves
    // it 0.2 m from the start. The rotation from the tick is kept.
    t.setOrigin(b.stepStart.lerp(end, hit.m_closestHitFraction));
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    const btVector3 n = hit.m_hitNormalWorld.normalized();
    const btVector3 v = rb.getLinearVelocity();
    // Only the part of the velocity that points into the surface is removed. With v = (3, −10, 0)
    // and n = (0, 1, 0), v·n is −10 and (3, 0, 0) is left; a body already moving away has a
    // positive v·n and is unchanged.
    rb.setLinearVelocity(v - n * std::min(0.0f, v.dot(n)));
}

void PhysicsScene::writeBack() {
    for (auto& b : bodies_) {
        // Sweep and check come before the node is written, so a tunnelled or broken pose does not
        // reach the scene.
        sweep(*b);
        checkState(*b);
        if (!b->kinematic) {
            const btTransform& t = b->rigid->getWorldTransform();
            const Quat q = toQuat(t.getRotation());
            SceneNode& node = b->component->node();
            node.setRotation(q);
            // Bullet's origin is the centre of mass, so the rotated offset is taken off again to
            // get the node's position.
            node.setPosition(toVec3(t.getOrigin()) - q * b->com);
            // Read back, so that only code that moves the node counts as a move.
            b->nodePosition = node.position();
            b->nodeRotation = node.rotation();
        }
        PhysicsBodyAccess::recordPose(*b->component, {b->nodePosition, b->nodeRotation});
        if (!b->wheels.empty()) wheel_model::updatePoses(*b);
    }
}

void PhysicsScene::checkState(BodyRecord& b) {
    btRigidBody& rb = *b.rigid;
    if (b.retired) {
        if (b.inWorld) removeFromWorld(b);  // a rebuild may have put it back
        return;
    }
    const btTransform& t = rb.getWorldTransform();
    const btVector3 &v = rb.getLinearVelocity(), &w = rb.getAngularVelocity();
    const bool finite = isFinite(t) && isFinite(v) && isFinite(w);
    // Out of the world: nothing will ever bring it back, so it stops costing steps and lines.
    if (finite && (t.getOrigin().length() >= kMaxCoordinate || fellOutOfTheWorld(t.getOrigin().y()))) {
        retire(b, "left the world");
        return;
    }
    // A jump no contact can give in one step is a blow-up of the solver.
    const bool blowUp = !finite || v.length() >= kMaxSpeed || w.length() >= kMaxAngularSpeed ||
                        (v - b.goodVelocity).length() > kMaxSpeedJump ||
                        (w - b.goodAngularVelocity).length() > kMaxAngularSpeedJump;
    if (!blowUp) {
        b.goodTransform = t;
        b.goodVelocity = v;
        b.goodAngularVelocity = w;
        return;
    }
    // Undone once; stopped if it comes back; taken out the third time.
    ++b.blowUps;
    if (b.blowUps >= 3) {
        // The good pose goes in before the body is retired, because writeBack still copies the
        // transform to the node afterwards.
        rb.setWorldTransform(b.goodTransform);
        retire(b, "kept blowing up");
        return;
    }
    if (!b.reportedBad) {
        b.reportedBad = true;
        logError(b.component->node().path(), ": PhysicsBody: non-finite or runaway state; restored the last good one");
    }
    // The first time the body gets its last good velocity back, the second time it is left
    // standing still.
    if (b.blowUps == 2) b.goodVelocity = b.goodAngularVelocity = btVector3(0, 0, 0);
    rb.setWorldTransform(b.goodTransform);
    rb.setInterpolationWorldTransform(b.goodTransform);
    rb.setLinearVelocity(b.goodVelocity);
    rb.setAngularVelocity(b.goodAngularVelocity);
    rb.clearForces();
}

bool PhysicsScene::fellOutOfTheWorld(float y) {
    // The lowest static object is only looked for again when a body is that far down already.
    if (staticsKnown_ && y >= lowestStatic_ - kFallDepth) return false;
    staticsKnown_ = true;
    lowestStatic_ = std::numeric_limits<float>::infinity();
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& object = *objects[i];
        if (!object.isStaticObject() || object.getBroadphaseHandle() == nullptr) continue;
        // Leaves out static triggers, which are no ground to fall from, and kinematic bodies,
        // which Bullet also reports as static because their mass is zero.
        if (!(object.getBroadphaseHandle()->m_collisionFilterGroup & kStaticSolid)) continue;
        lowestStatic_ = std::min(lowestStatic_, object.getBroadphaseHandle()->m_aabbMin.y());
    }
    if (!std::isfinite(lowestStatic_)) {  // nothing static: nothing to fall off
        // With minus infinity stored, the quick test above answers false for any finite height
        // until createOwnObject asks for a new search.
        lowestStatic_ = -std::numeric_limits<float>::infinity();
        return false;
    }
    return y < lowestStatic_ - kFallDepth;
}

void PhysicsScene::retire(BodyRecord& b, const char* why) {
    btRigidBody& rb = *b.rigid;
    // The record is kept and just marked, so the component is still known here and teleport can
    // bring the body back.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    removeFromWorld(b);
    b.retired = true;
    logWarning(b.component->node().path(), ": PhysicsBody: ", why, "; taken out of the simulation");
}

bool PhysicsScene::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool includeTriggers) const {
    // A bad or empty ray counts as a miss, and `hit` is not touched unless something is found.
    if (!isFinite(origin) || !isFinite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0) return false;
    const Vec3 unit = direction.normalized();
    if (unit.lengthSquared() == 0) return false;
    const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    QueryCallback ray(from, to, includeTriggers);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    const ColliderRecord* collider = colliderOfObject(ray.m_collisionObject, ray.child);
    auto* tag = static_cast<const ObjectTag*>(ray.m_collisionObject->getUserPointer());
    // If the hit cannot be narrowed down to one collider, the body's own node stands in for it.
    hit.node = collider ? &collider->component->node() : &tag->body->component->node();
    hit.body = tag->body ? tag->body->component : nullptr;
    hit.point = toVec3(ray.m_hitPointWorld);
    hit.normal = toVec3(ray.m_hitNormalWorld.normalized());
    // The ray was built from a unit direction, so the fraction scales straight to metres: 0.25 on
    // a 40 m ray is 10 m.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    return true;
}
