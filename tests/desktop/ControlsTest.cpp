// Controller settings and the desktop's own screens without a window: the stick's dead zone
// and response, controller rebinding kept in the settings file and used by the input after a
// restart (on a virtual SDL controller), and the controls page and settings screen as game
// screens that hold a level while open.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "app/GameSetup.h"
#include "desktop/ControlsPage.h"
#include "desktop/DesktopSettings.h"
#include "desktop/HudScale.h"
#include "desktop/InputMapper.h"
#include "desktop/JoltRumble.h"
#include "desktop/ScreenPause.h"
#include "desktop/SettingsScreen.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"

namespace fs = std::filesystem;

namespace {
// The random number in the name keeps test runs going on at the same time out of each other's
// folders. The folder is created here but not removed here: the caller deletes it, in `TearDown`
// or at the end of the test.
fs::path tempDir(const char* what) {
    std::random_device rd;
    fs::path d = fs::temp_directory_path() / (std::string("offroad-") + what + "-" + std::to_string(rd()));
    fs::create_directories(d);
    return d;
}
}  // namespace

// The expected values follow one chain: cut the dead zone, rescale what is left, then apply curve
// and gain. With a dead zone of 0.2, a raw 0.6 becomes (0.6 - 0.2) / (1 - 0.2) = 0.5. A curve of 2
// squares that to 0.25, and a gain of 2 doubles it to 1.0.
TEST(StickShape, DeadZoneThenRescaleCurveAndGain) {
    // Rows: shape, raw stick, expected.
    struct Case {
        // In the rows the three numbers are the dead zone, the gain (sensitivity) and the exponent
        // of the curve, in that order.
        StickShape shape;
        float raw, expected;
        const char* why;
    } cases[] = {
        {{0.2f, 1, 1}, 0.15f, 0.0f, "inside the dead zone"},
        {{0.2f, 1, 1}, 0.2f, 0.0f, "at its edge"},
        {{0.2f, 1, 1}, 0.6f, 0.5f, "the rest rescaled to 0 … 1"},
        {{0.2f, 1, 1}, 1.0f, 1.0f, "full travel is full"},
        {{0.2f, 1, 1}, -0.6f, -0.5f, "both ways"},
        {{0.2f, 1, 2}, 0.6f, 0.25f, "a curve keeps small moves fine"},
        {{0.2f, 2, 1}, 0.6f, 1.0f, "a gain, never past full"},
        {{0.0f, 0.5f, 1}, 0.5f, 0.25f, "a low sensitivity"},
    };
    for (const Case& c : cases) EXPECT_NEAR(shapeStick(c.raw, c.shape), c.expected, 1e-5f) << c.why;
}

// What counts is the change of velocity from one frame to the next, not the speed itself. Going
// from 10 to 7.6 m/s is a change of 2.4 and a knock. Falling at 6 and then at 0.6 is a change of
// 5.4 and a landing, while 1.5 down to 0.4 up is too gentle to be felt.
TEST(JoltRumble, KnocksLandingsAndCrashesRumbleByHowHardTheyAre) {
    // Rows: the vehicle's velocity (m/s) over three frames, and what the last frame feels.
    struct Case {
        Vec3 v[3];
        float strength;  ///< 0: no pulse
        const char* why;
    } cases[] = {
        {{{0, 0, 10}, {0, 0, 10.2f}, {0.3f, 0, 10}}, 0, "driving on: nothing"},
        {{{0, 0, 10}, {0, 0, 10}, {0, 0, 7.6f}}, 0.4f, "a knock: 2.4 m/s lost at once"},
        {{{0, -5, 8}, {0, -6, 8}, {0, -0.6f, 8}}, 0.9f, "a landing after a fall, capped below a crash"},
        {{{0, -1, 8}, {0, -1.5f, 8}, {0, 0.4f, 8}}, 0, "a bump, not a fall"},
        {{{0, 0, 14}, {0, 0, 14}, {0, 1, 6}}, 1.0f, "a crash"},
    };
    for (const Case& c : cases) {
        // A new object for each row, because it remembers earlier frames and the quiet time after
        // a pulse; sharing one would let a row influence the next.
        JoltRumble r;
        // The first two frames only build up the history that the third is judged against, so
        // their results are ignored.
        r.update(c.v[0], 1.0f / 60);
        r.update(c.v[1], 1.0f / 60);
        std::optional<RumblePulse> p = r.update(c.v[2], 1.0f / 60);
        // No pulse is read as strength 0, which lets the quiet rows share this check with the
        // others.
        EXPECT_NEAR(p ? p->strength : 0, c.strength, 1e-4f) << c.why;
    }
    JoltRumble r;
    r.update({0, 0, 10}, 1.0f / 60);
    // The pulse has to happen here, or the missing one on the next line would prove nothing. That
    // next frame changes the velocity by the same 3 m/s, so the quiet time is what holds it back.
    ASSERT_TRUE(r.update({0, 0, 7}, 1.0f / 60));
    EXPECT_FALSE(r.update({0, 0, 10}, 1.0f / 60)) << "a moment's quiet after a pulse";
}

