#pragma once
// The two-vehicle fork screen: vehicle 1 is free, vehicle 2 is sold for cash; either goes
// into the demo level. Vehicle 2 is chosen only once it is owned, whatever the lock shows.

#include "frontend/ProgressRules.h"
#include "frontend/ScreenComponent.h"

class TestBusScriptHandler : public ScreenComponent {
    OFFROAD_COMPONENT(TestBusScriptHandler)
public:
    Handle<SceneNode> locked;  ///< the lock over vehicle 2
    Handle<SceneNode> BuyDialog;
    int busPrice = 10000;      ///< cash, price of vehicle 2
    Handle<TextLabel> cashText;
    Handle<SceneNode> NotEnoughCashDialog;

    static constexpr int kForkVehicle = 2;    ///< the vehicle for sale here
    static constexpr int kVideoReward = 500;  ///< cash per video advert

    void onFirstFrame() override;
    void fork1Clicked();
    void fork2Clicked();
    void unLockedButtonClicked();
    void YesButtonClickedBuyDialog();
    void NoButtonClickedBuyDialog();
    void OkButtonNotEnoughCash();
    void VideoButtonClicked();
    void BackButtonClicked();

private:
    PendingPurchase purchase_;
};
