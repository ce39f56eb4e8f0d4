#pragma once
// Buttons of the level-failed dialog.

#include "platform/Component.h"
#include "platform/Handle.h"

class GameFailScript : public Component {
    OFFROAD_COMPONENT(GameFailScript)
public:
    Handle<SceneNode> videoButton;  ///< shown only if a video is ready when the dialog first appears

    void RestartButtonClicked();
    void HomeButtonClicked();
    void showad();

    void onFirstFrame() override;
};
