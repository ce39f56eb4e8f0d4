#pragma once
// Smooth motion between physics steps. The world moves in 0.02 s steps while frames come at
// the display's rate, so drawing bodies where the last step left them makes them stutter.
// Bodies keep their last two step poses; this finds how far the frame's game time has run
// past the older step, and the renderer draws each body that far between them (one step of
// latency, no guessing ahead).

#include <cstdint>

class StepBlend {
public:
    /// A new scene: its steps start at `sceneTime` (s of scaled time on the game clock).
    void reset(double sceneTime);
    void step() { ++steps_; }
    /// Once per frame after the runtime's frame, with the game clock's time (s, scaled).
    void update(double clockTime);
    float blend() const { return blend_; }  ///< 0: the older step … 1: the newest

private:
    uint64_t steps_ = 0;
    double sceneStart_ = 0;  ///< s of scaled time when the scene's steps started
    float blend_ = 1.0f;
};
