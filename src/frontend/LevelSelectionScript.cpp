/*
 * Puts up the lock markers, then turns a button press into a level start: the level is stored, the
 * loading picture shown, an advert requested if the service is there, and the level's scene loaded
 * last. A locked level, a missing click sound or a missing loading picture ends the press before
 * the load.
 */
#include "frontend/LevelSelectionScript.h"

#include "frontend/ProgressKeys.h"
#include "frontend/ProgressRules.h"
#include "platform/AdService.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SettingsStore.h"

void LevelSelectionScript::reflect(TypeBuilder<LevelSelectionScript>& t) {
    t.field("locks", &LevelSelectionScript::locks)
        .operation("LevelButtonClicked", &LevelSelectionScript::LevelButtonClicked)
        .operation("BackButtonClicked", &LevelSelectionScript::BackButtonClicked);
}
OFFROAD_REFLECT(LevelSelectionScript)

void LevelSelectionScript::onFirstFrame() {
    resetTimeScale();
    showLevelLocks(locks);
}

void LevelSelectionScript::LevelButtonClicked(int level) {
    int number = level + 1;
    // Covers bad indexes too: -1 becomes level 0 and 10 becomes level 11, and neither ever counts
    // as unlocked.
    if (!isLevelUnlocked(store(), number)) {
        logInfo("LevelSelectionScript: level ", number, " is locked");
        return;
    }
    if (!playButtonClick()) return;
    store().setInt(kCurrentLevel, number);
    if (!showLoadingOverlay()) return;
    if (AdService* a = ads()) a->showInterstitial();
    loadScene(levelSceneName(number));
}

void LevelSelectionScript::BackButtonClicked() {
    if (!playButtonClick()) return;
    if (AdService* a = ads()) a->showInterstitial();
    loadScene("BusSelection");
}
