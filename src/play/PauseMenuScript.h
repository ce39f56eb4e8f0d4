#pragma once
// The pause dialog's buttons. Every way out of the pause sets the time scale back to 1.

#include "platform/Component.h"
#include "platform/Handle.h"

class GameplayScript;

class PauseMenuScript : public Component {
    OFFROAD_COMPONENT(PauseMenuScript)
public:
    Handle<SceneNode> PauseDialog;
    static bool isGamePaused;  ///< the pause dialog is open; not read
    int busNo = 0;             ///< "SelectedBus" read on the first frame; not used
    Handle<SceneNode> GOB;     ///< declared; not used

    void ShowPauseDailog();
    void HidePauseDialog();
    void PauseButtonClicked();
    void ResumeButtonClicked();
    void RestartButtonClicked();
    void HomeButtonClicked();
    void MissionButtonClicked();
    void corssButtonClicked();
    /// Back on the last checkpoint with a time penalty (GameplayScript::RestartFromCheckpoint).
    void CheckpointRestartClicked();

    void onFirstFrame() override;

private:
    GameplayScript* gameplay();
};
