/*
 * Range-checks the pressed button, stores its level number and loads the next scene; a missing
 * click sound or loading overlay ends the handler before the load.
 */
#include "frontend/LevelSelectionScriptScroll.h"

#include "frontend/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SettingsStore.h"

void LevelSelectionScriptScroll::reflect(TypeBuilder<LevelSelectionScriptScroll>& t) {
    t.operation("LevelButtonClicked", &LevelSelectionScriptScroll::LevelButtonClicked)
        .operation("BackButtonClicked", &LevelSelectionScriptScroll::BackButtonClicked);
}
OFFROAD_REFLECT(LevelSelectionScriptScroll)

void LevelSelectionScriptScroll::onFirstFrame() { resetTimeScale(); }

void LevelSelectionScriptScroll::LevelButtonClicked(int level) {
    // Buttons 0 to 9 pass and become levels 1 to 10. The check comes first, so an index outside
    // that range leaves the stored level untouched.
    if (level < 0 || level >= kLevelCount) {
        logWarning("LevelSelectionScriptScroll: no level button ", level);
        return;
    }
    if (!playButtonClick()) return;
    store().setInt(kCurrentLevel, level + 1);
    if (!showLoadingOverlay()) return;
    loadScene("Environment Selection");
}

void LevelSelectionScriptScroll::BackButtonClicked() {
    if (playButtonClick()) loadScene("MainMenu");
}
