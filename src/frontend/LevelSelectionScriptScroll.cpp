/*
 * Puts up the lock markers and checks a press in order: index range, unlock, click sound. Only a
 * press that passes all three changes the stored level, and the environment selection then
 * follows.
 */
#include "frontend/LevelSelectionScriptScroll.h"

#include "frontend/ProgressKeys.h"
#include "frontend/ProgressRules.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SettingsStore.h"

void LevelSelectionScriptScroll::reflect(TypeBuilder<LevelSelectionScriptScroll>& t) {
    t.field("locks", &LevelSelectionScriptScroll::locks)
        .operation("LevelButtonClicked", &LevelSelectionScriptScroll::LevelButtonClicked)
        .operation("BackButtonClicked", &LevelSelectionScriptScroll::BackButtonClicked);
}
OFFROAD_REFLECT(LevelSelectionScriptScroll)

void LevelSelectionScriptScroll::onFirstFrame() {
    resetTimeScale();
    showLevelLocks(locks);
}

void LevelSelectionScriptScroll::LevelButtonClicked(int level) {
    // The unlock test would refuse these indexes as well; testing them first logs a wrong index as
    // a warning, apart from an ordinary locked level.
    if (level < 0 || level >= kLevelCount) {
        logWarning("LevelSelectionScriptScroll: no level button ", level);
        return;
    }
    if (!isLevelUnlocked(store(), level + 1)) {
        logInfo("LevelSelectionScriptScroll: level ", level + 1, " is locked");
        return;
    }
    if (!playButtonClick()) return;
    // Buttons count from 0 and stored levels from 1, so button 4 stores 5. The choice stays stored
    // even if the missing loading picture stops the load.
    store().setInt(kCurrentLevel, level + 1);
    if (!showLoadingOverlay()) return;
    loadScene("Environment Selection");
}

void LevelSelectionScriptScroll::BackButtonClicked() {
    if (playButtonClick()) loadScene("MainMenu");
}
