#pragma once
// The main menu: its two ways into the game, the rating prompt shown on every third start
// until the player rates, the exit dialog (which offers an advert each time it opens) and
// the store links.

#include <string>

#include "frontend/ScreenComponent.h"

class MainMenuScriptNew : public ScreenComponent {
    OFFROAD_COMPONENT(MainMenuScriptNew)
public:
    Handle<SceneNode> MainMenuButtons;  ///< hidden while a dialog is open
    Handle<SceneNode> RateUsDialog;
    Handle<SceneNode> ExitDialog;
    // Settings.
    std::string advertGameId = "offroad-house-menu";  ///< video advert game identifier of the menu
    std::string rateUrl = "https://store.example.com/apps/offroad-hill-drive";  ///< the app's own page
    std::string moreAppsUrl = "https://store.example.com/search?q=offroad+hill+studio";  ///< the maker's apps

    static constexpr int kRatePromptEvery = 3;  ///< starts between two rating prompts

    void onFirstFrame() override;
    void onFrame() override;

    void PlayButtonClicked();
    void FreeModeButtonClicked();
    void ShowRateDialog();
    void LikeButtonClicked();
    void LaterButtonClicked();
    void QuitButtonClicked();
    void ShowExitDialog();
    void YesButtonClicked();
    void NoButtonClicked();
    void MoreAppsButtonClicked();
};
