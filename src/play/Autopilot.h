#pragma once
// A computer driver: drives the active vehicle to the active checkpoint, then to the finish,
// through the inputs a player uses (the "Horizontal" and "Vertical" axes and the brake key on
// desktop builds, the vehicle's on-screen setters on touch builds), once the run has started. It
// steers toward the target,
// slows for sharp turns (including the one it will make at the target) and steep descents (and
// before the crest of one), steers
// round obstacles it sees ahead, brakes when too fast, and backs out when it is stuck. It holds
// the vehicle still once the run has ended.
//
// Its skill (0 … 1) makes it a weaker driver: below 1 it sees obstacles and crests later, reacts
// after a delay, is slower on the straights but brakes later and too little for turns and
// descents, and wanders off its line by a seeded amount. At skill 1 it drives exactly as it
// always has and draws no random numbers.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"

#include <deque>

class CarController;

class Autopilot : public Component {
    OFFROAD_COMPONENT(Autopilot)
public:
    float cruiseSpeed = 14.0f;    ///< m/s on straight, level ground
    float turnSpeed = 5.0f;       ///< m/s for a turn of `sharpTurnAngle` or more
    float sharpTurnAngle = 60.0f; ///< °
    float fullLockAngle = 25.0f;  ///< ° of heading error that steers fully
    float cornerDecel = 3.0f;     ///< m/s² it plans to brake at before the turn at a target
    float steepSlope = 10.0f;     ///< ° of descent beyond which it slows to `slopeSpeed`
    float slopeSpeed = 5.0f;      ///< m/s
    float brakeMargin = 1.5f;     ///< m/s over the wanted speed before it brakes
    float lookAhead = 1.6f;       ///< s of travel it looks ahead for obstacles (plus 5 m)
    float stuckSpeed = 0.5f;      ///< m/s; slower than this while driving counts as stuck
    float stuckTime = 1.5f;       ///< s of game time stuck before it backs out
    float backOutTime = 1.5f;     ///< s of game time it reverses
    float brakeTorque = 30000.0f; ///< N·m asked of the on-screen brake on touch builds
    float skill = 1.0f;           ///< 0 … 1; 1 is the full-skill driver above

    static constexpr float kMaxReaction = 0.35f;    ///< s of reaction delay at skill 0
    static constexpr float kMaxLineError = 3.2f;    ///< m its aim wanders either side at skill 0
    static constexpr float kLineWanderTime = 1.6f;  ///< s between two of its wanders

    /// The active checkpoint, else the finish; false when there is neither. `next` is where the
    /// course goes after it (itself when nothing follows).
    bool currentTarget(Vec3& target, Vec3& next) const;
    bool backingOut() const { return backOutLeft_ > 0; }

    void onFirstFrame() override;
    void onFrame() override;
    void onDisable() override;

private:
    struct Command {
        float steer = 0;     ///< −1 … 1
        float throttle = 0;  ///< −1 … 1
        bool brake = false;
    };
    Command decide(const CarController& car, Vec3 target, Vec3 next, float dt);
    /// −1 … 1: how hard to steer away from an obstacle seen ahead (positive: to the right).
    float avoidance(const CarController& car) const;
    void apply(CarController* car, const Command& c);
    /// Degrees the ground falls a little ahead (a crest it is about to go over); 0 when unseen.
    float descentAhead(const CarController& car) const;
    /// The command decided a reaction delay ago (`c` itself at full skill).
    Command react(const Command& c, float dt);
    /// m to the right of the line it aims to drive, wandering with time below full skill.
    float lineError(float dt);
    float lack() const;  ///< 1 − skill, clamped to 0 … 1
    float seeing() const;  ///< how far ahead it looks, as a share of the full-skill distances

    struct Pending {
        float age;  ///< s since it was decided
        Command command;
    };
    float stuckFor_ = 0;     ///< s
    float backOutLeft_ = 0;  ///< s
    Random random_;          ///< its own stream, seeded from the game's, so it repeats per seed
    std::deque<Pending> pending_;
    float wanderFrom_ = 0, wanderTo_ = 0, wanderT_ = 1;  ///< −1 … 1, and 0 … 1 of the way between
};
