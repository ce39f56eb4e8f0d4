#pragma once
// The level title of a level scene: writes "Level N" and activates the content of level N.

#include "frontend/ScreenComponent.h"

class LevelSelectScript : public ScreenComponent {
    OFFROAD_COMPONENT(LevelSelectScript)
public:
    Handle<SceneNode> LevelsParent;  ///< child i holds the content of level i + 1
    Handle<TextLabel> LevelText;

    void onFirstFrame() override;
};
