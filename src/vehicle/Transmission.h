#pragma once
// Automatic gearbox: reverse, neutral and the forward gears. Turns the driven wheels' speed
// into an engine speed, the engine torque into a wheel torque, and picks the gear from road
// speed against load-dependent shift points.

#include <vector>

#include "platform/TypeInfo.h"

class CarController;

struct Transmission {
    static constexpr int kReverse = 0;
    static constexpr int kNeutral = 1;
    static constexpr int kFirst = 2;

    float toEngineRpm = 0;      ///< rpm implied by the driven wheels (negative in reverse)
    int shiftUpRpm = 2700;      ///< rpm of the up-shift point at zero load
    int shiftDownRpm = 1400;    ///< rpm of the down-shift point at zero load
    std::vector<float> gearRatios{-6, 0, 7, 5, 3.7f, 3, 2.6f};  ///< per gear index
    float finalGearRatio = 3.7f;
    int gear = 0;               ///< 0 reverse, 1 neutral, 2 … forward gears
    float shiftDuration = 0.4f; ///< s of torque cut per shift
    float shiftTimer = 0;       ///< s into the current shift (not scene data)
    bool isShifting = false;
    float shiftDisableDuration = 0.7f;  ///< s from a shift's start until the next may start
    float disableTimer = 0;     ///< s into the current shift lock
    bool isDisabled = false;
    float fromEngineTorque = 0; ///< N·m from the engine's last step
    float toWheelTorque = 0;    ///< N·m for all driven wheels together
    static void reflect(RecordBuilder<Transmission>& b);

    void Main(CarController& controller);
    /// One gear up, unless a shift or the shift lock runs or this is the top gear.
    bool ShiftUp();
    /// One gear down, never below first gear; unless a shift or the shift lock runs.
    bool ShiftDown();

    int topGear() const { return static_cast<int>(gearRatios.size()) - 1; }
    /// m/s at which the engine turns at `shiftRpm` in `forwardGear` under `load` (0 … 1),
    /// for a wheel of `radius` m.
    float shiftSpeed(int shiftRpm, int forwardGear, float load, float radius) const;
};
