// The desktop game in a real window on a private X display: what the player sees and how
// keys, clicks and touch reach the game.
#include "DesktopFixture.h"

#include <fstream>
#include <functional>

#include "TestDriver.h"
#include "desktop/AdOverlay.h"
#include "support/CountingAllocator.h"
#include "platform/Input.h"
#include "platform/PhysicsBody.h"
#include "platform/UiButton.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"

namespace {

/// The screenshot rows a UI node covers.
Region regionOf(const SceneNode& node, const Screenshot& shot) {
    UiBox b = node.getComponent<UiRect>()->screenRect();
    auto clampX = [&](float v) { return std::clamp(static_cast<int>(v), 0, shot.width); };
    auto clampY = [&](float v) { return std::clamp(static_cast<int>(v), 0, shot.height); };
    return {clampX(b.min.x), clampY(shot.height - b.max.y), clampX(b.max.x), clampY(shot.height - b.min.y)};
}

template <class Pred> double shareWhere(const Screenshot& s, Region r, Pred pred) {
    int hits = 0, n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n) hits += pred(&s.rgb[static_cast<size_t>((y * s.width + x) * 3)]);
    return n ? static_cast<double>(hits) / n : 0;
}

double meanDifference(const Screenshot& a, const Screenshot& b, Region r) {
    double sum = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n)
            for (int c = 0; c < 3; ++c) {
                size_t i = static_cast<size_t>((y * a.width + x) * 3 + c);
                sum += std::abs(a.rgb[i] - b.rgb[i]);
            }
    return sum / (n * 3);
}

/// Every shown label's text is drawn in its colour inside its rectangle: some pixels of the
/// colour (the glyphs), but not the whole box.
void expectLabelsDrawn(Scene& scene, const Screenshot& shot, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        SceneNode* node = UiSystem::nodeAt(scene, path);
        ASSERT_TRUE(node) << path;
        const TextLabel* label = node->getComponent<TextLabel>();
        double share = shareNear(shot, regionOf(*node, shot), label->color);
        EXPECT_GT(share, 0.02) << path << " \"" << label->text << "\"";
        EXPECT_LT(share, 0.8) << path;
    }
}

bool reddish(const uint8_t* p) { return p[0] > 110 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }

}  // namespace

TEST_F(DesktopTest, MainMenuShowsItsPicturesAndTexts) {
    start("MainMenu");
    frames(5);
    Screenshot shot = shoot();
    keep(shot, "main_menu");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(luminanceSpread(shot, {0, 0, shot.width, shot.height}), 15.0);  // not one flat colour
    expectLabelsDrawn(scene(), shot, {"/Canvas/Title", "/Canvas/Cash", "/Canvas/Play/Label"});
    // The coin icon is painted gold where its widget sits.
    Region coin = regionOf(*UiSystem::nodeAt(scene(), "/Canvas/Coin"), shot);
    EXPECT_GT(shareWhere(shot, coin, [](const uint8_t* p) { return p[0] > 180 && p[1] > 120 && p[2] < 90; }), 0.3);
}

TEST_F(DesktopTest, DrivingByKeysMovesTheVehicleOnScreen) {
    registerTestDrivers();
    start("Drive");
    frames(10);
    SceneNode& car = *scene().find("Car");
    Screenshot before = shoot();
    Vec3 from = car.position();

    key(SDL_SCANCODE_UP, true);
    runFor(2.5);
    Screenshot after = shoot();
    keep(before, "drive_before");
    keep(after, "drive_after");

    EXPECT_GT(distance(car.position(), from), 8.0f);  // 12 m/s for most of 2.5 s
    EXPECT_EQ(scene().find("Canvas")->findChild("HUD/Speed")->getComponent<TextLabel>()->text, "43 km/h");
    expectLabelsDrawn(scene(), after, {"/Canvas/HUD/Speed", "/Canvas/HUD/Timer"});
    Region world{0, 120, after.width, 560};  // between the HUD's top and bottom rows
    EXPECT_GT(luminanceSpread(after, world), 10.0);
    EXPECT_GT(meanDifference(before, after, world), 3.0);  // the world went by
    // The chase camera keeps the red car in the middle of both pictures.
    Region middle{540, 330, 740, 560};
    EXPECT_GT(shareWhere(before, middle, reddish), 0.05);
    EXPECT_GT(shareWhere(after, middle, reddish), 0.05);

    // Steering left turns the car toward −x (yaw runs clockwise seen from above).
    float headingBefore = car.eulerAngles().y;
    key(SDL_SCANCODE_A, true);
    runFor(0.8);
    key(SDL_SCANCODE_A, false);
    key(SDL_SCANCODE_UP, false);
    frames(2);
    EXPECT_LT(deltaAngle(headingBefore, car.eulerAngles().y), -5.0f);
}

