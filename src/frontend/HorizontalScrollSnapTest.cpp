/*
 * Runs the garage: a strip of vehicle buttons to drag or step through, and the lock, price and
 * purchase of the one at the centre. minbuttonNum is the state the methods share; it counts from
 * 0, while the store and the price list count vehicles from 1, hence the many + 1. onFirstFrame()
 * sizes the lists and measures the button gap that onFrame() relies on. After that, onFrame()
 * picks the nearest button during a drag and otherwise glides the strip to the chosen one. A
 * purchase passes through purchase_, from UnlockedButtonClicked() to the Yes or No button.
 */
#include "frontend/HorizontalScrollSnapTest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "frontend/ProgressKeys.h"
#include "frontend/ProgressRules.h"
#include "platform/AppHost.h"
#include "platform/Feedback.h"
#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "platform/SettingsStore.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"

namespace {
constexpr std::string_view kRewardedVideoPlacement = "rewardedVideo";
// In strip order, as setCarTexts() looks names up by minbuttonNum. Raising kVehicleCount without
// adding a name would leave a null pointer at the end.
constexpr std::array<const char*, kVehicleCount> kVehicleNames{
    "4X4 Jeep", "Cargo Truck", "Six Wheeler", "Raid Truck", "4x4 S.U.V", "Army Truck", "Army 6x6", "Offroad Jeep",
};
}  // namespace

void HorizontalScrollSnapTest::reflect(TypeBuilder<HorizontalScrollSnapTest>& t) {
    using H = HorizontalScrollSnapTest;
    // State worked out at run time, such as minbuttonNum, distance and buttondistance, is not
    // listed; onFirstFrame() fills it.
    t.field("panel", &H::panel)
        .field("btn", &H::btn)
        .field("center", &H::center)
        .field("Buses", &H::Buses)
        .field("watchVideoButton", &H::watchVideoButton)
        .field("watchVideoButtonMain", &H::watchVideoButtonMain)
        .field("Locked", &H::Locked)
        .field("lockedimage", &H::lockedimage)
        .field("busPrices", &H::busPrices)
        .field("BusPriceText", &H::BusPriceText)
        .field("selectButton", &H::selectButton)
        .field("carsName", &H::carsName)
        .field("ownedImage", &H::ownedImage)
        .field("demoCoin", &H::demoCoin)
        .field("LevelCompletedText", &H::LevelCompletedText)
        .field("BuyDialog", &H::BuyDialog)
        .field("NotEnoughCashDialog", &H::NotEnoughCashDialog)
        .field("ExitDialogue", &H::ExitDialogue)
        .field("usercash", &H::usercash)
        .field("anim", &H::anim)
        .field("advertGameId", &H::advertGameId)
        .field("rateUrl", &H::rateUrl)
        .field("moreAppsUrl", &H::moreAppsUrl)
        .operation("startDrag", &H::startDrag)
        .operation("endDrag", &H::endDrag)
        .operation("LeftButtonDown", &H::LeftButtonDown)
        .operation("RightButtonDown", &H::RightButtonDown)
        .operation("playButtonClicked", &H::playButtonClicked)
        .operation("UnlockedButtonClicked", &H::UnlockedButtonClicked)
        .operation("YesButtonClickedBuyDialog", &H::YesButtonClickedBuyDialog)
        .operation("NoButtonClickedBuyDialog", &H::NoButtonClickedBuyDialog)
        .operation("OkButtonNotEnoughCash", &H::OkButtonNotEnoughCash)
        .operation("HideLockedButtons", &H::HideLockedButtons)
        .operation("ShowLockedButtons", &H::ShowLockedButtons)
        .operation("QuitButtonClicked", &H::QuitButtonClicked)
        .operation("CloseQuit", &H::CloseQuit)
        .operation("QuitConfirm", &H::QuitConfirm)
        .operation("LikeButtonClicked", &H::LikeButtonClicked)
        .operation("MoreAppsButtonClicked", &H::MoreAppsButtonClicked)
        .operation("VideoButtonClicked", &H::VideoButtonClicked);
}
OFFROAD_REFLECT(HorizontalScrollSnapTest)

UiRect* HorizontalScrollSnapTest::buttonRect(size_t index) {
    // A negative index cast to size_t becomes huge, so this one test turns away both ends of the
    // range.
    ImageWidget* image = index < btn.size() ? present(btn[index], "btn") : nullptr;
    return image ? present(image->node().getComponent<UiRect>(), "btn (a layout rectangle)") : nullptr;
}

// Steps, drags and new offers ask this first, so the centred vehicle does not change under an
// offer the player is still answering.
bool HorizontalScrollSnapTest::purchaseDialogOpen() const {
    auto open = [](const Handle<SceneNode>& n) { return n && n->activeInHierarchy(); };
    return open(BuyDialog) || open(NotEnoughCashDialog);
}

