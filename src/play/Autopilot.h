#pragma once
// A computer driver: drives the active vehicle to the active checkpoint, then to the finish,
// through the inputs a player uses (the "Horizontal" and "Vertical" axes on desktop builds, the
// vehicle's on-screen setters on touch builds). It steers toward the target, slows for sharp
// turns and steep descents, brakes when too fast, and backs out when it is stuck. It lets go of
// the controls when the run ends.

#include "platform/Component.h"
#include "platform/Math.h"

class CarController;

class Autopilot : public Component {
    OFFROAD_COMPONENT(Autopilot)
public:
    float cruiseSpeed = 11.0f;    ///< m/s on straight, level ground
    float turnSpeed = 4.0f;       ///< m/s at a heading error of `sharpTurnAngle` or more
    float sharpTurnAngle = 45.0f; ///< °
    float fullLockAngle = 25.0f;  ///< ° of heading error that steers fully
    float steepSlope = 10.0f;     ///< ° of descent beyond which it slows to `slopeSpeed`
    float slopeSpeed = 5.0f;      ///< m/s
    float brakeMargin = 1.5f;     ///< m/s over the wanted speed before it brakes
    float stuckSpeed = 0.5f;      ///< m/s; slower than this while driving counts as stuck
    float stuckTime = 2.0f;       ///< s of game time stuck before it backs out
    float backOutTime = 2.0f;     ///< s of game time it reverses
    float brakeTorque = 30000.0f; ///< N·m asked of the on-screen brake on touch builds

    /// Where it is heading: the active checkpoint, else the finish; false when there is neither.
    bool currentTarget(Vec3& out) const;
    bool backingOut() const { return backOutLeft_ > 0; }

    void onFrame() override;
    void onDisable() override;

private:
    struct Command {
        float steer = 0;     ///< −1 … 1
        float throttle = 0;  ///< −1 … 1
        bool brake = false;
    };
    Command decide(const CarController& car, Vec3 target, float dt);
    void apply(CarController* car, const Command& c);

    float stuckFor_ = 0;     ///< s
    float backOutLeft_ = 0;  ///< s
};