// An input belongs to one action at a time. Binding B to the handbrake takes it from the camera,
// its default owner, which is returned so that a screen can tell the player; the camera is left
// with no input.
TEST(PadBindings, ABoundInputMovesAndTheOldOwnerIsNamed) {
    PadBindings b = PadBindings::defaults();
    PadInput bButton{PadInput::Kind::Button, SDL_CONTROLLER_BUTTON_B};
    EXPECT_EQ(b.bind(PadAction::Handbrake, bButton), PadAction::Camera);
    EXPECT_EQ(b.input(PadAction::Handbrake), bButton);
    EXPECT_EQ(b.input(PadAction::Camera).kind, PadInput::Kind::None);
    // Moves the pedals to the left stick, so the loop below also meets stick directions and not
    // just buttons.
    b.pedalsOn(true);
    EXPECT_TRUE(b.pedalsOnStick());
    EXPECT_EQ(PadBindings::inputName(b.input(PadAction::Accelerate)), "Left stick up");
    // Each binding must survive being written as an id and read back, as the settings file needs.
    // The camera has no input at this point, so "none" has to have a readable id too.
    for (size_t i = 0; i < kPadActionCount; ++i) {
        PadInput in = b.input(static_cast<PadAction>(i));
        EXPECT_EQ(PadBindings::inputFromId(PadBindings::inputId(in)), in) << PadBindings::inputId(in);
    }
    // An unknown id gives no value at all, which differs from the valid input "none"; a loader can
    // therefore tell a mistake from an action left unbound.
    EXPECT_EQ(PadBindings::inputFromId("button:nope"), std::nullopt);
}

class ControllerRebinding : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        dir = tempDir("pad");
    }
    void TearDown() override {
        // Index 0 is a valid device, hence the test against -1. The device is detached while SDL
        // is still running, before SDL_Quit.
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_Quit();
        fs::remove_all(dir);
    }
    /// A virtual game controller, opened by `mapper` as a player's would be.
    SDL_Joystick* attach() {
        // Sized by SDL's own maxima, so that its axis and button constants can be used directly as
        // indexes on the virtual device.
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(device, 0) << SDL_GetError();
        // This handle is the test's way to move the virtual controls; the test that asked for it
        // closes it.
        return SDL_JoystickOpen(device);
    }
    fs::path dir;
    // Device index from SDL, -1 as long as nothing is attached.
    int device = -1;
};

TEST_F(ControllerRebinding, ARebindingIsStoredAndDrivesAfterARestart) {
    fs::path file = dir / "settings.json";
    // The player binds the handbrake to the right shoulder (and sets the rest of the
    // controller and camera page).
    DesktopSettings chosen;
    chosen.pad.bind(PadAction::Handbrake, {PadInput::Kind::Button, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER});
    chosen.pad.pedalsOn(true);
    chosen.stick = {0.25f, 1.5f, 2.0f};
    chosen.rumble = 0.5f;
    chosen.cameraDistance = 3;
    chosen.cameraHeight = 1.5f;
    chosen.fovOffset = 10;
    ASSERT_EQ(saveDesktopSettings(file, chosen), "");
    SettingsLoad loaded = loadDesktopSettings(file);  // the next start
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.settings, chosen);
    SDL_Joystick* pad = attach();
    InputState input;
    // The mapper writes into `input` on each update, so `input` is declared first and outlives it.
    InputMapper mapper(input);
    mapper.setPad(loaded.settings.pad, loaded.settings.stick);
    mapper.start();
    ASSERT_TRUE(mapper.hasController());
    // Values set on a virtual joystick reach SDL's controller state with the next SDL update. That
    // has to come before the mapper reads it, or the mapper would see the previous frame's
    // buttons.
    auto frame = [&] {
        SDL_GameControllerUpdate();
        mapper.update(1.0f / 60, 1280, 720, false);
    };
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    frame();
    // Controller actions arrive as the keys the game reads, so a held handbrake button shows up as
    // a held Space.
    EXPECT_TRUE(input.isHeld(Key::Space)) << "the new button holds the handbrake";
    // Released before A is pressed; otherwise the shoulder button would still hold Space and hide
    // what A does.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    frame();
    EXPECT_FALSE(input.isHeld(Key::Space)) << "the old one no longer does";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    // The stick steers through the stored dead zone; Start pauses, never as Esc.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.1f * 32767));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    frame();
    // The stick stands at a tenth of its travel, inside the stored dead zone of 0.25, so the axis
    // must read exactly zero.
    EXPECT_EQ(input.axis(Axis::Horizontal), 0.0f);
    EXPECT_TRUE(input.wasNavPressed(NavInput::Back));
    EXPECT_FALSE(input.isHeld(Key::Escape)) << "Esc quits from the garage; Start must not be it";
    SDL_JoystickClose(pad);
}

