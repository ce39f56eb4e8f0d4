#pragma once
// The settings buttons: the music switch (stored, so it survives a restart) and quit.

#include "frontend/ScreenComponent.h"

class SettingButtonsScript : public ScreenComponent {
    OFFROAD_COMPONENT(SettingButtonsScript)
public:
    Handle<SceneNode> musicOn;   ///< switches music on; shown while it is off
    Handle<SceneNode> musicoff;  ///< switches music off; shown while it is on

    void onFirstFrame() override;
    void MusciOnButtonClicked();
    void MusciOffButtonClicked();
    void QuitButtonClicked();
};
