#pragma once
// One card of the level selection, saying what a player wants to know before choosing: the
// best time on the level in the chosen vehicle (the one the objective dialog shows), the medal
// it earned against the level's par times, and a mark once the level is completed. What
// unlocks a locked level is written on its lock marker.

#include "frontend/ScreenComponent.h"

class ImageWidget;

class LevelCard : public ScreenComponent {
    OFFROAD_COMPONENT(LevelCard)
public:
    int level = 1;                ///< 1 to 10
    Handle<TextLabel> Best;       ///< the best time (with its medal), or that there is none yet
    Handle<SceneNode> Completed;  ///< shown once the level is completed
    Handle<ImageWidget> Medal;    ///< shown in the medal's colour once the best time earned one

    void onFirstFrame() override;
};
