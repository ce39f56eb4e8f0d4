#pragma once
// The player vehicle's drive train. Each physics step runs the gearbox, the engine, the
// feedback and the input records (in that order, so each works on the previous step's speed
// and inputs), measures speed and direction, splits the drive torque over axles and wheels,
// cuts the drive of slipping wheels, steers, brakes, and moves the wheel models.
//
// Per-step code allocates nothing: the per-axle arrays are fixed buffers of kMaxAxles.
// The crash and finish sequences of the same component live in CarControllerSequences.cpp.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/PhysicsBody.h"
#include "platform/SceneNode.h"
#include "platform/Surfaces.h"
#include "platform/Widgets.h"
#include "vehicle/AxleInfo.h"
#include "vehicle/Engine.h"
#include "vehicle/Inputs.h"
#include "vehicle/Transmission.h"
#include "vehicle/VehicleFeedback.h"

/// An immediate-mode text style; only its colour is used.
struct GuiTextStyle {
    Color textColor{1, 1, 1, 1};
};

/// Torque shares of one split: one entry per member (axles, or the two wheels of an axle).
struct TorqueShares {
    std::array<float, kMaxAxles> values{};  ///< N·m
    size_t count = 0;
    float operator[](size_t i) const { return values[i]; }
    size_t size() const { return count; }
};

class CarController : public Component {
    OFFROAD_COMPONENT(CarController)
public:
    bool vehicleIsActive = false;
    std::vector<AxleInfo> axleInfos;  ///< list order is the order of every per-axle loop
    Engine engine;
    Transmission transmission;
    Sound sound;
    Lighting lights;
    Smoke smoke;
    Inputs inputs;
    float debTorque = 0;              ///< N·m, sum of the axle torques of the last all-wheel-drive step
    float velocity = 0;               ///< m/s, signed forward speed in the vehicle's frame
    float speed = 0;                  ///< m/s, |velocity|
    std::string dispGear;             ///< gear label for the gauges
    float previousSpeed = 0;          ///< m/s, speed of the previous step
    int direction = 0;                ///< +1 moving forward or standing, −1 backwards
    float speedSensitiveSteering = 7; ///< how strongly speed reduces the steering lock
    float maxSteeringAngle = 42;      ///< degrees of lock at standstill
    float minSteeringAngle = 20;      ///< degrees
    bool awd = true;                  ///< torque split by wheel speed (else equal shares)
    bool brake = false;               ///< brakes applied this step
    float maxAvailableTorque = 0;     ///< N·m for all driven axles this step
    bool wheelSlip = false;           ///< some wheel slipped this step
    int motorAxleCount = 0;
    float maxBrakeTorque = 30000;     ///< N·m of a full brake, all wheels together
    float brakeTorque = 0;            ///< N·m requested this step, all wheels together
    bool abs = true;                  ///< anti-lock rule on
    TyreKind tyreKind = TyreKind::AllTerrain;  ///< the tyres on every wheel
    float wadingDepth = 0.6f;         ///< m of water over the ground the engine can take
    bool engineStalled = false;       ///< drowned in a ford: no more drive
    float dragArea = 0;               ///< m², drag coefficient × frontal area: air drag grows with speed²
    GuiTextStyle whiteText, blackText, greyText;
    std::string texture;              ///< picture name
    bool isDriving = true;            ///< on-screen pedal drives forward (false: backwards)
    bool isNeutral = false;
    float MyHandbrake = 0;            ///< N·m requested by the on-screen brake
    bool isbrake = false;             ///< the on-screen brake is held
    Handle<SceneNode> Reverse, Forward;  ///< the two on-screen drive-mode buttons
    Handle<Component> GamePlayOBJ;    ///< the level play controller on "Gameplay Handler"
    Handle<ImageWidget> healthbar;    ///< damage bar
    bool ishealthbar = true;          ///< the bar may still start the fail sequence
    bool isgameover = false;          ///< a crash or finish sequence runs
    Handle<SceneNode> mycamera;       ///< node of the chase camera
    Handle<SceneNode> com1, com2, com3, com4, com5, com6, com7, com8;

    /// Control scheme, shared by every vehicle; the scheme selector sets exactly one.
    static inline bool isButtons = false;
    static inline bool isSteer = false;
    static inline bool isTilt = false;

    void onFirstFrame() override;
    void onPhysicsStep() override;
    /// Refreshes the gear label.
    void onGui() override;

    // Crash and finish sequence (CarControllerSequences.cpp).
    void onFrame() override;
    void onContactBegin(const Contact& contact) override;
    void cameramoveonfail();
    void showgamecomplete();
    void gamecompleteanim();
    void gamecompletefinal();
    void Active(bool state);

    /// Re-applies the wheels' sub-step setting and counts the driven axles.
    int countPoweredAxles();
    /// Splits `availableTorque` over the enabled members so that slower members get more.
    /// Replaces every entry of `rpms` by its absolute value.
    static TorqueShares TorqueSplit(std::span<const bool> enabled, std::span<float> rpms, float availableTorque);
    /// True (and stored in `wheel.slip`) when the tyre's surface runs much faster than the vehicle.
    static bool DetectWheelSlip(WheelInfo& wheel, float speed);
    void UpdateWheelVisuals(std::vector<AxleInfo>& axles);
    void UpdateWheel(WheelInfo& wheel);
    /// One wheel's brake torque for this step's `brakeTorque`, after the anti-lock rule, before
    /// the axle's brake bias; `radius` in m.
    float wheelBrakeTorque(float wheelRpm, float radius) const;

    // On-screen controls.
    void setSteerValue(float steer);
    void setRaceValue(float race);
    void DriveClicked();
    void reverseClicked();
    void handBrake(float brakeValue);
    void ishandBrake(bool isBrakeHeld);

    /// s of game time of the current physics step.
    float stepLength() const;

private:
    /// Empty when the vehicle can drive, else what is wrong with it, for the one-line error.
    std::string configurationError() const;
    bool wheelsPresent() const;
    void splitTorqueAllWheelDrive();
    void splitTorqueEqually();
    /// Closed throttle in a forward gear: the engine's drag torque through the gearbox.
    void applyEngineBraking();
    void applyAirDrag(PhysicsBody& body) const;
    bool pushesAgainstMotion() const;
    /// Shows the button that switches to the other mode; the pedal drives forward when `driving`.
    void showDriveMode(bool driving);

    Handle<PhysicsBody> body_;
};
