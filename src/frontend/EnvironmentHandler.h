#pragma once
// The environment choice: remembers the chosen environment for this run of the game and
// continues to the garage.

#include "frontend/ScreenComponent.h"

class EnvironmentHandler : public ScreenComponent {
    OFFROAD_COMPONENT(EnvironmentHandler)
public:
    void onFirstFrame() override;
    void EnvironmentButtonClicked(int index);
    void BackButtonClicked();
};
