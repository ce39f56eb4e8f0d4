#pragma once
// The garage: the eight vehicles on an endless strip of buttons inside a scroll view. The
// player drags the strip or steps with the arrows; at rest the strip glides to the current
// vehicle. The current vehicle shows its name and model, and either the play button or its
// lock and price with the unlock button. Cash comes from video adverts and buys vehicles.
//
// The purchase dialog buys the vehicle it was opened for, and only if the cash still covers
// the price when the player confirms; while a purchase dialog is open the strip and the
// arrows stand still (the dialog's backdrop takes the pointer, the handlers check too).

#include <vector>

#include "frontend/ProgressRules.h"
#include "frontend/ScreenComponent.h"
#include "platform/AdService.h"

class AnimatorHandle;
class ImageWidget;
class UiRect;

class HorizontalScrollSnapTest : public ScreenComponent {
    OFFROAD_COMPONENT(HorizontalScrollSnapTest)
public:
    Handle<SceneNode> panel;                ///< the strip; only its horizontal layout position moves
    std::vector<Handle<ImageWidget>> btn;   ///< vehicle buttons on the strip, one per index
    Handle<SceneNode> center;               ///< marker of the view's centre
    std::vector<Handle<SceneNode>> Buses;   ///< display models, one per index
    int btnLength = 0;
    std::vector<float> distance;      ///< canvas units, per button: distance to the centre
    std::vector<float> distPosition;  ///< canvas units, per button: centre minus button
    bool dragging = false;
    int buttondistance = 0;  ///< canvas units between neighbouring buttons
    int minbuttonNum = 0;    ///< index of the current vehicle, 0 to 7
    Handle<SceneNode> watchVideoButton, watchVideoButtonMain;
    Handle<SceneNode> Locked;       ///< unlock button
    Handle<SceneNode> lockedimage;  ///< lock picture
    std::vector<int> busPrices;     ///< cash, vehicles 2 to 8
    Handle<TextLabel> BusPriceText;
    Handle<SceneNode> selectButton;
    Handle<TextLabel> carsName;
    Handle<SceneNode> ownedImage;
    Handle<SceneNode> demoCoin;
    Handle<TextLabel> LevelCompletedText;
    Handle<SceneNode> BuyDialog;
    Handle<SceneNode> NotEnoughCashDialog;
    Handle<SceneNode> ExitDialogue;
    Handle<TextLabel> usercash;
    Handle<AnimatorHandle> anim;
    // Settings.
    std::string advertGameId = "offroad-house-garage";  ///< video advert game identifier of the garage
    std::string rateUrl = "https://store.example.com/apps/offroad-hill-drive";  ///< the app's own page
    std::string moreAppsUrl = "https://store.example.com/search?q=offroad+hill+studio";  ///< the maker's apps

    static constexpr float kWrapDistance = 1200.0f;  ///< canvas units from the centre before a button wraps
    static constexpr float kGlideRate = 5.0f;        ///< 1/s, fraction of the way the strip closes per second
    static constexpr int kLastIndex = 7;             ///< the arrows wrap between 0 and this
    static constexpr int kVideoReward = 500;         ///< cash per watched video

    void onFirstFrame() override;
    void onFrame() override;

    void startDrag();
    void endDrag();
    void LeftButtonDown();
    void RightButtonDown();
    void playButtonClicked();
    void UnlockedButtonClicked();
    void YesButtonClickedBuyDialog();
    void NoButtonClickedBuyDialog();
    void OkButtonNotEnoughCash();
    void HideLockedButtons();
    void ShowLockedButtons();
    void QuitButtonClicked();
    void CloseQuit();
    void QuitConfirm();
    void LikeButtonClicked();
    void MoreAppsButtonClicked();
    void VideoButtonClicked();
    void HandleShowResult(AdResult result);

    void BusStatus(int vehicle);
    void setCarTexts();
    void LerptoButton(float target);
    void hideallBuses();

private:
    UiRect* buttonRect(size_t index);
    bool purchaseDialogOpen() const;
    void showCash(int cash);
    void fireZoomIn();
    void step(int index);

    PendingPurchase purchase_;
};
