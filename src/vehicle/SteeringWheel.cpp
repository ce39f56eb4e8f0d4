/*
 * Turns pointer movement around a centre into a steering value. The pointer handlers accumulate
 * changes of the pointer's angle in `wheelAngle`; `onFrame` unwinds it after a release, draws it
 * and sends it to the vehicle. A press has to come before the drags, because it sets the
 * `wheelPrevAngle` they are measured against.
 */
#include "vehicle/SteeringWheel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/UiPointerEvents.h"
#include "platform/UiRect.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kDeadRadius = 20;  ///< px around the centre where dragging does not turn the wheel
}  // namespace

void SteeringWheel::reflect(TypeBuilder<SteeringWheel>& t) {
    t.field("UI_Element", &SteeringWheel::UI_Element)
        .field("centerPoint", &SteeringWheel::centerPoint)
        .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
        .field("wheelAngle", &SteeringWheel::wheelAngle)
        .field("wheelPrevAngle", &SteeringWheel::wheelPrevAngle)
        .field("wheelBeingHeld", &SteeringWheel::wheelBeingHeld)
        .field("InputController", &SteeringWheel::InputController);
}
OFFROAD_REFLECT(SteeringWheel)

void SteeringWheel::onFirstFrame() {
    ImageWidget* image = present(UI_Element, "UI_Element");
    if (!image) return;
    SceneNode& imageNode = image->node();
    rectT = &imageNode;
    // An event component already on the image is reused; one is added just when there is none.
    auto* events = imageNode.getComponent<UiPointerEvents>();
    if (!events) events = &imageNode.addComponent<UiPointerEvents>();
    events->addListener(*this, UiPointerEvent::Down, [this](Vec2 p) { OnPress(p); });
    events->addListener(*this, UiPointerEvent::Drag, [this](Vec2 p) { OnDragTo(p); });
    events->addListener(*this, UiPointerEvent::Up, [this](Vec2 p) { OnRelease(p); });
    // Without a layout rectangle the wheel keeps the centre its scene gives it.
    if (const UiRect* rect = imageNode.getComponent<UiRect>()) {
        std::array<Vec2, 4> c = rect->screenCorners();
        setScreenRect(c[0], c[2]);
    }
}

void SteeringWheel::setScreenRect(Vec2 c0, Vec2 c2) {
    centerPoint = {c0.x + (c2.x - c0.x) * 0.5f, c2.y - (c2.y - c0.y) * 0.5f};
}

float SteeringWheel::pointerAngle(Vec2 pointer) const {
    Vec2 d = pointer - centerPoint;
    float length = d.length();
    // A pointer exactly on the centre has no direction, and dividing by its length would fail.
    if (length < 1e-6f) return 0;
    // Rounding can push the quotient slightly past 1, where `acos` gives NaN. Up is 0, left and
    // right are both 90, down is 180.
    return std::acos(std::clamp(d.y / length, -1.0f, 1.0f)) * kRadToDeg;
}

void SteeringWheel::OnPress(Vec2 pointer) {
    wheelBeingHeld = true;
    // Grabbing the wheel anywhere leaves its angle alone; the first drag counts from here.
    wheelPrevAngle = pointerAngle(pointer);
}

void SteeringWheel::OnDragTo(Vec2 pointer) {
    float angle = pointerAngle(pointer);
    if ((pointer - centerPoint).length() > kDeadRadius) {
        // The angle is unsigned, so its change turns the wheel one way on the right half
        // of the wheel and the other way on the left half.
        if (pointer.x > centerPoint.x) wheelAngle += angle - wheelPrevAngle;
        else wheelAngle -= angle - wheelPrevAngle;
    }
    // Movement beyond the stop is discarded, so turning back takes effect at once.
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Stored inside the dead radius too, so the wheel does not jump when the pointer leaves it.
    wheelPrevAngle = angle;
}

void SteeringWheel::OnRelease(Vec2 pointer) {
    OnDragTo(pointer);
    wheelBeingHeld = false;
}

void SteeringWheel::onFrame() {
    if (!wheelBeingHeld && std::fabs(wheelAngle) > 1e-5f) {
        float d = wheelReleasedSpeed * services().clock->deltaTime();
        // A step larger than what is left would swing past the centre. At 200 degrees per second
        // and 0.02 s the step is 4, so 10 becomes 6 and 3 becomes 0.
        if (std::fabs(d) > std::fabs(wheelAngle)) wheelAngle = 0;
        else wheelAngle -= std::copysign(d, wheelAngle);
    }
    SceneNode* image = present(rectT, "rectT");
    if (!image) return;
    // Negated because `wheelAngle` counts clockwise as positive.
    image->setLocalEulerAngles({0, 0, -wheelAngle});
    if (CarController* car = present(scene().findFirstActive<CarController>(), "CarController"))
        car->node().sendMessage("setSteerValue", wheelAngle / maximumSteeringAngle);
}
