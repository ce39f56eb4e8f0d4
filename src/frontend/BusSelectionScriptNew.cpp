/*
 * Steps through seven vehicles, one model at a time, and sells or selects the one on show. The
 * shared state is currentBus: the arrows change it through step, which swaps the model and has
 * BusStatus set the lock, buy button and price from the stored status. A purchase takes two
 * clicks: BuyButtonClicked opens purchase_ for the current vehicle and hides the buttons, then the
 * dialog's Yes confirms it or its No cancels it. Handlers chain setShown calls and stop at the
 * first that returns false, so the widgets after it stay as they were.
 */
#include "frontend/BusSelectionScriptNew.h"

#include <string>

#include "frontend/ProgressKeys.h"
#include "frontend/ProgressRules.h"
#include "platform/AdService.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"

void BusSelectionScriptNew::reflect(TypeBuilder<BusSelectionScriptNew>& t) {
    using B = BusSelectionScriptNew;
    t.field("cashText", &B::cashText)
        .field("BuyButton", &B::BuyButton)
        .field("Locked", &B::Locked)
        .field("busPrices", &B::busPrices)
        .field("BusPriceText", &B::BusPriceText)
        .field("BuyDialog", &B::BuyDialog)
        .field("NotEnoughCashDialog", &B::NotEnoughCashDialog)
        .field("leftButton", &B::leftButton)
        .field("rightButton", &B::rightButton)
        .field("Bus1", &B::Bus1)
        .field("Bus2", &B::Bus2)
        .field("Bus3", &B::Bus3)
        .field("Bus4", &B::Bus4)
        .field("Bus5", &B::Bus5)
        .field("Bus6", &B::Bus6)
        .field("Bus7", &B::Bus7)
        .operation("rightButtonClicked", &B::rightButtonClicked)
        .operation("LeftButtonClicked", &B::LeftButtonClicked)
        .operation("BuyButtonClicked", &B::BuyButtonClicked)
        .operation("YesButtonClickedBuyDialog", &B::YesButtonClickedBuyDialog)
        .operation("NoButtonClickedBuyDialog", &B::NoButtonClickedBuyDialog)
        .operation("OkButtonNotEnoughCash", &B::OkButtonNotEnoughCash)
        .operation("HideLockedButtons", &B::HideLockedButtons)
        .operation("ShowLockedButtons", &B::ShowLockedButtons)
        .operation("SelectButtonClicked", &B::SelectButtonClicked)
        .operation("VideoButtonClicked", &B::VideoButtonClicked)
        .operation("BackButtonClicked", &B::BackButtonClicked);
}
OFFROAD_REFLECT(BusSelectionScriptNew)

Handle<SceneNode>& BusSelectionScriptNew::model(int vehicle) {
    // Vehicles count from 1 and the array from 0, so vehicle 7 is models[6]. The index is not
    // checked: callers must pass 1 to kBusCount.
    Handle<SceneNode>* models[kBusCount] = {&Bus1, &Bus2, &Bus3, &Bus4, &Bus5, &Bus6, &Bus7};
    return *models[vehicle - 1];
}

// Starts on vehicle 1 without calling BusStatus, so the lock, buy button and price are left as
// they stand.
void BusSelectionScriptNew::onFirstFrame() {
    resetTimeScale();
    currentBus = 1;
    if (!setShown(Bus1, "Bus1", true)) return;
    setText(cashText, "cashText", " " + std::to_string(store().getInt(kUserCash, kUserCashDefault)));
}

void BusSelectionScriptNew::HideAllBuses() {
    // Must stay in the same order as the array in model(), since both are indexed by v - 1.
    static constexpr const char* kFields[kBusCount] = {"Bus1", "Bus2", "Bus3", "Bus4", "Bus5", "Bus6", "Bus7"};
    for (int v = 1; v <= kBusCount; ++v)
        if (!setShown(model(v), kFields[v - 1], false)) return;
}

void BusSelectionScriptNew::step(int vehicle) {
    HideAllBuses();
    if (!setShown(model(vehicle), "Bus" + std::to_string(vehicle), true)) return;
    // Reached only once the new model is shown; if that failed, currentBus keeps the previous
    // vehicle.
    currentBus = vehicle;
    BusStatus(vehicle);
}

// The right arrow counts down: 3 goes to 2, and 1 goes round to 7.
void BusSelectionScriptNew::rightButtonClicked() { step(currentBus <= 1 ? kBusCount : currentBus - 1); }

// Counts up, the mirror of the right arrow: 3 goes to 4, and 7 goes round to 1.
void BusSelectionScriptNew::LeftButtonClicked() { step(currentBus >= kBusCount ? 1 : currentBus + 1); }

