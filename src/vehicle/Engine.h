#pragma once
// The engine: torque from a power curve at the speed the gearbox reports back from the wheels,
// an optional turbocharger, and the load that the sound, smoke and shift points read.
// The engine has no inertia of its own; the turbine's spin-up is its only lag.

#include <span>
#include <vector>

#include "platform/Feedback.h"
#include "platform/Handle.h"
#include "platform/TypeInfo.h"

class CarController;
struct Engine;

struct Turbine {
    float rpm = 0;               ///< rpm of the turbine this step
    float spinupSpeedMod = 0.5f; ///< 1/s; each step closes (step length × this) of the gap
    float maxRpm = 100000;       ///< rpm, highest turbine speed
    float startRpm = 0;          ///< rpm of the engine at or below which the turbine stops
    float powerModifier = 0.3f;  ///< torque gain at full turbine speed (0.3 = +30 %)
    Handle<SoundEmitter> sound;  ///< turbine whistle
    static void reflect(RecordBuilder<Turbine>& b);

    /// Spins toward the engine's speed scaled to the turbine's range.
    void Main(const Engine& engine, float stepLength);
};

struct Engine {
    float maxRpm = 4200;     ///< rpm
    float currentRpm = 0;    ///< rpm of this step
    float minRpm = 700;      ///< rpm, idle
    float load = 0;          ///< 0 … 1, this step
    float brakingTorque = 0; ///< N·m the closed-throttle engine resists with at maxRpm (less when slower)
    bool hasTurbine = false;
    Turbine turbine;
    /// kW; entry i belongs to i × 1000 rpm.
    std::vector<float> powerArray{0, 30, 60, 80, 95, 105, 100};
    static void reflect(RecordBuilder<Engine>& b);

    /// Engine speed, torque to the gearbox and load for this step.
    void Main(CarController& controller);
    /// kW at `rpm`, interpolated linearly between the neighbouring 1000 rpm entries; outside
    /// the table the nearest end segment is used.
    static float getPowerAtRpm(std::span<const float> powerArray, float rpm);
};