void HorizontalScrollSnapTest::showCash(int cash) { setText(usercash, "usercash", std::to_string(cash)); }

void HorizontalScrollSnapTest::fireZoomIn() {
    if (AnimatorHandle* a = present(anim, "anim")) a->setTrigger("ZoomIn");
}

void HorizontalScrollSnapTest::onFirstFrame() {
    resetTimeScale();
    if (AdService* a = ads()) a->initialize(advertGameId);
    // The garage opens on the vehicle the next level will use, so Play keeps the player's
    // choice; a stored vehicle that is not owned (or not a vehicle) falls back to the first.
    int selected = store().getInt(kSelectedBus, kSelectedBusDefault);
    // The range is tested before the status, so vehicleStatus() is not asked about a number
    // outside the strip. An owned vehicle 3 gives index 2.
    bool ownedChoice = selected >= 1 && selected <= static_cast<int>(btn.size()) && vehicleStatus(store(), selected) == kBusOwned;
    minbuttonNum = ownedChoice ? selected - 1 : 0;
    btnLength = static_cast<int>(btn.size());
    // Must come before the early returns below: onFrame() does nothing unless distance is as long
    // as btn.
    distance.assign(btn.size(), 0.0f);
    distPosition.assign(btn.size(), 0.0f);
    fireZoomIn();
    if (!setText(usercash, "usercash", " " + std::to_string(store().getInt(kUserCash, kUserCashDefault)))) return;
    // Opens in the state of an owned vehicle, which suits both outcomes above: an owned choice, or
    // the first vehicle, which playButtonClicked() accepts without asking. For a choice other than
    // the first, step() sets the widgets again from the store.
    if (!setShown(selectButton, "selectButton", true) || !setShown(ownedImage, "ownedImage", true) ||
        !setShown(Locked, "Locked", false) || !setShown(demoCoin, "demoCoin", false))
        return;
    if (!setText(LevelCompletedText, "LevelCompletedText", std::to_string(levelsCompleted(store())))) return;
    UiRect* first = buttonRect(0);
    UiRect* second = buttonRect(1);
    if (!first || !second) return;
    // This one gap stands for the whole strip, so the buttons have to be evenly spaced.
    buttondistance = static_cast<int>(std::fabs(second->layoutX() - first->layoutX()));
    if (minbuttonNum != 0) {
        // Start at rest on the chosen vehicle rather than gliding there from the first.
        step(minbuttonNum);
        // With the button at 600 the strip goes to -600. That is the target onFrame() glides to,
        // so nothing is left to travel.
        SceneNode* strip = present(panel, "panel");
        UiRect* stripRect = strip ? present(strip->getComponent<UiRect>(), "panel (a layout rectangle)") : nullptr;
        if (UiRect* current = buttonRect(static_cast<size_t>(minbuttonNum)); current && stripRect)
            stripRect->setLayoutX(-current->layoutX());
    }
    if (AdService* a = ads()) a->loadRewarded();
}

void HorizontalScrollSnapTest::onFrame() {
    // Ahead of the early returns, so the key still works when the strip cannot be laid out.
    if (services().input->isHeld(Key::Escape)) quit();
    SceneNode* mid = present(center, "center");
    UiRect* midRect = mid ? present(mid->getComponent<UiRect>(), "center (a layout rectangle)") : nullptr;
    if (!midRect || distance.size() != btn.size()) return;
    float centreX = midRect->canvasPosition().x;
    // Buttons that fall too far behind jump to the far end, so the strip never runs out.
    float wrap = static_cast<float>(btnLength * buttondistance);
    for (size_t i = 0; i < btn.size(); ++i) {
        UiRect* rect = buttonRect(i);
        if (!rect) return;
        float d = centreX - rect->canvasPosition().x;
        distPosition[i] = d;
        distance[i] = std::fabs(d);
        // A positive d means the button lies left of the centre, so it goes to the right end, and
        // the reverse below. Both tests use the d measured before the move, so a button jumps at
        // most once a frame.
        if (d > kWrapDistance) rect->setLayoutX(rect->layoutX() + wrap);
        if (d < -kWrapDistance) rect->setLayoutX(rect->layoutX() - wrap);
    }
    if (distance.empty()) return;
    float nearest = *std::min_element(distance.begin(), distance.end());
    if (dragging) {
        // Exact comparison works because nearest was copied from this same list. On a tie the
        // later button wins.
        for (size_t i = 0; i < distance.size(); ++i)
            if (distance[i] == nearest) minbuttonNum = static_cast<int>(i);
    } else {
        UiRect* current = buttonRect(static_cast<size_t>(minbuttonNum));
        if (!current) return;
        // Read anew each frame because the button may have wrapped. If button 0 has jumped from 0
        // to 2400, a strip at -2100 glides on 300 to -2400 instead of running back across the row.
        LerptoButton(-current->layoutX());
        // Also brings the model back after a drag: endDrag() hides them all and leaves showing the
        // chosen one to the next frame.
        if (static_cast<size_t>(minbuttonNum) < Buses.size()) setShown(Buses[static_cast<size_t>(minbuttonNum)], "Buses", true);
    }
    setCarTexts();
    AdService* a = ads();
    bool video = a && (a->isReady() || a->isRewardedLoaded());
    if (setShown(watchVideoButton, "watchVideoButton", video)) setShown(watchVideoButtonMain, "watchVideoButtonMain", video);
}

