#pragma once
// What the desktop needs to hear from the runtime: each physics step (for drawing between steps and
// the physics timing of the frame-time overlay) and scene switches (to draw the loading
// overlay before a slow load, and to silence the last scene). The game owns it like its
// other systems (Game::addSystem), so it lives exactly as long as the runtime that calls it.

#include <chrono>
#include <functional>

#include "desktop/StepBlend.h"
#include "engine/core/Runtime.h"

class DesktopSystem : public RuntimeSystem {
public:
    using Clock = std::chrono::steady_clock;

    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void physicsStep(Scene& scene, float step) override;

    /// Call just before Runtime::frame: starts the frame's physics timing.
    void beginFrame() { frameStart_ = Clock::now(); lastStepEnd_ = frameStart_; }
    /// Real time from the frame's start to the end of its last physics step (the first-frame
    /// calls before the first step included), ms.
    double physicsMilliseconds() const;

    StepBlend& stepBlend() { return blend_; }
    /// Runs when a scene is about to be replaced, before the new one loads.
    std::function<void()> onSceneSwitch;
    /// Runs once the new scene is in place.
    std::function<void()> onSceneLoaded;

private:
    StepBlend blend_;
    Clock::time_point frameStart_{}, lastStepEnd_{};
};
