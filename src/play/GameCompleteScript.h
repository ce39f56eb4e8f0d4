#pragma once
// Buttons of the level-complete dialog.

#include "platform/Component.h"
#include "platform/Handle.h"

class GameCompleteScript : public Component {
    OFFROAD_COMPONENT(GameCompleteScript)
public:
    Handle<SceneNode> videoButton;  ///< shown only if a video is ready when the dialog first appears

    void NextButtonClicked();
    void HomeButtonClicked();
    void RestartButtonClicked();
    void showad();

    void onFirstFrame() override;
};
