#pragma once
// The scrolling level selection: a chosen level is stored and the player continues to the
// environment selection; the level itself starts later, from the vehicle screens.

#include "frontend/ScreenComponent.h"

class LevelSelectionScriptScroll : public ScreenComponent {
    OFFROAD_COMPONENT(LevelSelectionScriptScroll)
public:
    void onFirstFrame() override;
    void LevelButtonClicked(int level);  ///< 0-based button index
    void BackButtonClicked();
};
