#pragma once
// A physics wheel with suspension, simulated by the engine's own wheel model (engine/physics,
// docs/PHYSICS.md). It lives on its own node under the vehicle's body node: the node's position
// is the wheel centre at full compression (the hard point), its local down axis is the
// suspension axis and its +z axis the rolling direction. The drive train writes the commands
// in its physics step; the world step reads them and writes the state.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Surfaces.h"

struct FrictionCurve {
    float extremumSlip = 0.1f;    ///< slip at the peak (ratio forward, rad sideways)
    float extremumValue = 1.0f;   ///< force coefficient at the peak, × μ
    float asymptoteSlip = 0.8f;   ///< slip where the curve flattens
    float asymptoteValue = 0.75f; ///< force coefficient beyond it, × μ
    float stiffness = 1.0f;       ///< multiplier of the whole curve
    static void reflect(RecordBuilder<FrictionCurve>& b);
    /// Coefficient for a slip magnitude (≥ 0), rising linearly to the peak, then to the asymptote.
    float evaluate(float slip) const {
        float value = slip <= extremumSlip ? extremumValue * slip / extremumSlip
                      : slip < asymptoteSlip
                          ? extremumValue + (asymptoteValue - extremumValue) * (slip - extremumSlip) /
                                                (asymptoteSlip - extremumSlip)
                          : asymptoteValue;
        return value * stiffness;
    }
    /// Slips positive and rising, values not negative.
    bool isValid() const;
};

class WheelSim : public Component {
    OFFROAD_COMPONENT(WheelSim)
public:
    // Scene data.
    float radius = 0.4f;             ///< m
    float mass = 30.0f;              ///< kg; spin inertia 0.7 × mass × radius²
    float dampingRate = 0.25f;       ///< kg·m²/s, slows a free wheel
    float suspensionDistance = 0.3f; ///< m of travel
    float spring = 29000.0f;         ///< N/m
    float damper = 3300.0f;          ///< N·s/m
    float targetPosition = 0.5f;     ///< 0 extended … 1 compressed; where the vehicle rests
    float forceAppPointDistance = 0.0f;  ///< m above the contact where tyre forces act
    float rollingResistance = 1.0f;  ///< × the ground's C_rr (a tyre that rolls worse: > 1)
    float friction = 1.0f;           ///< grip of the tyre, × the ground's μ
    FrictionCurve forwardFriction{0.10f, 1.0f, 0.8f, 0.75f, 1.0f};
    FrictionCurve sidewaysFriction{0.15f, 1.0f, 0.6f, 0.75f, 1.0f};

    TyreKind tyreKind = TyreKind::AllTerrain;  ///< set by the vehicle: how its grip fares per surface

    // Commands, set by the drive train.
    float motorTorque = 0.0f;   ///< N·m, signed; positive drives forward
    float brakeTorque = 0.0f;   ///< N·m, ≥ 0
    float steerAngle = 0.0f;    ///< degrees about the wheel's up axis, positive turns right

    // State, written by the wheel model each physics step.
    float rpm() const { return rpm_; }           ///< signed, positive rolling forward
    bool isGrounded() const { return grounded_; }
    /// Visual pose after the last step: centre with suspension travel, rotation with steer and spin.
    void getWorldPose(Vec3& position, Quat& rotation) const {
        position = posePosition_;
        rotation = poseRotation_;
    }
    /// Each fixed step is split into `below` or `above` sub-steps around `speedThreshold` m/s.
    void configureSubsteps(float speedThreshold, int below, int above);
    /// Where the tyre touched the ground in the last step (valid while grounded).
    Vec3 contactPoint() const { return contactPoint_; }
    Vec3 contactNormal() const { return contactNormal_; }
    float forwardSlip() const { return forwardSlip_; }   ///< last slip ratio, signed
    float sidewaysSlip() const { return sidewaysSlip_; } ///< last slip angle, rad, signed
    /// The mapped surface under the tyre in the last step; nullptr off a surface map.
    const SurfaceKind* contactSurface() const { return contactSurface_; }

    /// m of water over the contact patch where the wheel stands in a ford (the ford sets it each
    /// step); 0 on dry ground. For looks only: the splashes read it, the wheel model does not.
    float waterDepth() const { return waterDepth_; }
    void setWaterDepth(float metres) { waterDepth_ = metres; }

    /// Sets the spin in rad/s, as when the vehicle is set down or launched.
    void setSpin(float radPerSecond) { angularVelocity_ = radPerSecond; }

    /// Joins the physics world; the first time, logs one line for unusable parameters
    /// ("/Node: WheelSim/radius: expected …"): such a wheel is not simulated until they are fixed.
    void onEnable() override;
    void onDisable() override;

private:
    friend struct WheelSimAccess;  // the wheel model's side (engine/physics/WheelSimAccess.h)
    /// Empty when the parameters are usable, else "field: expected …".
    const char* parameterError() const;

    float angularVelocity_ = 0.0f;  ///< rad/s of the spin
    float spinAngle_ = 0.0f;        ///< degrees of the spin, for the pose
    float compression_ = 0.0f;      ///< m from full extension; beyond the travel on a bump stop
    float subStepThreshold_ = 5.0f; ///< m/s
    int subStepsBelow_ = 20, subStepsAbove_ = 20;
    float rpm_ = 0.0f;
    bool grounded_ = false;
    Vec3 posePosition_{};
    Quat poseRotation_{};
    Vec3 contactPoint_{}, contactNormal_{};
    float forwardSlip_ = 0.0f, sidewaysSlip_ = 0.0f;
    const SurfaceKind* contactSurface_ = nullptr;
    float waterDepth_ = 0.0f;
    bool checked_ = false;  ///< parameters were checked on the first enable
};