void HorizontalScrollSnapTest::LerptoButton(float target) {
    SceneNode* strip = present(panel, "panel");
    UiRect* rect = strip ? present(strip->getComponent<UiRect>(), "panel (a layout rectangle)") : nullptr;
    if (!rect) return;
    // A share of the gap that is left, so the strip slows as it arrives: with t at 0.25, a strip
    // at 0 bound for -400 moves to -100. The cap at 1 makes a long frame land on the target.
    float t = std::min(kGlideRate * services().clock->deltaTime(), 1.0f);
    rect->setLayoutX(lerpClamped(rect->layoutX(), target, t));
}

void HorizontalScrollSnapTest::setCarTexts() {
    // An index without a name leaves the previous text in place.
    if (minbuttonNum >= 0 && minbuttonNum < kVehicleCount)
        setText(carsName, "carsName", kVehicleNames[static_cast<size_t>(minbuttonNum)]);
}

void HorizontalScrollSnapTest::hideallBuses() {
    for (auto& bus : Buses)
        if (!setShown(bus, "Buses", false)) return;
}

void HorizontalScrollSnapTest::startDrag() {
    if (!purchaseDialogOpen()) dragging = true;
}

void HorizontalScrollSnapTest::endDrag() {
    // startDrag() may have refused this drag because a dialog is open. Going on would let
    // BusStatus() bring back the padlock that UnlockedButtonClicked() hid for that dialog.
    if (!dragging) return;
    hideallBuses();
    BusStatus(minbuttonNum + 1);
    fireZoomIn();
    dragging = false;
}

// Changes the choice but not the strip's position; the glide is left to onFrame(). Callers start
// the zoom themselves, since onFirstFrame() has already started it by the time it calls this.
void HorizontalScrollSnapTest::step(int index) {
    hideallBuses();
    minbuttonNum = index;
    if (static_cast<size_t>(index) < Buses.size()) setShown(Buses[static_cast<size_t>(index)], "Buses", true);
    BusStatus(minbuttonNum + 1);
}

void HorizontalScrollSnapTest::LeftButtonDown() {
    if (purchaseDialogOpen()) return;
    fireZoomIn();
    // Left from the first vehicle goes round to the last, and RightButtonDown() does the reverse.
    step(minbuttonNum - 1 < 0 ? kLastIndex : minbuttonNum - 1);
}

void HorizontalScrollSnapTest::RightButtonDown() {
    if (purchaseDialogOpen()) return;
    fireZoomIn();
    step(minbuttonNum + 1 > kLastIndex ? 0 : minbuttonNum + 1);
}

void HorizontalScrollSnapTest::BusStatus(int vehicle) {
    int status = vehicleStatus(store(), vehicle);
    if (status == kBusOwned) {
        // The chain stops at the first widget that cannot be set, so the price text is written
        // last and only after all the others succeeded.
        if (setShown(Locked, "Locked", false) && setShown(lockedimage, "lockedimage", false) &&
            setShown(selectButton, "selectButton", true) && setShown(ownedImage, "ownedImage", true) &&
            setShown(demoCoin, "demoCoin", false))
            setText(BusPriceText, "BusPriceText", "");
    } else if (status == kBusLocked) {
        int price = listedPrice(busPrices, vehicle);
        // A negative answer is taken as no price, and the widgets stay as they were.
        if (price < 0) return;
        if (setShown(Locked, "Locked", true) && setShown(lockedimage, "lockedimage", true) &&
            setShown(selectButton, "selectButton", false) && setShown(ownedImage, "ownedImage", false) &&
            setShown(demoCoin, "demoCoin", true))
            setText(BusPriceText, "BusPriceText", std::to_string(price));
    }
}

void HorizontalScrollSnapTest::playButtonClicked() {
    // Index 0 passes without a look at the store, so the first vehicle can be played whatever its
    // stored status.
    if (minbuttonNum != 0 && vehicleStatus(store(), minbuttonNum + 1) != kBusOwned) return;
    // Stored as a vehicle number: index 2 is saved as 3, and onFirstFrame() takes the 1 off again.
    store().setInt(kSelectedBus, minbuttonNum + 1);
    if (showLoadingOverlay()) loadScene("LevelSelection");
}