TEST(SettingsFileFromBefore, AFileWithoutControllerSettingsLoadsQuietlyWithTheDefaults) {
    fs::path dir = tempDir("old-settings");
    fs::path file = dir / "settings.json";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(file) << R"({"resolution": [1280, 720], "fullscreen": false, "vsync": true, "masterVolume": 0.5,
      "touchMode": false, "adverts": true, "frameStats": false, "renderScale": 0,
      "bindings": {"steerLeft": ["Left", "A"], "handbrake": ["Space"]}})";
    SettingsLoad l = loadDesktopSettings(file);
    // The message is evaluated only when the check fails, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(l.warnings.empty()) << l.warnings.front();
    EXPECT_EQ(l.settings.pad, PadBindings::defaults());
    EXPECT_EQ(l.settings.stick, StickShape{});
    EXPECT_FLOAT_EQ(l.settings.masterVolume, 0.5f);
    EXPECT_EQ(l.settings.hudScale, 1.0f);
    EXPECT_FALSE(l.settings.colourBlindSafe);
    // Replaces the whole file. 0.9 lies above the limit of 0.5 and the button id does not exist:
    // two bad values, two warnings, and none for the settings that are absent.
    std::ofstream(file) << R"({"controller": {"deadZone": 0.9, "bindings": {"camera": "button:nope"}}})";
    l = loadDesktopSettings(file);
    // Stops the test on a wrong count, since the next lines index into the list.
    ASSERT_EQ(l.warnings.size(), 2u);
    EXPECT_NE(l.warnings[0].find("controller/deadZone: expected a number from 0 to 0.5"), std::string::npos) << l.warnings[0];
    EXPECT_NE(l.warnings[1].find("controller/bindings/camera: expected an input"), std::string::npos) << l.warnings[1];
    fs::remove_all(dir);
}

// Runs the real game on Level1 together with the desktop's two screens and the pause that follows
// them, with no window. Tests press buttons through `ui` and then call `frames`, which lets the
// pause catch up.
class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        data = tempDir("screens");
        GameOptions options;
        options.dataDir = data;
        std::string error;
        game = Game::create(options, error);
        ASSERT_TRUE(game) << error;
        ui = game->findSystem<UiSystem>();
        ASSERT_EQ(game->runtime().loadSceneNow("Level1"), "");
        frames(2);
    }
    void TearDown() override {
        // The game goes first, so that nothing is using the data folder when it is deleted.
        game.reset();
        fs::remove_all(data);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->runtime().frame(1.0f / 60);
            // The pause is updated after the game's frame. Opening or closing a screen therefore
            // changes the time scale only once `frames` has run, which is why tests call it before
            // they look at the clock.
            pause.update(game->runtime().clock(), page.isOpen() || settings.isOpen());
        }
    }
    Scene& scene() { return *game->runtime().scene(); }
    std::string focusPath() { return ui->focused() ? ui->focused()->node().path() : "none"; }
    fs::path data;
    std::unique_ptr<Game> game;
    UiSystem* ui = nullptr;
    DesktopSettings chosen;
    ControlsPage page;
    // Edits `chosen` in place, so `chosen` must be declared before it; tests read the player's
    // changes straight from there.
    SettingsScreen settings{chosen, {}};
    ScreenPause pause;
};

