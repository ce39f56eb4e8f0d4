/*
 * Turns the wheel-side speed left in the transmission into engine speed, then into torque handed
 * back through the same transmission record. The turbine advances first, so its boost follows the
 * previous step's engine speed. Load comes last and may lift the displayed speed, without touching
 * this step's torque.
 */
#include "vehicle/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/Reflect.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kRpmPerEntry = 1000;       ///< rpm between two entries of the power curve
constexpr float kNmPerKwRpm = 9549;        ///< N·m = kW × this ÷ rpm
constexpr float kLoadGainThreshold = 0.2f; ///< m/s per step; gaining less counts as load
constexpr float kLoadRevRise = 600;        ///< rpm the engine may rise above the wheels under load
}  // namespace

void Turbine::reflect(RecordBuilder<Turbine>& b) {
    b.field("rpm", &Turbine::rpm)
        .field("spinupSpeedMod", &Turbine::spinupSpeedMod)
        .field("maxRpm", &Turbine::maxRpm)
        .field("startRpm", &Turbine::startRpm)
        .field("powerModifier", &Turbine::powerModifier)
        .field("sound", &Turbine::sound);
}

void Turbine::Main(const Engine& engine, float stepLength) {
    if (engine.currentRpm <= startRpm) {
        rpm = 0;
        return;
    }
    // Maps engine range onto turbine range: with the defaults, 2100 of 4200 rpm aims at 50000 of
    // 100000.
    float target = engine.currentRpm * (maxRpm / engine.maxRpm);
    rpm = lerpClamped(rpm, target, stepLength * spinupSpeedMod);
    // Load can push the engine past its maxRpm, which puts the target above the turbine's range.
    if (rpm > maxRpm) rpm = maxRpm;
}

void Engine::reflect(RecordBuilder<Engine>& b) {
    b.field("maxRpm", &Engine::maxRpm)
        .field("brakingTorque", &Engine::brakingTorque)
        .field("currentRpm", &Engine::currentRpm)
        .field("minRpm", &Engine::minRpm)
        .field("load", &Engine::load)
        .field("hasTurbine", &Engine::hasTurbine)
        .field("turbine", &Engine::turbine)
        .field("powerArray", &Engine::powerArray);
}

float Engine::getPowerAtRpm(std::span<const float> powerArray, float rpm) {
    if (powerArray.empty()) return 0;
    if (powerArray.size() == 1) return powerArray[0];
    float top = static_cast<float>(powerArray.size() - 1) * kRpmPerEntry;
    float r = std::clamp(rpm, 0.0f, top);
    // Stopping at the second-to-last entry keeps i + 1 inside the table; at the top, f becomes 1.
    // With the default curve, 2500 rpm gives i = 2, f = 0.5 and 70 kW.
    size_t i = std::min(static_cast<size_t>(r / kRpmPerEntry), powerArray.size() - 2);
    float f = (r - static_cast<float>(i) * kRpmPerEntry) / kRpmPerEntry;
    return powerArray[i] + f * (powerArray[i + 1] - powerArray[i]);
}

void Engine::Main(CarController& controller) {
    Transmission& transmission = controller.transmission;
    if (hasTurbine) turbine.Main(*this, controller.stepLength());

    currentRpm = std::fabs(transmission.toEngineRpm);
    if (currentRpm < minRpm) currentRpm = minRpm;
    else if (currentRpm > maxRpm) currentRpm = maxRpm;

    float power = getPowerAtRpm(powerArray, currentRpm);
    // The + 1 keeps the divisor above zero even with an idle speed of 0.
    transmission.fromEngineTorque = power * kNmPerKwRpm / (currentRpm + 1);
    if (hasTurbine)
        transmission.fromEngineTorque *= (turbine.rpm / turbine.maxRpm) * turbine.powerModifier + 1;

    // Set after the torque, which therefore still belongs to the speed before the shift.
    if (transmission.isShifting) currentRpm = minRpm;

    float x = kLoadGainThreshold - (controller.speed - controller.previousSpeed);
    // No speed gain at full throttle gives load 1, a gain of 0.1 m/s gives 0.5; reverse throttle
    // gives 0.
    load = std::max(std::clamp(x * 5, 0.0f, 1.0f) * controller.inputs.yAxis, 0.0f);
    // The rise fades with speed, from 600 rpm at standstill to 60 at 9 m/s, and cannot build up
    // because currentRpm is recomputed each step.
    if (x > 0 && controller.inputs.direction != 0) currentRpm += load * (kLoadRevRise / (controller.speed + 1));
}
