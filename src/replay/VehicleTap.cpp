/*
 * Translates between a live vehicle and the recording's plain records. captureDriveInput and
 * applyDriveInput are mirror images, covering the same axes, tilt, pedal values and flag bits, so
 * a field added to one needs its counterpart in the other. sampleVehicle reads the state that
 * results from a step and changes nothing.
 */
#include "replay/VehicleTap.h"

#include "platform/Input.h"
#include "platform/SceneNode.h"
#include "platform/WheelSim.h"
#include "vehicle/CarController.h"

namespace {
uint16_t bitIf(bool on, uint16_t bit) { return on ? bit : 0; }
}  // namespace

DriveInput captureDriveInput(const InputState& input, const CarController& car) {
    DriveInput d;
    d.horizontal = input.axis(Axis::Horizontal);
    d.vertical = input.axis(Axis::Vertical);
    // Of the acceleration only x is recorded, the part that CarController reads for tilt steering.
    d.tilt = input.acceleration().x;
    d.race = car.inputs.raceValue;
    d.steer = car.inputs.steerValue;
    d.screenBrakeTorque = car.MyHandbrake;
    // The key bits are what the drive train reads: toggles fire on "held or pressed this frame".
    d.bits = bitIf(input.isHeld(Key::Q) || input.wasPressed(Key::Q), DriveInput::kAwdKey) |
             bitIf(input.isHeld(Key::E) || input.wasPressed(Key::E), DriveInput::kAbsKey) |
             bitIf(input.isHeld(Key::Space), DriveInput::kBrakeKey) | bitIf(car.isbrake, DriveInput::kScreenBrake) |
             bitIf(car.isDriving, DriveInput::kDriving) | bitIf(CarController::isButtons, DriveInput::kSchemeButtons) |
             bitIf(CarController::isSteer, DriveInput::kSchemeSteer) | bitIf(CarController::isTilt, DriveInput::kSchemeTilt);
    return d;
}

void applyDriveInput(const DriveInput& d, InputState& input, CarController& car) {
    input.endFrame();  // a replayed key is down exactly while its bit is set
    input.setAxis(Axis::Horizontal, d.horizontal);
    input.setAxis(Axis::Vertical, d.vertical);
    Vec3 a = input.acceleration();
    // y and z were not recorded, so they keep their present values.
    input.setAcceleration({d.tilt, a.y, a.z});
    input.setKey(Key::Q, d.bits & DriveInput::kAwdKey);
    input.setKey(Key::E, d.bits & DriveInput::kAbsKey);
    input.setKey(Key::Space, d.bits & DriveInput::kBrakeKey);
    car.inputs.raceValue = d.race;
    car.inputs.steerValue = d.steer;
    car.MyHandbrake = d.screenBrakeTorque;
    car.isbrake = d.bits & DriveInput::kScreenBrake;
    car.isDriving = d.bits & DriveInput::kDriving;
    // The scheme flags are static, so applying an input changes them for every CarController, not
    // just `car`.
    CarController::isButtons = d.bits & DriveInput::kSchemeButtons;
    CarController::isSteer = d.bits & DriveInput::kSchemeSteer;
    CarController::isTilt = d.bits & DriveInput::kSchemeTilt;
}

StateSample sampleVehicle(const CarController& car) {
    StateSample s;
    const SceneNode& node = car.node();
    s.position = node.position();
    s.rotation = node.rotation();
    s.speed = car.speed;
    s.rpm = car.engine.currentRpm;
    // These are the axis values held in inputs, not the raw raceValue and steerValue that
    // captureDriveInput records.
    s.throttle = car.inputs.yAxis;
    s.steer = car.inputs.xAxis;
    s.wheelSlip = car.wheelSlip ? 1.0f : 0.0f;
    s.gear = static_cast<int8_t>(car.transmission.gear);
    s.brake = car.brake ? 1 : 0;
    // Wheel poses are stored relative to the chassis, so a copy can set them as local poses under
    // its root. For a unit quaternion the conjugate is the inverse rotation.
    const Quat toChassis = s.rotation.conjugate();
    for (const AxleInfo& axle : car.axleInfos)
        for (const WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel}) {
            const WheelSim* sim = wheel->collider.get();
            // A wheel without a collider takes no slot, so later wheels move up;
            // VehicleCopy::build skips the same ones.
            if (!sim || s.wheelCount >= kMaxRecordedWheels) continue;
            Vec3 p;
            Quat q;
            sim->getWorldPose(p, q);
            s.wheelPosition[s.wheelCount] = toChassis * (p - s.position);
            s.wheelRotation[s.wheelCount] = toChassis * q;
            ++s.wheelCount;
        }
    return s;
}
