/*
 * Keeps a joint component registered with the physics scene for as long as it is enabled, and
 * tells which node it is connected to.
 */
#include "platform/HitchJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"

void HitchJoint::reflect(TypeBuilder<HitchJoint>& t) {
    t.field("connectedBody", &HitchJoint::connectedBody)
        .field("anchor", &HitchJoint::anchor)
        .field("swingLimit", &HitchJoint::swingLimit)
        .field("twistLimit", &HitchJoint::twistLimit);
}
OFFROAD_REFLECT(HitchJoint)

SceneNode* HitchJoint::connectedNode() const {
    // The handle gives null when no body is set or the body is gone, and the caller then gets null
    // too.
    PhysicsBody* body = connectedBody.get();
    return body ? &body->node() : nullptr;
}

void HitchJoint::onEnable() {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->addJoint(*this);
}

void HitchJoint::onDisable() {
    if (PhysicsScene* scene = PhysicsWorld::sceneOf(*this)) scene->removeJoint(*this);
}
