#pragma once
// The main menu's slideshow: four pictures, one visible at a time, each for a few seconds of
// scaled game time, so it stands still while the time scale is 0.

#include "frontend/ScreenComponent.h"

class MainMenuAnimationScript : public ScreenComponent {
    OFFROAD_COMPONENT(MainMenuAnimationScript)
public:
    Handle<SceneNode> img1, img2, img3, img4;
    int currentImg = 1;  ///< the picture (1 to 4) shown next

    static constexpr float kSlideSeconds = 6.0f;  ///< s, scaled game time per picture

    void onFirstFrame() override;
    void playAnimation();
    void HideAll();
};
