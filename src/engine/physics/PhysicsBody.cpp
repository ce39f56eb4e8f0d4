/*
 * Connects a body component to the Bullet rigid body that moves it. The rigid body is reached
 * through the record the physics scene attaches; without one, velocities read as zero and motion
 * commands are dropped. Setters for configuration store the field first and then have the scene
 * refresh the body, while velocities and forces go straight to Bullet.
 */
#include "platform/PhysicsBody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBodyAccess.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Reflect.h"

void PhysicsBody::reflect(TypeBuilder<PhysicsBody>& t) {
    t.field("mass", &PhysicsBody::mass)
        .field("centerOfMass", &PhysicsBody::centerOfMass)
        .field("isKinematic", &PhysicsBody::isKinematic)
        .field("freezeRotation", &PhysicsBody::freezeRotation)
        .field("linearDamping", &PhysicsBody::linearDamping)
        .field("angularDamping", &PhysicsBody::angularDamping)
        .field("continuousCollision", &PhysicsBody::continuousCollision)
        .operation("syncFromNode", &PhysicsBody::syncFromNode);
}
OFFROAD_REFLECT(PhysicsBody)

namespace {
btRigidBody* rigidOf(const PhysicsBody& body) {
    auto* record = PhysicsBodyAccess::record(body);
    return record ? record->rigid.get() : nullptr;
}

void refreshBody(PhysicsBody& body) {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(body)) scene->refresh(body);
}
}  // namespace

Vec3 PhysicsBody::velocity() const {
    btRigidBody* rb = rigidOf(*this);
    return rb ? toVec3(rb->getLinearVelocity()) : Vec3{};
}

void PhysicsBody::setVelocity(Vec3 v) {
    btRigidBody* rb = rigidOf(*this);
    // A NaN or infinity let in here would spread through the solver to whatever the body touches.
    if (!rb || isKinematic || !isFinite(v)) return;
    rb->setLinearVelocity(toBt(v));
    // Bullet lets resting bodies sleep, and a new velocity alone does not wake them.
    rb->activate();
}

Vec3 PhysicsBody::angularVelocity() const {
    btRigidBody* rb = rigidOf(*this);
    return rb ? toVec3(rb->getAngularVelocity()) : Vec3{};
}

void PhysicsBody::setAngularVelocity(Vec3 w) {
    btRigidBody* rb = rigidOf(*this);
    // Refused under freezeRotation as well, so that a frozen body is not set spinning.
    if (!rb || isKinematic || freezeRotation || !isFinite(w)) return;
    rb->setAngularVelocity(toBt(w));
    rb->activate();
}

void PhysicsBody::setCenterOfMass(Vec3 local) {
    // Stored even when there is no scene to refresh.
    centerOfMass = local;
    refreshBody(*this);
}

void PhysicsBody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    refreshBody(*this);
}

void PhysicsBody::setFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    refreshBody(*this);
}

// Taken from the node's pose, not from Bullet, so it also works for a body that is not simulated.
// Node scale is not applied.
Vec3 PhysicsBody::worldCenterOfMass() const { return node().position() + node().rotation() * centerOfMass; }

void PhysicsBody::addForce(Vec3 force) {
    btRigidBody* rb = rigidOf(*this);
    if (!rb || isKinematic || !isFinite(force)) return;
    // Acts at the centre of mass, so it adds no spin.
    rb->applyCentralForce(toBt(force));
    rb->activate();
}

void PhysicsBody::syncFromNode() {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->teleport(*this, true);
}

BodyPose PhysicsBody::interpolatedPose(float alpha) const {
    // Clamping keeps the pose between the last two steps: from x = 2 to x = 4, an alpha of 0.25
    // gives 2.5, and 1.5 stays at 4.
    float t = clamp01(alpha);
    return {lerp(previousPose_.position, currentPose_.position, t),
            Quat::slerp(previousPose_.rotation, currentPose_.rotation, t)};
}

void PhysicsBody::onEnable() {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->addBody(*this);
}

void PhysicsBody::onDisable() {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->removeBody(*this);
}
