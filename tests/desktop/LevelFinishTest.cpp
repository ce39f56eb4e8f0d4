// The shipped first level played to its end in the real window, by keys alone: a small
// closed-loop driver in the test holds the arrow keys as a player would, looking only at the
// vehicle and the course, and the complete dialog must come up; and the same from the main menu
// by a controller alone.
#include "KeyDriver.h"

#include <algorithm>

#include "desktop/AxisSmoother.h"
#include "platform/UiButton.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"

namespace {
constexpr double kTimeLimit = 120.0;  ///< s of game time the whole course may take
}  // namespace

class LevelFinishTest : public KeyDrivingTest {};

TEST_F(LevelFinishTest, TheFirstLevelIsDrivenToTheFinishByKeys) {
    SceneNode* vehicle = startFirstLevel();
    ASSERT_TRUE(vehicle);
    std::string trailText = driveToTheEnd(*vehicle, kTimeLimit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shown("/Canvas/Complete Dialog")) << trailText;
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    EXPECT_EQ(scene().find("LightParent")->childCount(), 0u) << "every checkpoint passed";
    // The run's end brings an advert over the dialog; skip it as a player would.
    LocalAdService& ads = *dynamic_cast<LocalAdService*>(game->runtime().services().ads);
    for (int i = 0; i < 2000 && ads.showing() && !ads.canSkip(); ++i) frames(1);
    if (ads.showing()) {
        ASSERT_TRUE(ads.canSkip());
        frames(1);  // the skip button appears
        skipAdvert();
        ASSERT_FALSE(ads.showing());
    }
    frames(10);  // the dialog settles
    Screenshot shot = shoot();
    keep(shot, "level1_complete");
    // The picture is the dialog's: its reward line is drawn in its gold.
    const SceneNode& reward = *UiSystem::nodeAt(scene(), "/Canvas/Complete Dialog/Reward");
    UiBox box = reward.getComponent<UiRect>()->screenRect();
    Region r{static_cast<int>(box.min.x), shot.height - static_cast<int>(box.max.y), static_cast<int>(box.max.x),
             shot.height - static_cast<int>(box.min.y)};
    EXPECT_GT(shareNear(shot, r, reward.getComponent<TextLabel>()->color), 0.02);
}

namespace {
/// A virtual game controller, as SDL sees a real one: the game opens it when it is plugged in.
class VirtualPad {
public:
    VirtualPad() {
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
    }
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    }
    bool ok() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767));
    }

private:
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
}  // namespace

TEST_F(LevelFinishTest, MainMenuToTheFinishAndTheGarageByControllerAlone) {
    start("MainMenu", {}, OFFROAD_SHIPPED_ASSETS);
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    frames(3);  // the game hears the controller arrive
    UiSystem& ui = *game->findSystem<UiSystem>();
    auto focus = [&] { return ui.focused() ? ui.focused()->node().path() : std::string("none"); };
    auto tap = [&](SDL_GameControllerButton b) {
        pad.button(b, true);
        frames(2);
        pad.button(b, false);
        frames(2);
    };
    auto waitFor = [&](const std::string& sceneName) {
        for (int i = 0; i < 600 && game->runtime().currentSceneName() != sceneName; ++i) frames(1);
        frames(3);
        return game->runtime().currentSceneName() == sceneName;
    };
    EXPECT_EQ(focus(), "/Canvas/Menu Buttons/Play");
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(waitFor("LevelSelection"));
    EXPECT_EQ(focus(), "/Canvas/Levels/Level 1");
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(waitFor("Level1"));
    EXPECT_EQ(focus(), "/Canvas/Objective Dialog/OK");
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(shown("/Canvas/Objective Dialog"));

    // Start pauses and Start again resumes.
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(shown("/Canvas/Pause Menu/Pause Dialog"));
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(shown("/Canvas/Pause Menu/Pause Dialog"));

    // The key driver's hands on the stick and triggers, eased in as keys are.
    SceneNode* vehicle = scene().findWithTag("Player");
    while (vehicle && !vehicle->getComponent<PhysicsBody>()) vehicle = vehicle->parent();
    ASSERT_TRUE(vehicle);
    const PhysicsBody& body = *vehicle->getComponent<PhysicsBody>();
    const GameClock& clock = game->runtime().clock();
    const double started = clock.time();
    KeyDriver driver(scene().findAllWithTag("hurdle"));
    AxisSmoother steer, throttle, brake;
    while (!shown("/Canvas/Complete Dialog") && !shown("/Canvas/Fail Dialog") && clock.time() - started < kTimeLimit) {
        float dt = clock.deltaTime();
        HeldKeys k = driver.decide(*vehicle, body.velocity(), courseTarget(scene()), dt);
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, steer.update(k.left, k.right, dt));
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, throttle.update(false, k.up, dt));
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, brake.update(false, k.down, dt));
        frames(1);
        if (HasFatalFailure()) return;
    }
    for (SDL_GameControllerAxis a : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_CONTROLLER_AXIS_TRIGGERLEFT}) pad.axis(a, 0);
    ASSERT_TRUE(shown("/Canvas/Complete Dialog")) << "the run ended after " << clock.time() - started << " s";
    LocalAdService& ads = *dynamic_cast<LocalAdService*>(game->runtime().services().ads);
    for (int i = 0; i < 3000 && ads.showing(); ++i) frames(1);  // the advert runs out
    EXPECT_EQ(focus(), "/Canvas/Complete Dialog/Next");
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focus(), "/Canvas/Complete Dialog/Home");
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(waitFor("BusSelection"));
    // Start in the garage, where Esc quits, must not quit the game.
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(game->runtime().currentSceneName(), "BusSelection");
    EXPECT_FALSE(game->runtime().quitRequested());
}
