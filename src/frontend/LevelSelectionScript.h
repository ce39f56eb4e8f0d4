#pragma once
// The level selection reached from the garage: lock markers over the levels not yet
// unlocked, and level buttons that start their level. A locked level never starts, however
// its button is reached: the marker covers the button, and the handler checks the unlock too.

#include <vector>

#include "frontend/ScreenComponent.h"

class LevelSelectionScript : public ScreenComponent {
    OFFROAD_COMPONENT(LevelSelectionScript)
public:
    std::vector<Handle<SceneNode>> locks;  ///< marker i covers the button of level i + 1

    void onFirstFrame() override;
    void LevelButtonClicked(int level);  ///< 0-based button index
    void BackButtonClicked();
};
