/*
 * Handles the buttons of the level-complete dialog. Moving on to the next level is worked out here
 * from the stored level number; restart, home and the video reward go to the helpers shared with
 * the other result dialogs.
 */
#include "play/GameCompleteScript.h"

#include <string>

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneLoader.h"
#include "platform/SettingsStore.h"
#include "play/DialogActions.h"

void GameCompleteScript::reflect(TypeBuilder<GameCompleteScript>& t) {
    t.field("videoButton", &GameCompleteScript::videoButton)
        .operation("NextButtonClicked", &GameCompleteScript::NextButtonClicked)
        .operation("HomeButtonClicked", &GameCompleteScript::HomeButtonClicked)
        .operation("RestartButtonClicked", &GameCompleteScript::RestartButtonClicked)
        .operation("showad", &GameCompleteScript::showad);
}
OFFROAD_REFLECT(GameCompleteScript)

void GameCompleteScript::onFirstFrame() { dialogs::showVideoButtonIfReady(services(), videoButton.get()); }

void GameCompleteScript::NextButtonClicked() {
    // Reset before the load, so the next scene does not start with a time scale left over from
    // this one.
    services().clock->setTimeScale(1);
    SettingsStore& store = *services().store;
    int next = store.getInt(kCurrentLevel, kCurrentLevelDefault) + 1;
    // Stored before the range test, so finishing the last level stores kLevelCount + 1 and opens
    // the selection scene instead of a level.
    store.setInt(kCurrentLevel, next);
    if (next <= kLevelCount) services().scenes->loadScene("Level" + std::to_string(next));
    else services().scenes->loadScene("BusSelection");
    logDebug("Current Level", store.getInt(kCurrentLevel, kCurrentLevelDefault));
}

void GameCompleteScript::HomeButtonClicked() { dialogs::leaveToGarage(services()); }

void GameCompleteScript::RestartButtonClicked() { dialogs::restartLevel(services()); }

void GameCompleteScript::showad() { dialogs::creditVideoReward(services(), /*saveAtOnce=*/true); }
