#pragma once
// The seven-vehicle stepper: one model at a time, its lock and price, purchases for cash, a
// cash button, and the selected vehicle sent into free driving (or the current level).

#include <vector>

#include "frontend/ProgressRules.h"
#include "frontend/ScreenComponent.h"

class BusSelectionScriptNew : public ScreenComponent {
    OFFROAD_COMPONENT(BusSelectionScriptNew)
public:
    Handle<TextLabel> cashText;
    Handle<SceneNode> BuyButton;
    Handle<SceneNode> Locked;
    std::vector<int> busPrices;  ///< cash, vehicles 2 to 7
    Handle<TextLabel> BusPriceText;
    Handle<SceneNode> BuyDialog;
    Handle<SceneNode> NotEnoughCashDialog;
    Handle<SceneNode> leftButton, rightButton;
    Handle<SceneNode> Bus1, Bus2, Bus3, Bus4, Bus5, Bus6, Bus7;
    int currentBus = 1;  ///< the vehicle shown, 1 to 7

    static constexpr int kBusCount = 7;
    static constexpr int kVideoReward = 500;  ///< cash per press of the video button

    void onFirstFrame() override;
    void rightButtonClicked();
    void LeftButtonClicked();
    void BuyButtonClicked();
    void YesButtonClickedBuyDialog();
    void NoButtonClickedBuyDialog();
    void OkButtonNotEnoughCash();
    void HideLockedButtons();
    void ShowLockedButtons();
    void SelectButtonClicked();
    void VideoButtonClicked();
    void BackButtonClicked();

    void BusStatus(int vehicle);
    void HideAllBuses();

private:
    Handle<SceneNode>& model(int vehicle);
    void step(int vehicle);

    PendingPurchase purchase_;
};
