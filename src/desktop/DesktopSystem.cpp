#include "desktop/DesktopSystem.h"

#include "platform/GameClock.h"
#include "platform/Scene.h"

void DesktopSystem::sceneLoaded(Scene& scene) {
    // The runtime starts a new scene's steps from the clock's time at the load.
    blend_.reset(scene.services().clock ? scene.services().clock->time() : 0.0);
    if (onSceneLoaded) onSceneLoaded();
}

void DesktopSystem::sceneUnloading(Scene&) {
    if (onSceneSwitch) onSceneSwitch();
}

void DesktopSystem::physicsStep(Scene&, float) {
    blend_.step();
    lastStepEnd_ = Clock::now();
}

double DesktopSystem::physicsMilliseconds() const {
    return std::chrono::duration<double, std::milli>(lastStepEnd_ - frameStart_).count();
}