TEST_F(DesktopTest, TouchModeWorksTheOnScreenControlsAndEmulatesTilt) {
    DesktopOptions touch;
    touch.touch = true;
    registerTestDrivers();
    start("Drive", touch);
    frames(3);
    InputState& input = game->runtime().input();
    EXPECT_TRUE(input.isPhoneBuild());

    SceneNode& horn = *UiSystem::nodeAt(scene(), "/Canvas/HUD/Horn");
    click(horn.getComponent<UiRect>()->screenRect().center());
    EXPECT_EQ(scene().find("Car")->getComponent<TestDriver>()->honks, 1);

    // The right button held near the right edge tilts the "phone" to the right.
    mouse({1250, 360}, SDL_BUTTON_RIGHT, true);
    frames(2);
    EXPECT_GT(input.acceleration().x, 0.8f);
    mouse({1250, 360}, SDL_BUTTON_RIGHT, false);
    frames(2);
    EXPECT_EQ(input.acceleration().x, 0.0f);
}

TEST_F(DesktopTest, DesktopKeysChangeSettingsAndTheyAreStored) {
    start("MainMenu");
    frames(2);
    EXPECT_FALSE(game->runtime().input().isPhoneBuild());  // a desktop build hides touch driving
    EXPECT_FALSE(desktop->settings().frameStats);
    key(SDL_SCANCODE_F3, true);
    key(SDL_SCANCODE_F3, false);
    frames(3);
    EXPECT_TRUE(desktop->settings().frameStats);
    SettingsLoad stored = loadDesktopSettings(home / "settings.json");
    EXPECT_TRUE(stored.warnings.empty());
    EXPECT_TRUE(stored.settings.frameStats);
    EXPECT_GT(desktop->frameStats().average().frameMs, 0.0f);
}

// The shipped first level, played as a player would: close the objective with its OK button,
// hold the throttle, and watch the vehicle go.
TEST_F(DesktopTest, TheFirstLevelIsDrivenByKeys) {
    const SceneNode* vehicle = startFirstLevel();
    ASSERT_TRUE(vehicle);
    Screenshot before = shoot();
    Vec3 from = vehicle->position();
    key(SDL_SCANCODE_UP, true);
    runFor(4.0);
    Screenshot after = shoot();
    key(SDL_SCANCODE_UP, false);
    keep(after, "level1_driving");

    EXPECT_GT(distance(vehicle->position(), from), 3.0f);
    EXPECT_NE(UiSystem::textAt(scene(), "/Canvas/HUD/Timer")->substr(0, 5), "00:00");  // the clock runs
    expectLabelsDrawn(scene(), after, {"/Canvas/HUD/Timer", "/Canvas/HUD/Level Title"});
    Region world{0, 120, after.width, 560};
    EXPECT_GT(luminanceSpread(after, world), 10.0);
    EXPECT_GT(meanDifference(before, after, world), 3.0);
}

