#pragma once
// The axle and wheel records of a vehicle: scene data plus the per-step values the drive train
// leaves on them.

#include <cstddef>

#include "platform/Handle.h"
#include "platform/SceneNode.h"
#include "platform/TypeInfo.h"
#include "platform/WheelSim.h"

/// Axles a vehicle may have; the drive train keeps its per-axle buffers at this size.
inline constexpr size_t kMaxAxles = 8;

struct WheelInfo {
    Handle<WheelSim> collider;  ///< the physics wheel
    Handle<SceneNode> visual;   ///< the visible model, moved onto the physics wheel every step
    float torque = 0;           ///< N·m, drive torque of this step
    float brakeTorque = 0;      ///< N·m, brake torque of this step
    bool slip = false;          ///< result of the last slip test
    static void reflect(RecordBuilder<WheelInfo>& b);
};

/// Moves a wheel's visible model onto its physics wheel (suspension travel, steer and spin).
void placeVisualOnWheel(const WheelSim& collider, SceneNode& visual);

struct AxleInfo {
    WheelInfo leftWheel;
    WheelInfo rightWheel;
    bool motor = true;       ///< the axle is driven
    bool steering = false;   ///< the axle steers
    float steerCoeff = 0;    ///< multiplier of the steering angle (negative steers the other way)
    float torque = 0;        ///< N·m, drive torque of this step
    float brakeBias = 1;     ///< multiplier of this axle's share of the brake (front axles brake more)
    float axleRpm = 0;       ///< rpm, mean of the two wheels' absolute rpm this step
    bool axleSlip = false;
    static void reflect(RecordBuilder<AxleInfo>& b);
};
