// The garage on its shipped scene: the endless strip, arrows, purchases, video cash and play.
#include <csignal>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "FrontendFixture.h"
#include "frontend/HorizontalScrollSnapTest.h"
#include "frontend/ProgressKeys.h"
#include "frontend/VehicleStatTable.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"

namespace {
// Plays the garage scene from outside: tests seed the store, open the scene, click or drag through
// hit testing, run frames, then compare the screen with what was stored. Progress needed at
// opening must be written before open(), because that call launches the game on the same store.
// Scene changes and the strip's glide take frames, so checks on them follow frames() or seconds().
// Strip indices run from 0 to 7, while stored vehicle numbers, status keys and showroom names run
// from 1 to 8: index 3 is vehicle 4. Some tests call the garage's handlers directly, to check its
// own rules where the pointer cannot reach.
constexpr const char* kName = "/Canvas/Vehicle Name";
constexpr const char* kCash = "/Canvas/Top Bar/Cash/Amount";
constexpr const char* kPrice = "/Canvas/Price/Amount";
constexpr const char* kPlay = "/Canvas/Play";
constexpr const char* kUnlock = "/Canvas/Unlock";
constexpr const char* kNext = "/Canvas/Next";
constexpr const char* kPrevious = "/Canvas/Previous";
// Unlock leads to this dialog when the cash covers the price and to kShortDialog when it does not.
constexpr const char* kBuyDialog = "/Canvas/Buy Dialog";
constexpr const char* kShortDialog = "/Canvas/Not Enough Cash Dialog";
constexpr const char* kBuyYes = "/Canvas/Buy Dialog/Panel/Yes";
}  // namespace

// Adds garage shortcuts to the front-end fixture. They look nodes up afresh on each call, so they
// work after a restart but only while the garage scene is loaded.
class GarageTest : public FrontendTest {
protected:
    // The default of -1 leaves the cash key untouched, as on a new installation, whereas 0 would
    // write a real zero. The cash goes in before launch so that the garage opens with it.
    void open(int cash = -1) {
        if (cash >= 0) progress().setInt(kUserCash, cash);
        launch("BusSelection");
        frames(1);
    }
    // Dereferences the lookup without a check, so calling it after Play or Menu has changed the
    // scene would crash. Do not keep the reference across a launch.
    HorizontalScrollSnapTest& garage() {
        return *UiSystem::nodeAt(scene(), "/Garage")->getComponent<HorizontalScrollSnapTest>();
    }
    /// Steps with the next arrow to the vehicle at `index` and lets the strip settle.
    void stepTo(int index) {
        while (garage().minbuttonNum != index) ASSERT_EQ(click(kNext), "");
        // The loop above runs no frames, so it relies on each click updating minbuttonNum at once,
        // and it ends only for an index from 0 to 7. The 120 frames here are for the strip to
        // catch up.
        seconds(2);
    }
    /// Canvas units from the view's centre to the centre of button `i` (centre minus button).
    float offsetOf(int i) {
        float centre = UiSystem::nodeAt(scene(), "/Canvas/Strip View/Center")->getComponent<UiRect>()->canvasPosition().x;
        // Positive when the button lies left of the centre: with the centre at 0, a button at 300
        // gives -300. Callers take the absolute value for a distance.
        return centre - garage().btn[static_cast<size_t>(i)]->node().getComponent<UiRect>()->canvasPosition().x;
    }
};