// A house advert covers the game, counts down, and its skip button ends it as skipped; clicks
// on it never reach the game's buttons below.
TEST_F(DesktopTest, AdvertsShowOverTheGameAndTheirSkipButtonWorks) {
    registerTestDrivers();
    start("Drive");
    LocalAdService& ads = *dynamic_cast<LocalAdService*>(game->runtime().services().ads);
    LocalAdSettings quick = ads.settings();
    quick.skippableAfter = 2.0f;
    ads.setSettings(quick);
    ads.initialize("desktop-test");
    ads.makeReady();
    std::vector<AdResult> results;
    ads.show({}, [&](AdResult r) { results.push_back(r); });
    frames(3);
    ASSERT_TRUE(ads.showing());
    Screenshot shot = shoot();
    keep(shot, "advert");
    // The world behind is dimmed: the HUD's white speed text no longer shows at its place.
    EXPECT_LT(shareNear(shot, regionOf(*UiSystem::nodeAt(scene(), "/Canvas/HUD/Speed"), shot), {1, 1, 1, 1}), 0.01);

    AdOverlay::Area b = AdOverlay::buttonArea(static_cast<float>(shot.width), static_cast<float>(shot.height));
    Vec2 skip{b.x + b.width * 0.5f, static_cast<float>(shot.height) - (b.y + b.height * 0.5f)};
    ASSERT_FALSE(ads.canSkip());
    click(skip);  // too early: the button is not there yet
    EXPECT_TRUE(ads.showing());
    // The advert counts real time, at most a tenth of a second a frame however slow the frame.
    for (int i = 0; i < 200 && !ads.canSkip(); ++i) frames(1);
    ASSERT_TRUE(ads.canSkip());
    frames(1);  // the button appears
    click(skip);
    EXPECT_FALSE(ads.showing());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Skipped);
    EXPECT_EQ(scene().find("Car")->getComponent<TestDriver>()->honks, 0);
}

// The main menu shows the player's chosen vehicle as the garage's turning model, on its stage
// before the world's sky and hills, where no button covers it.
TEST_F(DesktopTest, TheShippedMainMenuIsDrawn) {
    std::filesystem::path shipped = OFFROAD_SHIPPED_ASSETS;
    start("MainMenu", {}, shipped);
    game->runtime().store().setInt("SelectedBus", 3);
    ASSERT_EQ(game->runtime().loadSceneNow("MainMenu"), "");
    frames(10);
    Screenshot shot = shoot();
    keep(shot, "main_menu_shipped");
    const SceneNode* vehicle = UiSystem::nodeAt(scene(), "/Canvas/Vehicle");
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(vehicle->getComponent<ImageWidget>()->picture, "vehicle_3");
    Region stage = regionOf(*vehicle, shot);
    EXPECT_GT(shareNear(shot, stage, {0.3f, 0.32f, 0.36f, 1}, 40), 0.05) << "the stage";
    EXPECT_GT(shareWhere(shot, {0, 0, shot.width, shot.height / 4}, [](const uint8_t* p) { return p[2] > p[0] + 40; }), 0.5)
        << "a blue sky above";
    runFor(1.0);
    EXPECT_GT(meanDifference(shot, shoot(), stage), 2.0) << "the model turns";
    UiBox shown = vehicle->getComponent<UiRect>()->canvasRect();
    std::function<void(const SceneNode&)> clear = [&](const SceneNode& n) {
        const UiRect* rect = n.getComponent<UiRect>();
        if (n.getComponent<UiButton>() && n.activeInHierarchy() && rect) {
            UiBox b = rect->canvasRect();
            EXPECT_FALSE(b.min.x < shown.max.x && shown.min.x < b.max.x && b.min.y < shown.max.y && shown.min.y < b.max.y)
                << n.path() << " covers the vehicle";
        }
        for (size_t i = 0; i < n.childCount(); ++i) clear(*n.child(i));
    };
    clear(scene().root());
    EXPECT_GT(luminanceSpread(shot, {0, 0, shot.width, shot.height}), 15.0);
    expectLabelsDrawn(scene(), shot, {"/Canvas/Title"});
    // The play button's face is drawn where the button lies (white unless the scene tints it).
    Region play = regionOf(*UiSystem::nodeAt(scene(), "/Canvas/Menu Buttons/Play"), shot);
    EXPECT_GT(shareNear(shot, play, UiSystem::nodeAt(scene(), "/Canvas/Menu Buttons/Play")->getComponent<ImageWidget>()->color), 0.5);
}

