/*
 * Moves the driven vehicle's lift up or down while a button is held. The first frame picks the
 * lift from the stored vehicle number, the touch operations only flip moveUp and moveDown, and
 * onFrame turns those flags into a bounded height change.
 */
#include "play/LifterHanlderScript.h"

#include <algorithm>

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"

void LifterHanlderScript::reflect(TypeBuilder<LifterHanlderScript>& t) {
    t.field("lifter", &LifterHanlderScript::lifter)
        .field("Lifter1", &LifterHanlderScript::Lifter1)
        .field("Lifter2", &LifterHanlderScript::Lifter2)
        .field("speed", &LifterHanlderScript::speed)
        .field("position", &LifterHanlderScript::position)
        .field("moveUp", &LifterHanlderScript::moveUp)
        .field("moveDown", &LifterHanlderScript::moveDown)
        .field("vehicleLifters", &LifterHanlderScript::vehicleLifters)
        .operation("TouchDownToUpLift", &LifterHanlderScript::TouchDownToUpLift)
        .operation("TouchUpToUpLift", &LifterHanlderScript::TouchUpToUpLift)
        .operation("TouchDownToDownLift", &LifterHanlderScript::TouchDownToDownLift)
        .operation("TouchupToDawnLift", &LifterHanlderScript::TouchupToDawnLift);
}
OFFROAD_REFLECT(LifterHanlderScript)

void LifterHanlderScript::onFirstFrame() {
    int vehicle = services().store->getInt(kSelectedBus, kSelectedBusDefault);
    if (vehicle == 1) lifter = Lifter1;
    if (vehicle == 2) lifter = Lifter2;
    // Vehicle numbers count from 1, so vehicle 3 uses entry 2. A filled entry overrides the
    // choices above; an empty or absent one leaves them standing.
    if (vehicle >= 1 && vehicle <= int(vehicleLifters.size()) && vehicleLifters[size_t(vehicle) - 1])
        lifter = vehicleLifters[size_t(vehicle) - 1];
    moveUp = false;
    moveDown = false;
    speed = 2;
}

void LifterHanlderScript::onFrame() {
    if (!moveUp && !moveDown) return;
    SceneNode* lift = present(lifter, "lifter");
    if (!lift) return;
    // Scaled by frame time, the full travel of 2.74 m takes about 5.5 s at any frame rate.
    const float step = kRate * services().clock->deltaTime();
    Vec3 p = lift->localPosition();
    // Both flags may be set together; between the limits the two steps then cancel out.
    if (moveUp) p.y = std::clamp(p.y + step, kMinHeight, kMaxHeight);
    if (moveDown) p.y = std::clamp(p.y - step, kMinHeight, kMaxHeight);
    lift->setLocalPosition(p);
}

void lifterHandlerScript::reflect(TypeBuilder<lifterHandlerScript>&) {}
OFFROAD_REFLECT(lifterHandlerScript)
