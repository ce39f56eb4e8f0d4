#pragma once
// One Bullet world for one loaded scene, and the bookkeeping between it and the components.
//
// Components register when enabled and leave when disabled; every change takes effect at once
// (a body's shape is rebuilt when a collider joins or leaves it, when its centre of mass or its
// mode changes), so nothing in Bullet ever points at a shape or body that is gone. Each step:
// apply changed body fields, follow nodes that code moved, step Bullet once (the wheel model
// runs in its pre-tick), write poses back, check every body, then deliver trigger and contact
// events.

#include <memory>
#include <vector>

#include "engine/physics/BulletIncludes.h"

#include "engine/physics/ContactEvents.h"
#include "engine/physics/PhysicsRecords.h"

class Scene;
struct RaycastHit;

class PhysicsScene {
public:
    static constexpr float kGravity = 9.81f;  ///< m/s²

    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    Scene& scene() const { return scene_; }
    btDiscreteDynamicsWorld& world() { return *world_; }

    void addBody(PhysicsBody& body);
    void removeBody(PhysicsBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addWheel(WheelSim& wheel);
    void removeWheel(WheelSim& wheel);
    void addJoint(HitchJoint& joint);
    void removeJoint(HitchJoint& joint);

    /// Applies changed fields of the body now (its setters call this).
    void refresh(PhysicsBody& body);
    /// Moves the body to its node's pose, optionally dropping its velocity.
    void teleport(PhysicsBody& body, bool dropVelocity);

    void step(float dt);
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers) const;

private:
    static void preTick(btDynamicsWorld* world, btScalar dt);
    void runWheels(float dt);

    BodyRecord* recordOf(PhysicsBody* body) const;
    BodyRecord* createBody(PhysicsBody& body);
    void rebuild(BodyRecord& body);
    void refreshWheels(BodyRecord& body);
    void updateWheelFrames(BodyRecord& body);
    void addToWorld(BodyRecord& body);
    void removeFromWorld(BodyRecord& body);

    /// Puts a registered collider where it belongs now; returns the body whose shape must be rebuilt.
    BodyRecord* place(ColliderRecord& collider);
    /// Takes it out of the world (and out of its body's list); returns that body if its shape changed.
    BodyRecord* unplace(ColliderRecord& collider);
    void createOwnObject(ColliderRecord& collider);
    btTransform colliderTransform(const ColliderRecord& collider) const;

    void connect(JointRecord& joint);
    void disconnect(JointRecord& joint);
    void connectPendingJoints();
    void disconnectJointsOf(const BodyRecord& body);

    void followNodes();
    void sweep(BodyRecord& body);
    void writeBack();
    void checkState(BodyRecord& body);
    bool fellOutOfTheWorld(float y);
    void retire(BodyRecord& body, const char* why);

    Scene& scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;  ///< parents before children (tree order)
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<WheelSim*> wheels_;
    ContactEvents events_;
    float lowestStatic_ = 0;  ///< m, the lowest bound of the static solids, once known
    bool staticsKnown_ = false;
    uint32_t nextId_ = 1;
};