TEST_F(GameScreens, TheControlsPageHoldsTheLevelListsOnlyWhatWorksAndEscClosesIt) {
    ui->accept(scene());  // the objective's OK: the run starts
    frames(2);
    // Makes sure time is running beforehand, so that the 0 below can be put down to the page.
    ASSERT_EQ(game->runtime().clock().timeScale(), 1.0f);
    page.open(scene(), chosen);
    frames(1);
    EXPECT_EQ(game->runtime().clock().timeScale(), 0.0f) << "the level holds while the page is open";
    EXPECT_EQ(focusPath(), "/Controls Page/Panel/Back");
    // Nothing the game does not read: no vehicle change, no mouse look in levels.
    for (const ControlsRow& row : ControlsPage::rows(chosen))
        for (const std::string& text : {row.action, row.keyboard, row.controller})
            for (const char* promise : {"Page", "Vehicle", "mouse", "Mouse", "Look", "look", "Tab", "Right stick"})
                EXPECT_EQ(text.find(promise), std::string::npos) << text;
    // Down for one frame and up for the next, which makes a single press.
    game->runtime().input().setKey(Key::Escape, true);
    frames(1);
    game->runtime().input().setKey(Key::Escape, false);
    frames(1);
    EXPECT_FALSE(page.isOpen()) << "Esc presses the page's Back";
    // The same Esc could also reach the level's own pause, so the press has to end with the page.
    EXPECT_FALSE(scene().find("Pause Menu/Pause Dialog")) << "and does not pause the level as well";
    EXPECT_EQ(game->runtime().clock().timeScale(), 1.0f) << "the level goes on";
}

TEST_F(GameScreens, TheSettingsScreenIsNavigatedAndRebindsKeysAndTheController) {
    settings.open(scene(), SettingsScreen::Tab::Controller);
    frames(1);
    EXPECT_EQ(game->runtime().clock().timeScale(), 0.0f);
    EXPECT_EQ(focusPath(), "/Settings Screen/Panel/Tab Controller");
    ui->navigate(scene(), NavInput::Down);
    EXPECT_EQ(focusPath(), "/Settings Screen/Panel/Area/Stick dead zone Less");
    ui->navigate(scene(), NavInput::Right);
    EXPECT_EQ(focusPath(), "/Settings Screen/Panel/Area/Stick dead zone More");
    ui->accept(scene());
    frames(1);
    // One press of More is one step, written into the settings at once.
    EXPECT_FLOAT_EQ(chosen.stick.deadZone, 0.2f);
    EXPECT_TRUE(settings.takeChanged());

    // The Buttons tab: press the camera's input, then a button already in use.
    ui->navigate(scene(), NavInput::Up);
    EXPECT_EQ(focusPath(), "/Settings Screen/Panel/Tab Display") << "the nearest tab above";
    // Two steps left from Display is where the Buttons tab lies.
    for (int i = 0; i < 2; ++i) ui->navigate(scene(), NavInput::Left);
    ASSERT_EQ(focusPath(), "/Settings Screen/Panel/Tab Buttons");
    ui->accept(scene());
    frames(2);
    EXPECT_EQ(focusPath(), "/Settings Screen/Panel/Tab Buttons") << "a new tab keeps the focus on its tab";
    ui->clickNode(scene(), "/Settings Screen/Panel/Area/Change camera Input");
    // The click puts the screen into waiting for an input; `takePad` then hands it one directly,
    // without a real controller.
    ASSERT_TRUE(settings.waitingForPad());
    settings.takePad({PadInput::Kind::Button, SDL_CONTROLLER_BUTTON_A});
    EXPECT_EQ(chosen.pad.input(PadAction::Camera), (PadInput{PadInput::Kind::Button, SDL_CONTROLLER_BUTTON_A}));
    // A is the handbrake's default button, so giving it to the camera leaves the handbrake empty,
    // by the same rule as `PadBindings::bind`.
    EXPECT_EQ(chosen.pad.input(PadAction::Handbrake).kind, PadInput::Kind::None);
    EXPECT_EQ(settings.notice(), "A moved here from Handbrake, which now has none");
    // Called before the text is read, so that the label on the screen is compared after an update
    // and not just the stored notice.
    settings.update(0, 0);
    EXPECT_EQ(*UiSystem::textAt(scene(), "/Settings Screen/Panel/Notice"), settings.notice()) << "the conflict is shown";

    // Back closes, and the level's time comes back.
    ui->back(scene());
    // One frame for the pause to see that the screen is closed and to give the level its time
    // back.
    frames(1);
    EXPECT_FALSE(settings.isOpen());
    EXPECT_EQ(game->runtime().clock().timeScale(), 1.0f);
}

