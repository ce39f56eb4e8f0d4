/*
 * Turns nodes a little each frame by rate times frame time, so the speed does not depend on the
 * frame rate: 60 °/s over a 0.02 s frame is 1.2°.
 */
#include "play/Rotators.h"

#include "platform/GameClock.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

namespace {
void turnLocal(SceneNode& node, Vec3 axis, float degrees) {
    if (degrees == 0.0f) return;
    // The new turn is multiplied on the right, which applies it about the node's own axes, not its
    // parent's.
    node.setLocalRotation(node.localRotation() * Quat::axisAngle(axis, degrees));
}
}  // namespace

void RotateLifter::reflect(TypeBuilder<RotateLifter>&) {}
OFFROAD_REFLECT(RotateLifter)

void RotateLifter::onFrame() { turnLocal(node(), Vec3::up(), kRate * services().clock->deltaTime()); }

void BusRotation::reflect(TypeBuilder<BusRotation>&) {}
OFFROAD_REFLECT(BusRotation)

void BusRotation::onFrame() { turnLocal(node(), Vec3::up(), kRate * services().clock->deltaTime()); }

void Propeller::reflect(TypeBuilder<Propeller>& t) { t.field("RotationSpeed", &Propeller::RotationSpeed); }
OFFROAD_REFLECT(Propeller)

void Propeller::onCreate() {
    // A rate of 0 or below is left as set.
    if (RotationSpeed > 0) RotationSpeed += services().random->range(1, 10);  // 1 … 9 inclusive
}

void Propeller::onFrame() {
    turnLocal(node(), Vec3::forward(), static_cast<float>(RotationSpeed) * services().clock->deltaTime());
}
