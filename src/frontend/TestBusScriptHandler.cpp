/*
 * Runs the sale and choice of one vehicle over the stored cash and ownership. The unlock handler
 * opens the purchase through purchase_, shows one of two dialogs and hides the lock. Yes confirms
 * the purchase, No cancels it, and OK closes the shortage dialog; No and OK also bring the lock
 * back. Choosing a vehicle stores its number and then loads the demo scene.
 */
#include "frontend/TestBusScriptHandler.h"

#include <string>

#include "frontend/ProgressKeys.h"
#include "frontend/ProgressRules.h"
#include "platform/AdService.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"

namespace {
constexpr std::string_view kDemoScene = "demo_level";
}

void TestBusScriptHandler::reflect(TypeBuilder<TestBusScriptHandler>& t) {
    using T = TestBusScriptHandler;
    t.field("locked", &T::locked)
        .field("BuyDialog", &T::BuyDialog)
        .field("busPrice", &T::busPrice)
        .field("cashText", &T::cashText)
        .field("NotEnoughCashDialog", &T::NotEnoughCashDialog)
        .operation("fork1Clicked", &T::fork1Clicked)
        .operation("fork2Clicked", &T::fork2Clicked)
        .operation("unLockedButtonClicked", &T::unLockedButtonClicked)
        .operation("YesButtonClickedBuyDialog", &T::YesButtonClickedBuyDialog)
        .operation("NoButtonClickedBuyDialog", &T::NoButtonClickedBuyDialog)
        .operation("OkButtonNotEnoughCash", &T::OkButtonNotEnoughCash)
        .operation("VideoButtonClicked", &T::VideoButtonClicked)
        .operation("BackButtonClicked", &T::BackButtonClicked);
}
OFFROAD_REFLECT(TestBusScriptHandler)

void TestBusScriptHandler::onFirstFrame() {
    resetTimeScale();
    if (!setText(cashText, "cashText", " " + std::to_string(store().getInt(kUserCash, kUserCashDefault)))) return;
    // While the vehicle is not owned, the lock stays as the scene has it.
    if (vehicleStatus(store(), kForkVehicle) == kBusOwned) setShown(locked, "locked", false);
}

void TestBusScriptHandler::fork1Clicked() {
    store().setInt(kSelectedBus, 1);
    loadScene(kDemoScene);
}

void TestBusScriptHandler::fork2Clicked() {
    SceneNode* lock = present(locked, "locked");
    if (!lock || lock->activeInHierarchy()) return;
    // The lock is hidden while a purchase dialog is open too: ownership decides.
    if (vehicleStatus(store(), kForkVehicle) != kBusOwned) return;
    store().setInt(kSelectedBus, kForkVehicle);
    loadScene(kDemoScene);
}

void TestBusScriptHandler::unLockedButtonClicked() {
    if (vehicleStatus(store(), kForkVehicle) != kBusLocked) return;
    // With the price at 10000, cash of 10000 is enough and 9999 is not; in the second case nothing
    // is pending.
    bool affordable = purchase_.open(store(), kForkVehicle, busPrice);
    if (setShown(affordable ? BuyDialog : NotEnoughCashDialog, affordable ? "BuyDialog" : "NotEnoughCashDialog", true))
        setShown(locked, "locked", false);
}

void TestBusScriptHandler::YesButtonClickedBuyDialog() {
    // Without its dialog node the handler stops before confirm, so no cash is spent.
    if (!setShown(BuyDialog, "BuyDialog", false)) return;
    switch (purchase_.confirm(store())) {
        case PurchaseResult::Bought:
            if (setText(cashText, "cashText", std::to_string(store().getInt(kUserCash, kUserCashDefault))))
                setShown(locked, "locked", false);
            break;
        // The cash is checked again by confirm, so it can fall short here although the dialog
        // opened. The lock stays hidden until OK.
        case PurchaseResult::NotEnoughCash: setShown(NotEnoughCashDialog, "NotEnoughCashDialog", true); break;
        case PurchaseResult::NotForSale: break;
    }
}

void TestBusScriptHandler::NoButtonClickedBuyDialog() {
    // Cancelled first, so the purchase is dropped even if the dialog node is missing.
    purchase_.cancel();
    if (setShown(BuyDialog, "BuyDialog", false)) setShown(locked, "locked", true);
}

void TestBusScriptHandler::OkButtonNotEnoughCash() {
    if (setShown(NotEnoughCashDialog, "NotEnoughCashDialog", false)) setShown(locked, "locked", true);
}

void TestBusScriptHandler::VideoButtonClicked() {
    AdService* a = ads();
    // Cash is paid only when an advert is ready to run; 9500 then becomes 10000, which just covers
    // the default price.
    if (!a || !a->isReady()) return;
    // Credited before the advert runs, whatever its outcome.
    setText(cashText, "cashText", std::to_string(addCash(store(), kVideoReward)));
    a->show();
}

void TestBusScriptHandler::BackButtonClicked() {
    if (AdService* a = ads()) a->showInterstitial();
    loadScene("LevelSelection");
}
