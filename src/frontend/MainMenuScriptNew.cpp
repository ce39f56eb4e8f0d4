/*
 * Runs the menu as three nodes, the buttons and two dialogs, which the handlers show and hide in
 * pairs. The first frame shows the buttons and hides both dialogs, then decides on the rating
 * prompt from two stored numbers. Opening a dialog hides the buttons, and dismissing it brings
 * them back. The two setShown calls of a pair are chained, so a missing first node leaves the
 * second unchanged.
 */
#include "frontend/MainMenuScriptNew.h"

#include "frontend/ProgressKeys.h"
#include "platform/AdService.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/SettingsStore.h"

void MainMenuScriptNew::reflect(TypeBuilder<MainMenuScriptNew>& t) {
    t.field("MainMenuButtons", &MainMenuScriptNew::MainMenuButtons)
        .field("RateUsDialog", &MainMenuScriptNew::RateUsDialog)
        .field("ExitDialog", &MainMenuScriptNew::ExitDialog)
        .field("advertGameId", &MainMenuScriptNew::advertGameId)
        .field("rateUrl", &MainMenuScriptNew::rateUrl)
        .field("moreAppsUrl", &MainMenuScriptNew::moreAppsUrl)
        .operation("PlayButtonClicked", &MainMenuScriptNew::PlayButtonClicked)
        .operation("FreeModeButtonClicked", &MainMenuScriptNew::FreeModeButtonClicked)
        .operation("ShowRateDialog", &MainMenuScriptNew::ShowRateDialog)
        .operation("LikeButtonClicked", &MainMenuScriptNew::LikeButtonClicked)
        .operation("LaterButtonClicked", &MainMenuScriptNew::LaterButtonClicked)
        .operation("QuitButtonClicked", &MainMenuScriptNew::QuitButtonClicked)
        .operation("ShowExitDialog", &MainMenuScriptNew::ShowExitDialog)
        .operation("YesButtonClicked", &MainMenuScriptNew::YesButtonClicked)
        .operation("NoButtonClicked", &MainMenuScriptNew::NoButtonClicked)
        .operation("MoreAppsButtonClicked", &MainMenuScriptNew::MoreAppsButtonClicked);
}
OFFROAD_REFLECT(MainMenuScriptNew)

void MainMenuScriptNew::onFirstFrame() {
    resetTimeScale();
    if (AdService* a = ads()) a->initialize(advertGameId);
    if (!setShown(RateUsDialog, "RateUsDialog", false) || !setShown(ExitDialog, "ExitDialog", false) ||
        !setShown(MainMenuButtons, "MainMenuButtons", true))
        return;
    // The default is 1, so starts reads 1, 2 and 3 on the first three starts, and the prompt first
    // appears on the third, when 3 % 3 is 0.
    int starts = store().getInt(kShowRateDialog, kShowRateDialogDefault);
    int rated = store().getInt(kAlreadyRated, kAlreadyRatedDefault);
    if (rated == 0 && starts % kRatePromptEvery == 0) ShowRateDialog();
    // Raised after the test, so the test sees this start's own number. A missing node above
    // returns earlier and leaves the start uncounted.
    store().setInt(kShowRateDialog, starts + 1);
}

void MainMenuScriptNew::onFrame() {
    if (services().input->wasPressed(Key::Escape)) ShowExitDialog();
}

void MainMenuScriptNew::PlayButtonClicked() { loadScene("LevelSelection"); }

void MainMenuScriptNew::FreeModeButtonClicked() {
    store().setInt(kModeSelection, 0);
    loadScene("Evnironment Selection");
}

void MainMenuScriptNew::ShowRateDialog() {
    if (setShown(RateUsDialog, "RateUsDialog", true)) setShown(MainMenuButtons, "MainMenuButtons", false);
}

void MainMenuScriptNew::LikeButtonClicked() {
    // Stored first, so a missing node cannot bring the prompt back on a later start.
    store().setInt(kAlreadyRated, 1);
    if (!setShown(RateUsDialog, "RateUsDialog", false) || !setShown(MainMenuButtons, "MainMenuButtons", true)) return;
    openUrl(rateUrl);
}

void MainMenuScriptNew::LaterButtonClicked() {
    if (setShown(RateUsDialog, "RateUsDialog", false)) setShown(MainMenuButtons, "MainMenuButtons", true);
}

void MainMenuScriptNew::QuitButtonClicked() { ShowExitDialog(); }

void MainMenuScriptNew::ShowExitDialog() {
    // A ready video advert goes first and the interstitial is the fallback; without an advert
    // service the dialog still opens.
    if (AdService* a = ads()) {
        if (a->isReady()) a->show();
        else a->showInterstitial();
    }
    if (setShown(MainMenuButtons, "MainMenuButtons", false)) setShown(ExitDialog, "ExitDialog", true);
}

void MainMenuScriptNew::YesButtonClicked() { quit(); }

void MainMenuScriptNew::NoButtonClicked() {
    if (setShown(MainMenuButtons, "MainMenuButtons", true)) setShown(ExitDialog, "ExitDialog", false);
}

void MainMenuScriptNew::MoreAppsButtonClicked() { openUrl(moreAppsUrl); }