TEST_F(GarageTest, NewInstallationShowsTheFirstVehiclePlayable) {
    open();
    // Zero cash is shown with a leading space; other amounts have none.
    EXPECT_EQ(text(kCash), " 0");
    EXPECT_EQ(text(kName), "4X4 Jeep");
    EXPECT_EQ(text("/Canvas/Top Bar/Levels Completed/Count"), "0");
    EXPECT_TRUE(shown(kPlay));
    EXPECT_TRUE(shown("/Canvas/Owned"));
    EXPECT_FALSE(shown(kUnlock));
    EXPECT_TRUE(shown("/Canvas/Showroom/Vehicle 1"));
    // The fixture's adverts take 0.5 s to load and only one frame has run. The 60 frames that
    // follow are more than enough.
    EXPECT_FALSE(shown("/Canvas/Watch Video")) << "no advert has loaded yet";
    seconds(1);
    EXPECT_TRUE(shown("/Canvas/Watch Video"));
    EXPECT_TRUE(shown("/Canvas/Top Bar/Watch Video"));
    EXPECT_FALSE(ads.bannerVisible()) << "no banner in the garage";

    ASSERT_EQ(click(kPlay), "");
    // Checked before the next frame, since that frame replaces the scene and the loading picture
    // with it.
    EXPECT_TRUE(UiSystem::nodeAt(scene(), "/Canvas/Loading")->getComponent<ImageWidget>()->enabled());
    frames(1);
    EXPECT_EQ(sceneName(), "LevelSelection");
    EXPECT_EQ(stored(kSelectedBus), 1);
}

TEST_F(GarageTest, ArrowsWrapAroundTheEightVehicles) {
    open();
    // From index 0 the previous arrow must land on index 7, vehicle 8, and the next arrow must
    // come back from 7 to 0.
    ASSERT_EQ(click(kPrevious), "");
    frames(1);
    EXPECT_EQ(text(kName), "Offroad Jeep");
    EXPECT_TRUE(shown(kUnlock));
    EXPECT_FALSE(shown(kPlay));
    EXPECT_EQ(text(kPrice), "20000");
    EXPECT_TRUE(shown("/Canvas/Showroom/Vehicle 8"));
    EXPECT_FALSE(shown("/Canvas/Showroom/Vehicle 1"));
    ASSERT_EQ(click(kNext), "");
    frames(1);
    EXPECT_EQ(text(kName), "4X4 Jeep");
    EXPECT_TRUE(shown(kPlay));
    EXPECT_EQ(text(kPrice), "");
    // The strip glides to the current vehicle.
    stepTo(2);
    EXPECT_EQ(text(kName), "Six Wheeler");
    // Under one canvas unit counts as centred, which leaves room for a glide that only approaches
    // its target.
    EXPECT_LT(std::fabs(offsetOf(2)), 1.0f);
}

TEST_F(GarageTest, DraggingFarKeepsProducingButtons) {
    open();
    // Buttons are 300 units apart, so eight of them make a ring of 2400. Four drags of 1500 go
    // 6000 units, two and a half times round.
    float spacing = static_cast<float>(garage().buttondistance);
    ASSERT_EQ(spacing, 300.0f);
    for (int drag = 0; drag < 4; ++drag) {
        ASSERT_EQ(ui.dragNode(scene(), "/Canvas/Strip View", {-1500, 0}), "") << "drag " << drag;
        while (ui.scriptedDragActive()) {
            frames(1);
            // Every button stays within reach, and one is always near the centre.
            float nearest = 1e9f;
            for (int i = 0; i < 8; ++i) {
                // Half the ring is 4 * 300 = 1200, and one more spacing allows for a button that
                // is about to be moved to the other end. The limit is 1500.
                EXPECT_LE(std::fabs(offsetOf(i)), 1200.0f + spacing) << "button " << i;
                nearest = std::min(nearest, std::fabs(offsetOf(i)));
            }
            // With a button every 300 units, no point is more than 150 from one. The extra unit
            // absorbs rounding.
            EXPECT_LE(nearest, spacing / 2 + 1) << "drag " << drag;
        }
    }
    seconds(2);
    int current = garage().minbuttonNum;
    EXPECT_LT(std::fabs(offsetOf(current)), 1.0f) << "settles on the nearest vehicle";
    // In strip order, so that `current` indexes it directly; the showroom node below needs current
    // + 1.
    const char* names[] = {"4X4 Jeep", "Cargo Truck", "Six Wheeler", "Raid Truck", "4x4 S.U.V", "Army Truck", "Army 6x6", "Offroad Jeep"};
    EXPECT_EQ(text(kName), names[current]);
    EXPECT_TRUE(shown("/Canvas/Showroom/Vehicle " + std::to_string(current + 1)));
}

