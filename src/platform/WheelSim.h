#pragma once
// A physics wheel with suspension, simulated by the engine's own wheel model (engine/physics).
// It lives on its own node under the vehicle's body node; the node's position is the wheel's
// hard point at rest and its local down axis is the suspension axis.

#include "platform/Component.h"
#include "platform/Math.h"

struct FrictionCurve {
    float extremumSlip = 0.1f;    ///< slip at the peak (ratio forward, rad sideways)
    float extremumValue = 1.0f;   ///< force coefficient at the peak, × μ
    float asymptoteSlip = 0.8f;   ///< slip where the curve flattens
    float asymptoteValue = 0.75f; ///< force coefficient beyond it, × μ
    float stiffness = 1.0f;       ///< multiplier of the whole curve
    static void reflect(RecordBuilder<FrictionCurve>& b);
    /// Coefficient for a slip magnitude (≥ 0), rising linearly to the peak, then to the asymptote.
    float evaluate(float slip) const;
};

class WheelSim : public Component {
    OFFROAD_COMPONENT(WheelSim)
public:
    // Scene data.
    float radius = 0.4f;             ///< m
    float mass = 30.0f;              ///< kg
    float dampingRate = 0.25f;       ///< kg·m²/s, slows a free wheel
    float suspensionDistance = 0.3f; ///< m of travel
    float spring = 29000.0f;         ///< N/m
    float damper = 2000.0f;          ///< N·s/m
    float targetPosition = 0.5f;     ///< 0 extended … 1 compressed; where the vehicle rests
    float forceAppPointDistance = 0.0f;  ///< m above the contact where tyre forces act
    float rollingResistance = 0.015f;    ///< coefficient C_rr
    float friction = 0.8f;           ///< μ of the tyre on the ground
    FrictionCurve forwardFriction{0.10f, 1.0f, 0.8f, 0.75f, 1.0f};
    FrictionCurve sidewaysFriction{0.15f, 1.0f, 0.6f, 0.75f, 1.0f};

    // Commands, set by the drive train.
    float motorTorque = 0.0f;   ///< N·m, signed; positive drives forward
    float brakeTorque = 0.0f;   ///< N·m, ≥ 0
    float steerAngle = 0.0f;    ///< degrees about the wheel's up axis, positive turns right

    // State, written by the wheel model each physics step.
    float rpm() const { return rpm_; }           ///< signed, positive rolling forward
    bool isGrounded() const { return grounded_; }
    /// Visual pose: centre with suspension travel, rotation with steer and spin.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    /// Each fixed step is split into `below` or `above` sub-steps around `speedThreshold` m/s.
    void configureSubsteps(float speedThreshold, int below, int above);

    // Engine side.
    float angularVelocity = 0.0f;  ///< rad/s of the spin
    float spinAngle = 0.0f;        ///< degrees of the spin, for the pose
    float compression = 0.0f;      ///< m from full extension
    float subStepThreshold = 5.0f; ///< m/s
    int subStepsBelow = 20, subStepsAbove = 20;
    void setState(float rpm, bool grounded) { rpm_ = rpm; grounded_ = grounded; }
    void setPose(Vec3 p, Quat q) { posePosition_ = p; poseRotation_ = q; }

private:
    float rpm_ = 0.0f;
    bool grounded_ = false;
    Vec3 posePosition_{};
    Quat poseRotation_{};
};
