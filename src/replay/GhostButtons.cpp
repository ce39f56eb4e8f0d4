/*
 * Switches the ghost on or off through the stored kGhostShown setting and offers a race against
 * the run just driven. The level is looked up once on the first frame; onAfterFrame then waits for
 * its run to complete and decides the race button a single time.
 */
#include "replay/GhostButtons.h"

#include "frontend/ProgressKeys.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"
#include "play/DialogActions.h"
#include "play/GameplayScript.h"
#include "replay/GhostRace.h"

void GhostButtons::reflect(TypeBuilder<GhostButtons>& t) {
    t.field("SwitchLabel", &GhostButtons::SwitchLabel)
        .field("RaceButton", &GhostButtons::RaceButton)
        .operation("ToggleGhost", &GhostButtons::ToggleGhost)
        .operation("RaceThisRunsGhost", &GhostButtons::RaceThisRunsGhost);
}
OFFROAD_REFLECT(GhostButtons)

void GhostButtons::onFirstFrame() {
    level_ = scene().findFirstActive<GameplayScript>();
    if (SceneNode* race = RaceButton.get()) race->setActive(false);
    showSwitch();
}

void GhostButtons::onAfterFrame() {
    GameplayScript* level = level_.get();
    if (raceDecided_ || !level || !level->runCompleted()) return;
    raceDecided_ = true;
    if (SceneNode* race = RaceButton.get()) race->setActive(!level->setNewBest());
}

void GhostButtons::ToggleGhost() {
    SettingsStore& store = *services().store;
    // GhostRace::frameEnd reads this setting each frame, so the ghost follows without a restart.
    store.setInt(kGhostShown, store.getInt(kGhostShown, kGhostShownDefault) ? 0 : 1);
    showSwitch();
}

void GhostButtons::RaceThisRunsGhost() {
    // Set before the restart: GhostRace::sceneLoaded takes the flag over and clears it, so it
    // holds for one load.
    GhostRace::raceLastRunNext = true;
    dialogs::restartLevel(services());
}

void GhostButtons::showSwitch() {
    if (TextLabel* label = SwitchLabel.get())
        label->text = services().store->getInt(kGhostShown, kGhostShownDefault) ? "Ghost: on" : "Ghost: off";
}
