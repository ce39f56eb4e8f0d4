// The seven-vehicle stepper and the two-vehicle fork screen on their shipped scenes, and a
// vehicle bought on one screen owned on all.
#include "FrontendFixture.h"
#include "frontend/BusSelectionScriptNew.h"
#include "frontend/ProgressKeys.h"

namespace {
constexpr const char* kStepPrevious = "/Canvas/Previous";
constexpr const char* kStepNext = "/Canvas/Next";
constexpr const char* kStepPrice = "/Canvas/Price";
constexpr const char* kStepBuy = "/Canvas/Buy";
constexpr const char* kStepDrive = "/Canvas/Drive";
constexpr const char* kForkLock = "/Canvas/Lock";
}  // namespace

class PurchaseScreensTest : public FrontendTest {
protected:
    // A negative amount leaves the cash key absent, as on a new installation, which is not the
    // same as a stored 0. The cash is written before the launch so that the screen finds it when
    // it starts.
    void open(const std::string& screen, int cash = -1) {
        if (cash >= 0) progress().setInt(kUserCash, cash);
        launch(screen);
        frames(1);
    }
    /// The numbers of the stepper's visible models.
    std::string visibleModels() {
        // Lists all visible models in one string, so a model left on after a step shows up as a
        // second digit.
        std::string on;
        for (int i = 1; i <= 7; ++i)
            if (shown("/Canvas/Showroom/Vehicle " + std::to_string(i))) on += std::to_string(i);
        return on;
    }
    // The number counts from 1, as in the status keys and the names of the models.
    int currentBus() {
        return UiSystem::nodeAt(scene(), "/Bus Selection")->getComponent<BusSelectionScriptNew>()->currentBus;
    }
};

TEST_F(PurchaseScreensTest, StepperWrapsAndShowsOneModelWithItsStatus) {
    progress().setInt(busStatusKey(7), 1);
    open("BusSelectionNew");
    // The leading space belongs to the expected text for an absent amount; stored amounts such as
    // 500 are shown without it.
    EXPECT_EQ(text("/Canvas/Cash/Amount"), " 0");
    EXPECT_EQ(visibleModels(), "1");
    // From vehicle 1 the previous one is 7, and a second press leads to 6, which is not owned and
    // so shows the price, the lock and the buy button.
    ASSERT_EQ(click(kStepPrevious), "");
    EXPECT_EQ(currentBus(), 7);
    EXPECT_EQ(visibleModels(), "7");
    EXPECT_FALSE(shown(kStepBuy)) << "vehicle 7 is owned";
    EXPECT_EQ(text(kStepPrice), "");
    ASSERT_EQ(click(kStepPrevious), "");
    EXPECT_EQ(visibleModels(), "6");
    EXPECT_TRUE(shown(kStepBuy));
    EXPECT_TRUE(shown("/Canvas/Lock Picture"));
    EXPECT_EQ(text(kStepPrice), "Xp 10000");
    // Two steps from vehicle 6 pass 7 and wrap to 1.
    ASSERT_EQ(click(kStepNext), "");
    ASSERT_EQ(click(kStepNext), "");
    EXPECT_EQ(currentBus(), 1) << "next from vehicle 7 wraps to vehicle 1";
    EXPECT_EQ(visibleModels(), "1");
    EXPECT_FALSE(shown(kStepBuy));
    EXPECT_EQ(text(kStepPrice), "");
}

TEST_F(PurchaseScreensTest, StepperPriceLabelAndPurchase) {
    open("BusSelectionNew", 3000);
    // Entry 0 is the price of vehicle 2, as vehicle 1 is not for sale. It is changed after the
    // screen has opened, so the label must read it at the step and not keep an earlier copy.
    UiSystem::nodeAt(scene(), "/Bus Selection")->getComponent<BusSelectionScriptNew>()->busPrices[0] = 2500;
    ASSERT_EQ(click(kStepNext), "");
    EXPECT_EQ(text(kStepPrice), "Xp 2500");
    // Selecting a locked vehicle opens its purchase instead of driving off.
    ASSERT_EQ(click(kStepDrive), "");
    frames(1);
    EXPECT_EQ(sceneName(), "BusSelectionNew");
    EXPECT_TRUE(shown("/Canvas/Buy Dialog"));
    EXPECT_FALSE(shown(kStepNext)) << "the stepping buttons hide while the dialog is open";
    ASSERT_EQ(click("/Canvas/Buy Dialog/Panel/Yes"), "");
    // 3000 less the price of 2500 leaves 500, and the cash label has to follow at once without a
    // reload.
    EXPECT_EQ(stored(kUserCash), 500);
    EXPECT_EQ(stored(busStatusKey(2)), 1);
    EXPECT_EQ(text("/Canvas/Cash/Amount"), "500");
    EXPECT_TRUE(shown(kStepNext));
    // Not enough for the next one.
    ASSERT_EQ(click(kStepNext), "");
    // The 500 left do not cover vehicle 3, so the buy button leads to the other dialog, and the
    // cash must be untouched once it is closed.
    ASSERT_EQ(click(kStepBuy), "");
    EXPECT_TRUE(shown("/Canvas/Not Enough Cash Dialog"));
    ASSERT_EQ(click("/Canvas/Not Enough Cash Dialog/Panel/OK"), "");
    EXPECT_TRUE(shown(kStepBuy));
    EXPECT_TRUE(shown(kStepNext));
    EXPECT_EQ(stored(kUserCash), 500);
}

