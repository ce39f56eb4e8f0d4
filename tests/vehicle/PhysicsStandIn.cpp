// Stand-in for the physics layer in the drive-train logic tests: a body keeps the velocity
// the test gives it and a wheel keeps the state the test gives it, so each rule of the drive
// train can be checked on exact inputs. Driving tests use the real physics layer.
#include "PhysicsStandIn.h"

#include <unordered_map>

#include "platform/HitchJoint.h"
#include "platform/Math.h"
#include "platform/PhysicsBody.h"
#include "platform/WheelSim.h"

#include "platform/Reflect.h"

void FrictionCurve::reflect(RecordBuilder<FrictionCurve>& b) {
    b.field("extremumSlip", &FrictionCurve::extremumSlip).field("extremumValue", &FrictionCurve::extremumValue);
}

void WheelSim::reflect(TypeBuilder<WheelSim>& t) {
    t.field("radius", &WheelSim::radius).field("mass", &WheelSim::mass);
}
OFFROAD_REFLECT(WheelSim)

void WheelSim::onEnable() {}
void WheelSim::onDisable() {}

void WheelSim::configureSubsteps(float speedThreshold, int below, int above) {
    subStepThreshold_ = speedThreshold;
    subStepsBelow_ = below;
    subStepsAbove_ = above;
}

void PhysicsBody::reflect(TypeBuilder<PhysicsBody>& t) {
    t.field("mass", &PhysicsBody::mass).field("centerOfMass", &PhysicsBody::centerOfMass);
}
OFFROAD_REFLECT(PhysicsBody)

namespace {
/// Velocities of the enabled bodies: all the stand-in simulates.
std::unordered_map<const PhysicsBody*, Vec3>& velocities() {
    static std::unordered_map<const PhysicsBody*, Vec3> map;
    return map;
}
}  // namespace

void PhysicsBody::onEnable() { velocities()[this] = {}; }
void PhysicsBody::onDisable() { velocities().erase(this); }
// Like the real world: a body that is not simulated has no velocity and ignores a new one.
Vec3 PhysicsBody::velocity() const {
    auto it = velocities().find(this);
    return it == velocities().end() ? Vec3{} : it->second;
}
void PhysicsBody::setVelocity(Vec3 v) {
    if (auto it = velocities().find(this); it != velocities().end()) it->second = v;
}
Vec3 PhysicsBody::angularVelocity() const { return {}; }
void PhysicsBody::setAngularVelocity(Vec3) {}
void PhysicsBody::setCenterOfMass(Vec3 local) { centerOfMass = local; }
void PhysicsBody::setKinematic(bool kinematic) { isKinematic = kinematic; }
void PhysicsBody::setFreezeRotation(bool freeze) { freezeRotation = freeze; }
Vec3 PhysicsBody::worldCenterOfMass() const { return node().transformPoint(centerOfMass); }
void PhysicsBody::addForce(Vec3) {}
void PhysicsBody::syncFromNode() {}

void HitchJoint::reflect(TypeBuilder<HitchJoint>& t) {
    t.field("connectedBody", &HitchJoint::connectedBody).field("anchor", &HitchJoint::anchor);
}
OFFROAD_REFLECT(HitchJoint)

SceneNode* HitchJoint::connectedNode() const {
    PhysicsBody* body = connectedBody.get();
    return body ? &body->node() : nullptr;
}
void HitchJoint::onEnable() {}
void HitchJoint::onDisable() {}

void registerPhysicsStandIns() {
    registerComponent<PhysicsBody>();
    registerComponent<WheelSim>();
    registerComponent<HitchJoint>();
}