void BusSelectionScriptNew::BusStatus(int vehicle) {
    int status = vehicleStatus(store(), vehicle);
    if (status == kBusOwned) {
        if (setShown(Locked, "Locked", false) && setShown(BuyButton, "BuyButton", false))
            setText(BusPriceText, "BusPriceText", "");
    } else if (status == kBusLocked) {
        int price = listedPrice(busPrices, vehicle);
        // A negative price means there is nothing to show, so all three widgets keep their
        // previous state.
        if (price >= 0 && setShown(Locked, "Locked", true) && setShown(BuyButton, "BuyButton", true))
            setText(BusPriceText, "BusPriceText", "Xp " + std::to_string(price));
    }
}

void BusSelectionScriptNew::BuyButtonClicked() {
    // Only a locked vehicle is for sale; vehicle 1 is owned from the start.
    if (purchase_.pending() || currentBus == 1 || vehicleStatus(store(), currentBus) != kBusLocked) return;
    int price = listedPrice(busPrices, currentBus);
    if (price < 0) return;
    // The answer from open picks the dialog; either one hides the lock, buy button and arrows, so
    // the player can't step away while it is up.
    bool affordable = purchase_.open(store(), currentBus, price);
    if (setShown(affordable ? BuyDialog : NotEnoughCashDialog, affordable ? "BuyDialog" : "NotEnoughCashDialog", true))
        HideLockedButtons();
}

void BusSelectionScriptNew::YesButtonClickedBuyDialog() {
    if (!setShown(BuyDialog, "BuyDialog", false)) return;
    PurchaseResult result = purchase_.confirm(store());
    if (result == PurchaseResult::NotEnoughCash) {
        // The arrows stay hidden here; they return through ShowLockedButtons when this second
        // dialog is closed with Ok.
        setShown(NotEnoughCashDialog, "NotEnoughCashDialog", true);
        return;
    }
    // Only the arrows return. The lock and buy button were hidden when the dialog opened, which
    // already suits a bought vehicle; for any other result BusStatus sets them again from the
    // store.
    if (!setShown(leftButton, "leftButton", true) || !setShown(rightButton, "rightButton", true)) return;
    if (result == PurchaseResult::Bought)
        setText(cashText, "cashText", std::to_string(store().getInt(kUserCash, kUserCashDefault)));
    else
        BusStatus(currentBus);
}

void BusSelectionScriptNew::NoButtonClickedBuyDialog() {
    purchase_.cancel();
    if (setShown(BuyDialog, "BuyDialog", false)) ShowLockedButtons();
}

void BusSelectionScriptNew::OkButtonNotEnoughCash() {
    if (setShown(NotEnoughCashDialog, "NotEnoughCashDialog", false)) ShowLockedButtons();
}

void BusSelectionScriptNew::HideLockedButtons() {
    if (setShown(BuyButton, "BuyButton", false) && setShown(Locked, "Locked", false) &&
        setShown(leftButton, "leftButton", false))
        setShown(rightButton, "rightButton", false);
}

void BusSelectionScriptNew::ShowLockedButtons() {
    if (setShown(BuyButton, "BuyButton", true) && setShown(Locked, "Locked", true) &&
        setShown(leftButton, "leftButton", true))
        setShown(rightButton, "rightButton", true);
}

void BusSelectionScriptNew::SelectButtonClicked() {
    // Select on a vehicle that isn't owned acts as a press of the buy button.
    if (vehicleStatus(store(), currentBus) != kBusOwned) {
        BuyButtonClicked();
        return;
    }
    int mode = store().getInt(kModeSelection, kModeSelectionDefault);
    int level = store().getInt(kCurrentLevel, kCurrentLevelDefault);
    // Mode 0 loads FreeMode and needs no level, so the lock check applies to the other modes only.
    if (mode != 0 && !isLevelUnlocked(store(), level)) {
        logInfo("BusSelectionScriptNew: level ", level, " is locked");
        return;
    }
    // Stored after the checks, so a refused selection leaves the saved vehicle unchanged.
    store().setInt(kSelectedBus, currentBus);
    if (!showLoadingOverlay()) return;
    loadScene(mode != 0 ? levelSceneName(level) : "FreeMode");
}

void BusSelectionScriptNew::VideoButtonClicked() {
    setText(cashText, "cashText", std::to_string(addCash(store(), kVideoReward)));
}

void BusSelectionScriptNew::BackButtonClicked() {
    if (!showLoadingOverlay()) return;
    // The advert is optional: without an ad service the scene change goes ahead all the same.
    if (AdService* a = ads()) a->showInterstitial();
    loadScene("LevelSelection");
}