TEST_F(GarageTest, CashBelowThePriceOpensTheNotEnoughCashDialog) {
    open(3000);
    stepTo(3);  // "Raid Truck", 5000
    ASSERT_EQ(text(kPrice), "5000");
    ASSERT_EQ(click(kUnlock), "");
    EXPECT_TRUE(shown(kShortDialog));
    EXPECT_FALSE(shown(kBuyDialog));
    // The unlock button is hidden while the dialog is up and returns with OK.
    EXPECT_FALSE(shown(kUnlock));
    ASSERT_EQ(click("/Canvas/Not Enough Cash Dialog/Panel/OK"), "");
    EXPECT_TRUE(shown(kUnlock));
    EXPECT_EQ(stored(kUserCash), 3000);
    // Index 3 on the strip is vehicle 4 in the store.
    EXPECT_EQ(stored(busStatusKey(4)), 0);
}

TEST_F(GarageTest, PurchaseLeavesTheChangeAndOwnsTheVehicle) {
    open(6000);
    stepTo(3);
    ASSERT_EQ(click(kUnlock), "");
    ASSERT_TRUE(shown(kBuyDialog));
    ASSERT_EQ(click(kBuyYes), "");
    EXPECT_FALSE(shown(kBuyDialog));
    // 6000 - 5000 leaves 1000, read from the store here and from the screen below.
    EXPECT_EQ(stored(kUserCash), 1000);
    EXPECT_EQ(stored(busStatusKey(4)), 1);
    EXPECT_EQ(text(kCash), "1000");
    EXPECT_EQ(text(kPrice), "");
    EXPECT_TRUE(shown(kPlay));
    EXPECT_FALSE(shown("/Canvas/Lock Picture")) << "the padlock goes with the purchase";
    ASSERT_EQ(click(kPlay), "");
    frames(1);
    EXPECT_EQ(sceneName(), "LevelSelection");
    EXPECT_EQ(stored(kSelectedBus), 4);
}

TEST_F(GarageTest, OpensOnTheSelectedVehicleWhenItIsOwned) {
    // Rows: the stored choice, whether vehicle 4 is owned, and the vehicle the garage opens on.
    struct Case {
        // Vehicle number as stored, from 1; the name and offset lookups below subtract 1.
        int selected;
        bool ownsFour;
        int opensOn;
    } cases[] = {
        {4, true, 4},   // the player's own choice
        {4, false, 1},  // not owned: the first vehicle
        {8, false, 1},
        {9, true, 1},   // no such vehicle
        {1, true, 1},
    };
    const char* names[] = {"4X4 Jeep", "Cargo Truck", "Six Wheeler", "Raid Truck", "4x4 S.U.V", "Army Truck", "Army 6x6", "Offroad Jeep"};
    for (const Case& c : cases) {
        // Each row ends by pressing Play, which stores a selection. An empty data folder keeps
        // that out of the next row.
        newInstallation();
        progress().setInt(kSelectedBus, c.selected);
        progress().setInt(busStatusKey(4), c.ownsFour ? 1 : 0);
        open();
        EXPECT_EQ(text(kName), names[c.opensOn - 1]) << c.selected;
        // open() has run a single frame, so a strip that glided to the vehicle from elsewhere
        // would still be on its way and fail here.
        EXPECT_LT(std::fabs(offsetOf(c.opensOn - 1)), 1.0f) << "at rest on it at once";
        EXPECT_TRUE(shown("/Canvas/Showroom/Vehicle " + std::to_string(c.opensOn))) << c.selected;
        EXPECT_TRUE(shown(kPlay)) << c.selected;
        ASSERT_EQ(click(kPlay), "");
        frames(1);
        // For the rows that fall back, this also shows the stored choice being replaced: 4, 8 or 9
        // becomes 1.
        EXPECT_EQ(stored(kSelectedBus), c.opensOn) << "Play keeps the vehicle shown";
    }
}

