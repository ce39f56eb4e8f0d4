#pragma once
// The scrolling level selection: a chosen level is stored and the player continues to the
// environment selection; the level itself starts later, from the vehicle screens. Levels not
// yet unlocked show their lock markers, and a locked level is never stored as the choice.

#include <vector>

#include "frontend/ScreenComponent.h"

class LevelSelectionScriptScroll : public ScreenComponent {
    OFFROAD_COMPONENT(LevelSelectionScriptScroll)
public:
    std::vector<Handle<SceneNode>> locks;  ///< marker i covers the button of level i + 1

    void onFirstFrame() override;
    void LevelButtonClicked(int level);  ///< 0-based button index
    void BackButtonClicked();
};
