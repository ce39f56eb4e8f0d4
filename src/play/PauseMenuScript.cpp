/*
 * Stops and restarts the level's time from the pause dialog by setting the clock's time scale, 0
 * while the dialog is shown and 1 when it is hidden. ShowPauseDailog and HidePauseDialog switch
 * the dialog, the driving controls and the clock together, and the button handlers add the advert,
 * the flag and the scene change around them. GameplayScript is looked up again on each use, and a
 * null result skips only the calls on it.
 */
#include "play/PauseMenuScript.h"

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SettingsStore.h"
#include "play/Adverts.h"
#include "play/DialogActions.h"
#include "play/GameplayScript.h"

bool PauseMenuScript::isGamePaused = false;

void PauseMenuScript::reflect(TypeBuilder<PauseMenuScript>& t) {
    t.field("PauseDialog", &PauseMenuScript::PauseDialog)
        .field("busNo", &PauseMenuScript::busNo)
        .field("GOB", &PauseMenuScript::GOB)
        .operation("ShowPauseDailog", &PauseMenuScript::ShowPauseDailog)
        .operation("HidePauseDialog", &PauseMenuScript::HidePauseDialog)
        .operation("PauseButtonClicked", &PauseMenuScript::PauseButtonClicked)
        .operation("ResumeButtonClicked", &PauseMenuScript::ResumeButtonClicked)
        .operation("RestartButtonClicked", &PauseMenuScript::RestartButtonClicked)
        .operation("HomeButtonClicked", &PauseMenuScript::HomeButtonClicked)
        .operation("MissionButtonClicked", &PauseMenuScript::MissionButtonClicked)
        .operation("corssButtonClicked", &PauseMenuScript::corssButtonClicked)
        .operation("CheckpointRestartClicked", &PauseMenuScript::CheckpointRestartClicked);
}
OFFROAD_REFLECT(PauseMenuScript)

GameplayScript* PauseMenuScript::gameplay() { return present(scene().findFirstActive<GameplayScript>(), "GameplayScript"); }

void PauseMenuScript::onFirstFrame() {
    SettingsStore& store = *services().store;
    // Overwrites whatever was stored under kControls each time this component starts.
    store.setInt(kControls, 1);
    busNo = store.getInt(kSelectedBus, kSelectedBusDefault);
    isGamePaused = false;
}

void PauseMenuScript::ShowPauseDailog() {
    if (SceneNode* d = present(PauseDialog, "PauseDialog")) d->setActive(true);
    if (GameplayScript* g = gameplay()) g->ControlsButtonsHide();
    services().clock->setTimeScale(0);
}

void PauseMenuScript::HidePauseDialog() {
    if (SceneNode* d = present(PauseDialog, "PauseDialog")) d->setActive(false);
    if (GameplayScript* g = gameplay()) g->ControlsButtonsActive();
    services().clock->setTimeScale(1);
}

void PauseMenuScript::PauseButtonClicked() {
    isGamePaused = true;
    ShowPauseDailog();
    services().clock->setTimeScale(0);
    logDebug("time scale ", services().clock->timeScale());
    // Asked for last, when the clock is already stopped, so the level does not run on behind an
    // advert.
    adverts::showVideoOrInterstitial(services());
}

void PauseMenuScript::ResumeButtonClicked() {
    isGamePaused = false;
    if (GameplayScript* g = gameplay()) g->ControlsButtonsActive();
    HidePauseDialog();
}

void PauseMenuScript::RestartButtonClicked() {
    isGamePaused = false;
    if (GameplayScript* g = gameplay()) g->ControlsButtonsActive();
    dialogs::restartLevel(services());
}

void PauseMenuScript::HomeButtonClicked() {
    adverts::showInterstitial(services());
    isGamePaused = false;
    // The clock is a shared service rather than part of this scene, so its scale is put back
    // before the next scene is asked for.
    services().clock->setTimeScale(1);
    services().scenes->loadScene("BusSelection");
}

void PauseMenuScript::MissionButtonClicked() {
    adverts::showInterstitial(services());
    services().clock->setTimeScale(1);
    services().scenes->loadScene("LevelSelection");
}

// Hides this component's own node only; the controls and the time scale are not touched.
void PauseMenuScript::corssButtonClicked() { node().setActive(false); }

// The checkpoint restart is called while the scale may still be 0; HidePauseDialog then sets it to
// 1.
void PauseMenuScript::CheckpointRestartClicked() {
    isGamePaused = false;
    if (GameplayScript* g = gameplay()) g->RestartFromCheckpoint();
    HidePauseDialog();
}