TEST_F(GarageTest, LevelsCompletedCountsTheUnlockedLevels) {
    // Rows: stored "totalLevels" (0: absent) and "CurrentLevel", and the count shown.
    struct Case {
        // The count follows totalLevels alone, as totalLevels - 1 and not below zero: 6 gives 5
        // whatever currentLevel holds.
        int totalLevels, currentLevel;
        const char* shows;
    } cases[] = {
        {0, 0, "0"},    // a new installation
        {2, 1, "1"},    // level 1 finished, then the player went home
        {2, 5, "1"},    // a locked level chosen elsewhere counts for nothing
        {6, 3, "5"},    // replaying an earlier level
        {11, 11, "10"}, // after the last level's next button
    };
    for (const Case& c : cases) {
        newInstallation();
        // A zero in the table means the key is not written at all, so the garage must cope with
        // its absence.
        if (c.totalLevels) progress().setInt(kTotalLevels, c.totalLevels);
        if (c.currentLevel) progress().setInt(kCurrentLevel, c.currentLevel);
        open();
        EXPECT_EQ(text("/Canvas/Top Bar/Levels Completed/Count"), c.shows) << c.totalLevels << " " << c.currentLevel;
    }
}

TEST_F(GarageTest, PurchaseSurvivesTheGameBeingKilledStraightAfter) {
    // The block runs in a child process. SIGKILL cannot be caught, so no destructor or closing
    // flush runs there, and the purchase must have reached the disk by the time the click returns.
    // If either click fails, the child exits with 1 and the expectation fails.
    EXPECT_EXIT(
        {
            open(6000);
            stepTo(3);
            if (click(kUnlock).empty() && click(kBuyYes).empty()) std::raise(SIGKILL);
            std::exit(1);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // The parent opens the store here for the first time, after the child is dead, and so reads
    // only what the child left in the shared data folder.
    EXPECT_EQ(stored(kUserCash), 1000);
    EXPECT_EQ(stored(busStatusKey(4)), 1);
}

TEST_F(GarageTest, PurchaseDialogBuysTheVehicleItWasOpenedForAndHoldsTheStrip) {
    open(6000);
    stepTo(3);
    ASSERT_EQ(click(kUnlock), "");
    // While the dialog is up nothing moves the strip to another vehicle.
    EXPECT_EQ(click(kNext), "/Canvas/Next is covered by /Canvas/Buy Dialog/Backdrop");
    EXPECT_EQ(ui.dragNode(scene(), "/Canvas/Strip View", {-600, 0}),
              "/Canvas/Strip View is covered by /Canvas/Buy Dialog/Backdrop");
    // The backdrop stops only the pointer. These direct calls check that the garage itself holds
    // the strip while the dialog is open.
    garage().RightButtonDown();  // reached without the pointer
    garage().startDrag();
    // Half a second, time for any movement that had been started to show in the name.
    frames(30);
    EXPECT_EQ(text(kName), "Raid Truck");
    ASSERT_EQ(click(kBuyYes), "");
    EXPECT_EQ(stored(busStatusKey(4)), 1);
    // Vehicle 5 is the one the next arrow would have reached, so a purchase that followed a moved
    // strip would turn up here.
    EXPECT_EQ(stored(busStatusKey(5)), 0);
    EXPECT_EQ(stored(kUserCash), 1000);
}

TEST_F(GarageTest, ConfirmationChecksTheCashAgain) {
    open(6000);
    stepTo(3);
    ASSERT_EQ(click(kUnlock), "");
    // Written behind the garage's back, below the price of 5000, after the dialog was opened on
    // 6000. Confirming must read the cash again.
    progress().setInt(kUserCash, 4000);  // spent elsewhere while the dialog was open
    ASSERT_EQ(click(kBuyYes), "");
    EXPECT_EQ(stored(kUserCash), 4000);
    EXPECT_EQ(stored(busStatusKey(4)), 0);
    EXPECT_TRUE(shown(kShortDialog));
    // Vehicle 1 has no price and is never for sale, however the handler is reached.
    ASSERT_EQ(click("/Canvas/Not Enough Cash Dialog/Panel/OK"), "");
    while (garage().minbuttonNum != 0) ASSERT_EQ(click(kNext), "");
    // Called directly because the unlock button is hidden on an owned vehicle and offers nothing
    // to click.
    garage().UnlockedButtonClicked();
    EXPECT_FALSE(shown(kBuyDialog));
    EXPECT_FALSE(shown(kShortDialog));
}

TEST_F(GarageTest, PlayOnALockedVehicleDoesNothing) {
    open();
    stepTo(1);
    EXPECT_FALSE(shown(kPlay));
    // The play button is hidden here, so only a direct call reaches the handler, which must check
    // ownership for itself.
    garage().playButtonClicked();
    frames(1);
    EXPECT_EQ(sceneName(), "BusSelection");
    // Asks for the key itself, because stored() gives 0 for an absent key as well as for a stored
    // zero.
    EXPECT_FALSE(progress().hasKey(kSelectedBus));
}

TEST_F(GarageTest, OnlyAFinishedVideoPays) {
    // Rows: how the player treats the video, and the cash afterwards.
    struct Case {
        AdViewer viewer;
        int cash;
    } cases[] = {{AdViewer::Watch, 500}, {AdViewer::Skip, 0}, {AdViewer::Fail, 0}};
    for (const Case& c : cases) {
        // A restart keeps the data folder, so the 500 earned in the first row would carry over
        // without the reset below. That reset comes after launch, so the cash text must follow the
        // store and not the value it opened with.
        restart("BusSelection");
        progress().setInt(kUserCash, 0);
        LocalAdSettings settings = ads.settings();
        settings.viewer = c.viewer;
        ads.setSettings(settings);
        // Gives the advert its 0.5 s to load; until then the video button is not shown.
        seconds(1);
        ASSERT_EQ(click("/Canvas/Watch Video"), "");
        // Runs one second past the video's length, so a reward paid at its end has arrived.
        seconds(settings.videoSeconds + 1);
        EXPECT_EQ(stored(kUserCash), c.cash) << static_cast<int>(c.viewer);
        EXPECT_EQ(text(kCash), c.cash ? std::to_string(c.cash) : " 0") << static_cast<int>(c.viewer);
    }
}

TEST_F(GarageTest, MenuLeadsBackToTheMainMenu) {
    open();
    ASSERT_EQ(click("/Canvas/Menu"), "");
    frames(1);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(GarageTest, StoreLinksOpenTheConfiguredAddresses) {
    open();
    ASSERT_EQ(click("/Canvas/Top Bar/Like"), "");
    ASSERT_EQ(click("/Canvas/Top Bar/More Apps"), "");
    // The fixture's urlOpener only collects addresses in `opened`, so no browser is involved and
    // the order of clicks can be checked.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.com/apps/offroad-hill-drive",
                                                "https://store.example.com/search?q=offroad+hill+studio"}));
    ASSERT_EQ(click("/Canvas/Quit"), "");
    ASSERT_EQ(click("/Canvas/Exit Dialog/Panel/Yes"), "");
    // Confirming the exit only raises a request on the runtime, so the test process keeps running.
    EXPECT_TRUE(runtime->quitRequested());
}

