/*
 * Converts wheel speed to engine speed and engine torque to wheel torque, then picks the gear for
 * the following step. `Main` works in that order: ratios and torque use the gear chosen earlier,
 * then the shift and lockout timers advance, then the shift rules run. Engine torque comes from
 * the engine's previous run, because the gearbox goes first in a step.
 */
#include "vehicle/Transmission.h"

#include <cmath>

#include "platform/Reflect.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kRpmRadiusToMps = 0.10472f;  ///< m/s per (rpm × m): 2π ÷ 60
constexpr float kNeutralBelowRpm = 400;      ///< rpm; throttle off below this selects neutral
constexpr float kReverseBelowSpeed = 0.4f;   ///< m/s; pushing back slower selects reverse
constexpr float kReverseFromNeutralBelow = 1;///< m/s
constexpr float kHeavyLoad = 0.5f;           ///< load above which an up-shift waits for speed
constexpr float kHeavyLoadShiftSpeed = 4;    ///< m/s
}  // namespace

void Transmission::reflect(RecordBuilder<Transmission>& b) {
    b.field("toEngineRpm", &Transmission::toEngineRpm)
        .field("shiftUpRpm", &Transmission::shiftUpRpm)
        .field("shiftDownRpm", &Transmission::shiftDownRpm)
        .field("gearRatios", &Transmission::gearRatios)
        .field("finalGearRatio", &Transmission::finalGearRatio)
        .field("gear", &Transmission::gear)
        .field("shiftDuration", &Transmission::shiftDuration)
        .field("isShifting", &Transmission::isShifting)
        .field("shiftDisableDuration", &Transmission::shiftDisableDuration)
        .field("disableTimer", &Transmission::disableTimer)
        .field("isDisabled", &Transmission::isDisabled)
        .field("fromEngineTorque", &Transmission::fromEngineTorque)
        .field("toWheelTorque", &Transmission::toWheelTorque);
}

bool Transmission::ShiftUp() {
    if (isShifting || isDisabled || gear >= topGear()) return false;
    ++gear;
    return true;
}

bool Transmission::ShiftDown() {
    // First gear is the lowest this can reach; `Main` sets neutral and reverse directly.
    if (isShifting || isDisabled || gear < kFirst + 1) return false;
    --gear;
    return true;
}

float Transmission::shiftSpeed(int shiftRpm, int forwardGear, float load, float radius) const {
    // Full load raises the shift speeds by a third.
    float k = 1 + load / 3;
    // Undoes the gearing to get wheel rpm, then converts to road speed. For 3000 rpm, no load, a
    // final ratio of 4, a gear ratio of 2 and a radius of 0.5 m: 375 wheel rpm, about 19.6 m/s.
    return static_cast<float>(shiftRpm) * k / finalGearRatio / gearRatios[static_cast<size_t>(forwardGear)] *
           radius * kRpmRadiusToMps;
}

void Transmission::Main(CarController& controller) {
    const Engine& engine = controller.engine;
    const Inputs& inputs = controller.inputs;
    float dt = controller.stepLength();

    float driven = 0;
    for (const AxleInfo& axle : controller.axleInfos)
        if (axle.motor) driven += axle.axleRpm;
    float ratio = gearRatios[static_cast<size_t>(gear)];
    // Averages the driven axles, so `motorAxleCount` must match the `motor` flags and not be zero.
    // Axles at 200 and 220 rpm with ratios 3 and 4 give 2520.
    toEngineRpm = driven / static_cast<float>(controller.motorAxleCount) * ratio * finalGearRatio;

    bool overSpeedTop = toEngineRpm > engine.maxRpm && gear == topGear();
    bool overSpeedReverse = std::fabs(toEngineRpm) > engine.maxRpm && gear == kReverse;
    // Drive is cut during a shift, and past the engine's maximum in top gear and reverse, where no
    // further gear can lower the revs.
    toWheelTorque = (overSpeedTop || isShifting || overSpeedReverse) ? 0 : fromEngineTorque * finalGearRatio * ratio;

    // Runs after the torque was set, so the step in which the timer ends a shift still has no
    // drive.
    if (isShifting) {
        shiftTimer += dt;
        isDisabled = true;
        if (shiftTimer > shiftDuration) isShifting = false;
    } else {
        shiftTimer = 0;
    }
    if (isDisabled) {
        // The lockout already counts during the shift, not just from its end.
        disableTimer += dt;
        if (disableTimer > shiftDisableDuration) isDisabled = false;
    } else {
        disableTimer = 0;
    }

    // Rolling backwards without throttle selects reverse and renews the shift on each such step,
    // which keeps the drive cut.
    if (inputs.direction == 0 && controller.velocity < 0) {
        gear = kReverse;
        isShifting = true;
    }

    if (gear >= kFirst) {
        if (inputs.direction < 0) {
            if (controller.velocity < kReverseBelowSpeed) {
                gear = kReverse;
                isShifting = true;
            }
        } else {
            // The first axle's left wheel supplies the radius for the shift speeds, so the list
            // must not be empty and that collider must exist.
            float radius = controller.axleInfos.front().leftWheel.collider->radius;
            float up = shiftSpeed(shiftUpRpm, gear, engine.load, radius);
            float down = shiftSpeed(shiftDownRpm, gear, engine.load, radius);
            if (controller.speed > up && (engine.load < kHeavyLoad || controller.speed > kHeavyLoadShiftSpeed))
                isShifting = ShiftUp();
            else if (controller.speed < down)
                isShifting = ShiftDown();
        }
    } else if (gear == kReverse) {
        if (inputs.direction > 0) isShifting = ShiftUp();
    } else if (inputs.direction > 0) {
        isShifting = ShiftUp();
    } else if (inputs.direction < 0) {
        isShifting = ShiftDown();
    }

    // Comes after the rules above so that it overrides their choice when the throttle is off at
    // low revs.
    if (gear != kNeutral && toEngineRpm < kNeutralBelowRpm && inputs.direction == 0) {
        gear = kNeutral;
        isShifting = true;
    }
    // `ShiftDown` refuses to leave neutral, so reverse is selected here.
    if (gear == kNeutral && inputs.direction < 0 && controller.velocity < kReverseFromNeutralBelow) {
        gear = kReverse;
        isShifting = true;
    }
}
