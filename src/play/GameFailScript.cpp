/*
 * Forwards the level-failed dialog's buttons to the shared dialog actions, and decides on the
 * first frame whether the video button is shown.
 */
#include "play/GameFailScript.h"

#include "platform/Reflect.h"
#include "play/DialogActions.h"

void GameFailScript::reflect(TypeBuilder<GameFailScript>& t) {
    t.field("videoButton", &GameFailScript::videoButton)
        .operation("RestartButtonClicked", &GameFailScript::RestartButtonClicked)
        .operation("HomeButtonClicked", &GameFailScript::HomeButtonClicked)
        .operation("showad", &GameFailScript::showad);
}
OFFROAD_REFLECT(GameFailScript)

void GameFailScript::onFirstFrame() { dialogs::showVideoButtonIfReady(services(), videoButton.get()); }

void GameFailScript::RestartButtonClicked() { dialogs::restartLevel(services()); }

void GameFailScript::HomeButtonClicked() { dialogs::leaveToGarage(services()); }

// Passes false for saveAtOnce where the level-complete dialog passes true; both credit the reward
// through the same call.
void GameFailScript::showad() { dialogs::creditVideoReward(services(), /*saveAtOnce=*/false); }
