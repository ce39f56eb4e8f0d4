/*
 * Turns the stored number of unlocked levels into shown or hidden lock markers, and a button press
 * into a stored level number and a scene change. The markers are display only: a press asks
 * isLevelUnlocked, which reads the same stored count again. Handlers stop at the first missing
 * node, so what was written before that point stays written.
 */
#include "frontend/LevelSelectionScript.h"

#include <algorithm>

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
    int unlocked = store().getInt(kTotalLevels, kTotalLevelsDefault);
    for (auto& lock : locks)
        if (!setShown(lock, "locks", true)) return;
    // 11 after the last level: every marker that exists is hidden, never more.
    int open = std::clamp(unlocked, 0, static_cast<int>(locks.size()));
    // With 3 levels unlocked, markers 0 to 2 are hidden and level 4 keeps its marker.
    for (int i = 0; i < open; ++i)
        if (!setShown(locks[static_cast<size_t>(i)], "locks", false)) return;
}

void LevelSelectionScript::LevelButtonClicked(int level) {
    int number = level + 1;
    if (!isLevelUnlocked(store(), number)) {
        logInfo("LevelSelectionScript: level ", number, " is locked");
        return;
    }
    if (!playButtonClick()) return;
    // Stored before the scene loads, because LevelSelectScript reads it on its first frame there.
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
