#pragma once
// Game time. Scaled time stops at time scale 0; the runtime owns the clock and advances it.

#include <cstdint>

class GameClock {
public:
    static constexpr float kFixedStep = 0.02f;               ///< s, game time per physics step
    static constexpr int64_t kFixedStepMicros = 20000;      ///< µs, same step in integer time

    /// Frame delta in scaled seconds; inside a physics step it is the step length.
    float deltaTime() const { return inPhysicsStep_ ? kFixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    double time() const { return time_; }                  ///< s, scaled time since the scene started
    double unscaledTime() const { return unscaledTime_; }  ///< s, real time since start
    uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }
    /// The player's game speed, 0.5 … 1: game time runs this much slower than real time, on
    /// top of the time scale, for players who need more time.
    float gameSpeed() const { return gameSpeed_; }
    /// True once this scene's time has run at a game speed below 1: its run is assisted.
    bool runAssisted() const { return runAssisted_; }

private:
    friend class Runtime;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, gameSpeed_ = 1;
    double time_ = 0, unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false, runAssisted_ = false;
};