TEST_F(PurchaseScreensTest, StepperSendsAnOwnedVehicleToFreeDriving) {
    open("BusSelectionNew");
    // The reward is paid on the click itself, on a screen that has only just opened; the fork
    // screen pays nothing at that same point.
    ASSERT_EQ(click("/Canvas/Watch Video"), "");
    EXPECT_EQ(stored(kUserCash), 500);
    ASSERT_EQ(click(kStepDrive), "");
    frames(1);
    // No play mode is stored at this point, and an absent one means free driving.
    EXPECT_EQ(sceneName(), "FreeMode");
    EXPECT_EQ(stored(kSelectedBus), 1);
    // With the play-mode flag set it drives into the current level, but only an unlocked one.
    progress().setInt(kModeSelection, 1);
    // Level 3 with three levels open is the last one allowed; the 4 stored further down is the
    // first one refused.
    progress().setInt(kCurrentLevel, 3);
    progress().setInt(kTotalLevels, 3);
    restart("BusSelectionNew");
    frames(1);
    ASSERT_EQ(click(kStepDrive), "");
    frames(1);
    EXPECT_EQ(sceneName(), "Level3");
    progress().setInt(kCurrentLevel, 4);
    restart("BusSelectionNew");
    frames(1);
    ASSERT_EQ(click(kStepDrive), "");
    frames(1);
    EXPECT_EQ(sceneName(), "BusSelectionNew") << "level 4 is locked";
}

TEST_F(PurchaseScreensTest, ForkSellsTheSecondVehicleForExactlyItsPrice) {
    // The cash equals the price, so a comparison that asked for more than the price would refuse
    // the sale; afterwards exactly 0 is left.
    open("TestBusSelection", 10000);
    EXPECT_EQ(click("/Canvas/Fork 2"), "/Canvas/Fork 2 is covered by /Canvas/Lock");
    ASSERT_EQ(click(kForkLock), "");
    ASSERT_TRUE(shown("/Canvas/Buy Dialog"));
    ASSERT_EQ(click("/Canvas/Buy Dialog/Panel/Yes"), "");
    EXPECT_EQ(stored(kUserCash), 0);
    EXPECT_EQ(stored(busStatusKey(2)), 1);
    EXPECT_FALSE(shown(kForkLock));
    ASSERT_EQ(click("/Canvas/Fork 2"), "");
    frames(1);
    EXPECT_EQ(sceneName(), "demo_level");
    EXPECT_EQ(stored(kSelectedBus), 2);

    // Owned in the garage, which opens on it as the chosen vehicle, and on the stepper too.
    restart("BusSelection");
    frames(1);
    // The garage opens on vehicle 2 because the drive just before stored it as the selected one.
    EXPECT_EQ(text("/Canvas/Vehicle Name"), "Cargo Truck");
    EXPECT_TRUE(shown("/Canvas/Play"));
    EXPECT_FALSE(shown("/Canvas/Unlock"));
    restart("BusSelectionNew");
    frames(1);
    // The stepper opens on vehicle 1 even though 2 is selected, so a single step reaches the
    // vehicle just bought.
    ASSERT_EQ(click(kStepNext), "");
    EXPECT_FALSE(shown(kStepBuy));
    restart("TestBusSelection");
    frames(1);
    EXPECT_FALSE(shown(kForkLock));
}

TEST_F(PurchaseScreensTest, LockedForkVehicleCannotBeChosen) {
    open("TestBusSelection", 2000);
    SceneNode* handler = UiSystem::nodeAt(scene(), "/Fork Handler");
    // Sent straight to the handler, past the lock that covers the button.
    handler->sendMessage("fork2Clicked");
    frames(1);
    EXPECT_EQ(sceneName(), "TestBusSelection") << "the lock is shown";
    ASSERT_EQ(click(kForkLock), "");
    ASSERT_TRUE(shown("/Canvas/Not Enough Cash Dialog"));
    ASSERT_FALSE(shown(kForkLock)) << "the lock hides while the dialog is open";
    // The same message again, now with the lock hidden behind the dialog. A handler that went by
    // the lock's visibility would let the vehicle through here; ownership has to decide.
    handler->sendMessage("fork2Clicked");
    frames(1);
    EXPECT_EQ(sceneName(), "TestBusSelection") << "not owned, whatever the lock shows";
    ASSERT_EQ(click("/Canvas/Not Enough Cash Dialog/Panel/OK"), "");
    EXPECT_TRUE(shown(kForkLock));
    EXPECT_EQ(stored(kUserCash), 2000);
    ASSERT_EQ(click("/Canvas/Fork 1"), "");
    frames(1);
    EXPECT_EQ(sceneName(), "demo_level");
    EXPECT_EQ(stored(kSelectedBus), 1);
}

TEST_F(PurchaseScreensTest, ForkVideoPaysOnlyWhenAnAdvertIsReady) {
    open("TestBusSelection");
    ASSERT_EQ(click("/Canvas/Watch Video"), "");
    // The key itself must be absent: an unpaid click may not even store a 0.
    EXPECT_FALSE(progress().hasKey(kUserCash)) << "nothing is ready yet";
    ads.initialize("fork");  // the menu initialised the service on the way here
    // Gives the video time to load, since the click pays only for an advert that can be shown.
    seconds(1);
    ASSERT_EQ(click("/Canvas/Watch Video"), "");
    EXPECT_EQ(stored(kUserCash), 500);
    EXPECT_EQ(text("/Canvas/Cash/Amount"), "500");
    // One advert for one payment: the first click, which came too early, must not have shown any.
    EXPECT_EQ(ads.shown(AdKind::Video), 1);
}