namespace {
constexpr const char* kStats = "/Canvas/Stats";
// Node names under kStats, in the order of the VehicleStat values: the loop below casts the
// position to that enum and also uses it to index kLabels.
constexpr const char* kStatRows[] = {"Top Speed", "Acceleration", "Climb", "Braking", "Stability"};
}  // namespace

TEST_F(GarageTest, StatBarsShowTheCurrentVehiclesMeasuredFiguresAgainstTheBestOfTheGarage) {
    open();
    // The table is part of the loaded scene, so the reference holds only as long as the garage
    // stays open.
    const VehicleStatTable& table = *UiSystem::nodeAt(scene(), "/Vehicle Stats")->getComponent<VehicleStatTable>();
    ASSERT_TRUE(table.usable());
    // The fastest vehicle fills its top-speed bar; the others in proportion to their speed.
    size_t fastest = 0;
    // The strict comparison keeps the first vehicle when two tie; either would give the same
    // ratio.
    for (size_t i = 1; i < table.vehicles.size(); ++i)
        if (table.vehicles[i].topSpeedKmh > table.vehicles[fastest].topSpeedKmh) fastest = i;
    for (int index : {0, 1, 7}) {
        stepTo(index);
        const VehicleStatRow& row = table.vehicles[static_cast<size_t>(index)];
        EXPECT_EQ(row.name, text(kName));
        // Fetches the bar's filled share, from 0 for empty to 1 for full, as it stands after the
        // latest step.
        auto fill = [&](const char* stat) {
            return UiSystem::nodeAt(scene(), std::string(kStats) + "/" + stat + "/Bar/Fill")->getComponent<ImageWidget>()->fillAmount();
        };
        // Worked out from the raw speeds, so one bar is checked independently of share(), on which
        // the loop below relies.
        EXPECT_NEAR(fill("Top Speed"), row.topSpeedKmh / table.vehicles[fastest].topSpeedKmh, 0.01f) << row.name;
        for (size_t s = 0; s < kVehicleStatCount; ++s) {
            EXPECT_NEAR(fill(kStatRows[s]), table.share(static_cast<size_t>(index), static_cast<VehicleStat>(s)), 0.01f) << row.name;
            EXPECT_GT(fill(kStatRows[s]), 0.2f) << row.name << ": every bar reads as a bar";
            EXPECT_EQ(text(std::string(kStats) + "/" + kStatRows[s] + "/Label"), VehicleStatTable::kLabels[s]);
        }
        char speed[16];
        // Rounded to whole km/h, as on the screen. The 16 bytes hold up to ten digits besides "
        // km/h" and the terminator.
        std::snprintf(speed, sizeof speed, "%.0f km/h", row.topSpeedKmh);
        EXPECT_EQ(text(std::string(kStats) + "/Top Speed/Value"), speed);
    }
    // Times and distances: the shortest is the best.
    stepTo(static_cast<int>(fastest));
    float quickest = table.vehicles[0].zeroTo50S;
    for (const VehicleStatRow& r : table.vehicles) quickest = std::min(quickest, r.zeroTo50S);
    // For times the ratio is turned over, best divided by own: a quickest time of 4 s against 5 s
    // would give 0.8.
    EXPECT_NEAR(table.share(fastest, VehicleStat::Acceleration), quickest / table.vehicles[fastest].zeroTo50S, 1e-4f);
}

TEST_F(GarageTest, ABrokenStatTableIsToldInOneLineAndTheGarageCarriesOnWithoutBars) {
    // One row where the garage has eight.
    std::ofstream(assets.path() / "prefabs" / "VehicleStats.json") << R"({"name": "Vehicle Stats", "components": [
        {"type": "VehicleStatTable", "vehicles": [{"name": "A", "topSpeedKmh": 100, "zeroTo50S": 3,
         "climbDeg": 30, "stop50M": 13, "tiltG": 1}]}]})";
    // Must exist before open(), since the table is checked while the garage starts. The row file
    // also has to be replaced before then, in this test's own assets folder.
    const LogCapture log;
    open();
    std::vector<std::string> errors = log.at(LogLevel::Error);
    // An assertion rather than an expectation, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/Vehicle Stats: VehicleStatTable/vehicles: expected 8 rows in garage order (got 1) (the garage shows no stats)");
    EXPECT_FALSE(shown(kStats));
    EXPECT_TRUE(shown(kPlay));
    // One step along the strip shows that the arrows and the name still work without the table.
    ASSERT_EQ(click(kNext), "");
    frames(2);
    EXPECT_EQ(text(kName), "Cargo Truck");
}
