#include "vehicle/Inputs.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Reflect.h"
#include "vehicle/CarController.h"

namespace {
float clampAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

/// True once per press: a key counts as down while held or when pressed this frame, so a tap
/// shorter than a step still counts and several steps of one frame see one press.
bool pressedSinceLastStep(const InputState& input, Key key, bool& wasDown) {
    bool down = input.isHeld(key) || input.wasPressed(key);
    bool edge = down && !wasDown;
    wasDown = down;
    return edge;
}
}  // namespace

void Inputs::reflect(RecordBuilder<Inputs>& b) {
    b.field("xAxis", &Inputs::xAxis)
        .field("yAxis", &Inputs::yAxis)
        .field("direction", &Inputs::direction)
        .field("raceValue", &Inputs::raceValue)
        .field("steerValue", &Inputs::steerValue)
        .field("isHandBrake", &Inputs::isHandBrake);
}

void Inputs::Main(CarController& controller) {
    const InputState& input = *controller.services().input;
    if (input.isPhoneBuild()) {
        xAxis = steerValue;
        yAxis = raceValue;
    } else {
        xAxis = input.axis(Axis::Horizontal);
        yAxis = input.axis(Axis::Vertical);
    }
    xAxis = clampAxis(xAxis);
    yAxis = clampAxis(yAxis);
    direction = yAxis > 0 ? 1.0f : (yAxis == 0 ? 0.0f : -1.0f);

    if (pressedSinceLastStep(input, Key::Q, awdKeyDown_)) controller.awd = !controller.awd;
    if (pressedSinceLastStep(input, Key::E, absKeyDown_)) controller.abs = !controller.abs;

    controller.brake = input.isHeld(Key::Space);
    controller.brakeTorque = controller.maxBrakeTorque;
    if (controller.isbrake) {
        controller.brake = true;
        controller.brakeTorque = controller.MyHandbrake;
    }
}
