#include "desktop/StepBlend.h"

#include <algorithm>

#include "platform/GameClock.h"

void StepBlend::reset(double sceneTime) {
    steps_ = 0;
    sceneStart_ = sceneTime;
}

void StepBlend::update(double clockTime) {
    double simulated = static_cast<double>(steps_) * GameClock::kFixedStep;
    double ahead = clockTime - sceneStart_ - simulated;
    // The runtime drops time it cannot catch up on; follow it rather than drift.
    if (ahead > GameClock::kFixedStep) {
        sceneStart_ += ahead - GameClock::kFixedStep;
        ahead = GameClock::kFixedStep;
    } else if (ahead < 0) {
        sceneStart_ += ahead;
        ahead = 0;
    }
    blend_ = static_cast<float>(std::clamp(ahead / GameClock::kFixedStep, 0.0, 1.0));
}