void HorizontalScrollSnapTest::UnlockedButtonClicked() {
    int vehicle = minbuttonNum + 1;
    // Only a locked vehicle is for sale: vehicle 1 has no price, an owned one is not sold twice.
    if (purchaseDialogOpen() || vehicle == 1 || vehicleStatus(store(), vehicle) != kBusLocked) return;
    int price = listedPrice(busPrices, vehicle);
    if (price < 0) return;
    // purchase_ keeps the vehicle on offer, so the Yes button buys that one and not whatever is
    // centred by then.
    bool affordable = purchase_.open(store(), vehicle, price);
    // The padlock gives way only once a dialog is up; the No and OK buttons put it back through
    // ShowLockedButtons().
    if (setShown(affordable ? BuyDialog : NotEnoughCashDialog, affordable ? "BuyDialog" : "NotEnoughCashDialog", true))
        setShown(Locked, "Locked", false);
}

void HorizontalScrollSnapTest::YesButtonClickedBuyDialog() {
    if (!setShown(BuyDialog, "BuyDialog", false)) return;
    // Read while the offer is still open, for the comparison after confirm().
    int vehicle = purchase_.vehicle();
    // The answer from open() is not final: confirm() can still refuse. On NotForSale the refresh
    // also settles the padlock hidden when the dialog opened.
    switch (purchase_.confirm(store())) {
        case PurchaseResult::NotEnoughCash: setShown(NotEnoughCashDialog, "NotEnoughCashDialog", true); return;
        case PurchaseResult::NotForSale: BusStatus(minbuttonNum + 1); return;
        case PurchaseResult::Bought: break;
    }
    // A purchase is paid for: it must survive the game ending straight after.
    store().save();
    showCash(store().getInt(kUserCash, kUserCashDefault));
    // The widgets below describe the centred vehicle. If vehicle 3 was bought while index 4 is
    // centred, 3 differs from 5 and they are left alone.
    if (vehicle != minbuttonNum + 1) return;
    // The padlock goes with the purchase, not at the next refresh.
    if (setText(BusPriceText, "BusPriceText", "") && setShown(demoCoin, "demoCoin", false) &&
        setShown(lockedimage, "lockedimage", false) && setShown(selectButton, "selectButton", true))
        setShown(ownedImage, "ownedImage", true);
}

void HorizontalScrollSnapTest::NoButtonClickedBuyDialog() {
    // Cancelled before the dialog is touched, so the offer is dropped even if the dialog cannot be
    // hidden.
    purchase_.cancel();
    if (setShown(BuyDialog, "BuyDialog", false)) ShowLockedButtons();
}

void HorizontalScrollSnapTest::OkButtonNotEnoughCash() {
    if (setShown(NotEnoughCashDialog, "NotEnoughCashDialog", false)) ShowLockedButtons();
}

void HorizontalScrollSnapTest::HideLockedButtons() { setShown(Locked, "Locked", false); }

void HorizontalScrollSnapTest::ShowLockedButtons() { setShown(Locked, "Locked", true); }

void HorizontalScrollSnapTest::QuitButtonClicked() { setShown(ExitDialogue, "ExitDialogue", true); }

void HorizontalScrollSnapTest::CloseQuit() { setShown(ExitDialogue, "ExitDialogue", false); }

void HorizontalScrollSnapTest::QuitConfirm() { quit(); }

void HorizontalScrollSnapTest::LikeButtonClicked() { openUrl(rateUrl); }

void HorizontalScrollSnapTest::MoreAppsButtonClicked() { openUrl(moreAppsUrl); }

void HorizontalScrollSnapTest::VideoButtonClicked() {
    AdService* a = ads();
    if (!a) return;
    if (a->isReady(kRewardedVideoPlacement)) {
        // The result arrives later, when this garage may already be gone. The callback therefore
        // holds a handle and not `this`, and does nothing, reward included, once get() returns
        // null.
        Handle<HorizontalScrollSnapTest> self(this);
        a->show(kRewardedVideoPlacement, [self](AdResult result) {
            if (HorizontalScrollSnapTest* garage = self.get()) garage->HandleShowResult(result);
        });
        return;
    }
    if (a->isRewardedLoaded()) {
        // The ad network's reward is credited before the advert runs, however it ends.
        showCash(addCash(store(), kVideoReward));
        a->showRewarded();
    }
}

void HorizontalScrollSnapTest::HandleShowResult(AdResult result) {
    switch (result) {
        case AdResult::Failed: logError("The ad failed to be shown."); break;
        case AdResult::Skipped: logWarning("The ad was skipped before reaching the end."); break;
        // The one result that pays; a failed or skipped advert is just logged.
        case AdResult::Finished:
            logInfo("The ad was successfully shown.");
            showCash(addCash(store(), kVideoReward));
            break;
    }
}