TEST_F(GameScreens, TheHudSizeGrowsTheLevelHudAboutItsAnchorsAndLeavesTheDialogsAlone) {
    auto box = [&](const char* path) {
        SceneNode* n = UiSystem::nodeAt(scene(), path);
        EXPECT_TRUE(n) << path;
        return n ? n->getComponent<UiRect>()->canvasRect() : UiBox{};
    };
    const char* kDash = "/Canvas/HUD/Dashboard";
    const char* kDialogOk = "/Canvas/Objective Dialog/OK";
    // Measured once, before any scaling. Every pass compares with these boxes, so a scale must
    // replace the last one and not multiply it: 1.25 after 0.75 has to give 1.25 times the first
    // size, not 0.94.
    const UiBox dash = box(kDash), pauseButton = box("/Canvas/HUD/Pause"), ok = box(kDialogOk);
    const UiBox canvas = UiCanvas::canvasBox();
    // The largest scale comes last and stays in force for the press at the end of the test.
    for (float scale : {kMinHudScale, 1.25f, kMaxHudScale}) {
        SCOPED_TRACE(scale);
        scaleLevelHud(scene(), scale);
        UiBox now = box(kDash);
        EXPECT_NEAR(now.size().x, dash.size().x * scale, 0.01f);
        EXPECT_NEAR(now.size().y, dash.size().y * scale, 0.01f);
        // Still on the screen, as far from its corner (in its own units) as before.
        EXPECT_GE(now.min.x, canvas.min.x - 0.01f);
        EXPECT_LE(now.max.x, canvas.max.x + 0.01f);
        EXPECT_GE(now.min.y, canvas.min.y - 0.01f);
        EXPECT_FLOAT_EQ(uiContentScale(*UiSystem::nodeAt(scene(), "/Canvas/HUD/Dashboard/Gear")), scale) << "its text too";
        EXPECT_NEAR(box("/Canvas/HUD/Pause").size().x, pauseButton.size().x * scale, 0.01f);
        UiBox d = box(kDialogOk);
        EXPECT_FLOAT_EQ(d.size().x, ok.size().x) << "dialogs are menus: they keep their size";
        EXPECT_FLOAT_EQ(d.min.y, ok.min.y);
    }
    // A press lands on the button where it is drawn now, beyond where it was.
    ui->clickNode(scene(), kDialogOk);
    frames(2);
    UiBox p = box("/Canvas/HUD/Pause");
    std::optional<Vec2> onlyNow;  // inside the larger button, outside the one at scale 1
    // Tries the four corners, 2 units inside the enlarged button. The button grows about its
    // anchor, so some corners may still lie within the old box; one outside it is needed.
    for (Vec2 c : {Vec2{p.min.x + 2, p.min.y + 2}, Vec2{p.min.x + 2, p.max.y - 2}, Vec2{p.max.x - 2, p.min.y + 2}, Vec2{p.max.x - 2, p.max.y - 2}})
        if (!pauseButton.contains(c)) onlyNow = c;
    ASSERT_TRUE(onlyNow);
    // The boxes are in canvas units while a press arrives in screen coordinates, hence the
    // conversion.
    SceneNode* hit = ui->hitTest(scene(), UiCanvas::toScreen(*onlyNow));
    // Matches the start of the path, so a hit on a child of the button counts as well.
    EXPECT_TRUE(hit && hit->path().rfind("/Canvas/HUD/Pause", 0) == 0) << (hit ? hit->path() : "nothing");
}

TEST_F(GameScreens, TheHudSizeStepsWithinItsRangeAndSafeColoursSwitch) {
    settings.open(scene(), SettingsScreen::Tab::Display);
    frames(1);
    const std::string area = "/Settings Screen/Panel/Area/";
    // No frame runs between the presses, so each one has to build on the value the last one left.
    // They must end exactly on the limit.
    for (int i = 0; i < 4; ++i) ui->clickNode(scene(), area + "HUD size More");
    frames(1);
    EXPECT_FLOAT_EQ(chosen.hudScale, kMaxHudScale);
    for (int i = 0; i < 5; ++i) ui->clickNode(scene(), area + "HUD size Less");
    frames(1);
    EXPECT_FLOAT_EQ(chosen.hudScale, kMinHudScale);
    settings.update(0, 0);
    EXPECT_EQ(*UiSystem::textAt(scene(), area + "HUD size Value"), "75 %");
    // The screen is still open; opening it again with another tab switches to that tab, where the
    // colour switch is found.
    settings.open(scene(), SettingsScreen::Tab::Sound);
    frames(1);
    ui->clickNode(scene(), area + "Colour-blind-safe colours Switch");
    frames(1);
    EXPECT_TRUE(chosen.colourBlindSafe);
    EXPECT_TRUE(settings.takeChanged());
}