// The level cards as a player reads them: the best time, its medal and the completed mark on
// an open level, on a locked one its padlock and what unlocks it.
TEST_F(DesktopTest, TheLevelCardsShowBestTimesAndWhatUnlocksThem) {
    start("MainMenu", {}, OFFROAD_SHIPPED_ASSETS);
    game->runtime().store().setInt("totalLevels", 2);
    game->runtime().store().setInt("BestTimeLevel1Bus1", 24000);  // gold
    ASSERT_EQ(game->runtime().loadSceneNow("LevelSelection"), "");
    frames(5);
    Screenshot shot = shoot();
    keep(shot, "level_cards");
    expectLabelsDrawn(scene(), shot, {"/Canvas/Levels/Level 1/Best", "/Canvas/Levels/Level 2/Best", "/Canvas/Locks/Lock 3/Unlock"});
    EXPECT_GT(shareNear(shot, regionOf(*UiSystem::nodeAt(scene(), "/Canvas/Levels/Level 1/Completed"), shot), {0.2f, 0.7f, 0.3f, 1}), 0.3)
        << "the completed mark";
    EXPECT_GT(shareNear(shot, regionOf(*UiSystem::nodeAt(scene(), "/Canvas/Levels/Level 1/Medal"), shot), {0.95f, 0.72f, 0.1f, 1}), 0.1)
        << "the gold medal";
    EXPECT_FALSE(UiSystem::nodeAt(scene(), "/Canvas/Levels/Level 2/Completed")->activeInHierarchy());
    Region padlock = regionOf(*UiSystem::nodeAt(scene(), "/Canvas/Locks/Lock 3/Padlock"), shot);
    EXPECT_GT(shareNear(shot, padlock, {0.85f, 0.87f, 0.92f, 1}), 0.1) << "the padlock";
}

// Once a scene runs, a frame (input, 3D view, smoke, sound, adverts) takes nothing from the
// heap. Only C++ allocations are counted: the C libraries below (Mesa, SDL, OpenAL) keep their
// own. The HUD is drawn too.
TEST_F(DesktopTest, FramesAllocateNothingOnceRunning) {
    registerTestDrivers();
    start("Drive");
    key(SDL_SCANCODE_UP, true);
    frames(90);  // smoke and voices reach their steady state
    long before = allocationCount();
    frames(60);
    EXPECT_EQ(allocationCount() - before, 0);
}

// Touch mode on the shipped level: the on-screen pedal drives, and after the controls button
// picks the tilt scheme, tilting (the right mouse button held right of centre) steers.
TEST_F(DesktopTest, TheFirstLevelIsDrivenByTouch) {
    DesktopOptions touch;
    touch.touch = true;
    const SceneNode* vehicle = startFirstLevel(touch);
    ASSERT_TRUE(vehicle);
    ASSERT_TRUE(UiSystem::nodeAt(scene(), "/Canvas/Controls/Pedal")->activeInHierarchy());

    Vec3 from = vehicle->position();
    mouse(centre("/Canvas/Controls/Pedal"), SDL_BUTTON_LEFT, true);
    runFor(3.0);
    mouse(centre("/Canvas/Controls/Pedal"), SDL_BUTTON_LEFT, false);
    frames(2);
    EXPECT_GT(distance(vehicle->position(), from), 3.0f);

    click(centre("/Canvas/Controls/Scheme"));  // buttons → tilt
    ASSERT_TRUE(UiSystem::nodeAt(scene(), "/Canvas/Controls/Tilt")->activeInHierarchy());
    float heading = vehicle->eulerAngles().y;
    mouse({1250, 360}, SDL_BUTTON_RIGHT, true);  // the "phone" tips right
    mouse(centre("/Canvas/Controls/Pedal"), SDL_BUTTON_LEFT, true);
    runFor(2.0);
    mouse(centre("/Canvas/Controls/Pedal"), SDL_BUTTON_LEFT, false);
    mouse({1250, 360}, SDL_BUTTON_RIGHT, false);
    frames(2);
    EXPECT_GT(deltaAngle(heading, vehicle->eulerAngles().y), 5.0f);
}
