/*
 * Moves a node directly from the input axes, with no forces involved, and keeps another node
 * trailing behind a target. Speed and heading are set in the physics step, the label and wheel
 * picture show them in the frame step, and the camera moves after the frame.
 */
#include "TestDriver.h"

#include <cmath>
#include <string>

#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"

void TestDriver::reflect(TypeBuilder<TestDriver>& t) {
    t.field("topSpeed", &TestDriver::topSpeed)
        .field("turnRate", &TestDriver::turnRate)
        .field("speedText", &TestDriver::speedText)
        .field("wheelImage", &TestDriver::wheelImage)
        .operation("Honk", &TestDriver::Honk);
}
OFFROAD_REFLECT(TestDriver)

void TestDriver::onPhysicsStep() {
    const InputState& in = *services().input;
    float dt = services().clock->deltaTime();
    speed_ = in.axis(Axis::Vertical) * topSpeed;
    Vec3 e = node().localEulerAngles();
    // Steering is reversed when backing up, as in a real vehicle.
    e.y += in.axis(Axis::Horizontal) * turnRate * dt * (speed_ < 0 ? -1.0f : 1.0f);
    // The turn is applied first, so forward() below already follows the new heading.
    node().setLocalEulerAngles(e);
    node().setLocalPosition(node().localPosition() + node().forward() * (speed_ * dt));
}

void TestDriver::onFrame() {
    // Metres per second to km/h: −10 shows as 36, without a sign.
    if (TextLabel* label = speedText.get())
        label->setText(std::to_string(static_cast<int>(std::lround(std::fabs(speed_) * 3.6f))) + " km/h");
    if (SceneNode* wheel = wheelImage.get()) wheel->setLocalEulerAngles({0, 0, -services().input->axis(Axis::Horizontal) * 90});
}

void TestFollowCamera::reflect(TypeBuilder<TestFollowCamera>& t) {
    t.field("target", &TestFollowCamera::target)
        .field("distance", &TestFollowCamera::distance)
        .field("height", &TestFollowCamera::height);
}
OFFROAD_REFLECT(TestFollowCamera)

void TestFollowCamera::onAfterFrame() {
    SceneNode* t = target.get();
    // With no target the camera stays where it is.
    if (!t) return;
    Vec3 at = t->position();
    node().setPosition(at - t->forward() * distance + Vec3::up() * height);
    node().lookAt(at + Vec3::up() * 1.2f);
}

void registerTestDrivers() {
    registerComponent<TestDriver>();
    registerComponent<TestFollowCamera>();
}
