// The shipped first level played to its end in the real window, by keys alone: a small
// closed-loop driver in the test holds the arrow keys as a player would, looking only at the
// vehicle and the course, and the complete dialog must come up.
#include "DesktopFixture.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "desktop/AdOverlay.h"
#include "desktop/AxisSmoother.h"
#include "platform/UiButton.h"
#include "platform/GameClock.h"
#include "platform/PhysicsBody.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"

namespace {

constexpr float kDeadBand = 4.0f;      ///< ° of heading error it lets be
constexpr float kSteerLead = 0.25f;    ///< s of turning it expects the steering keys to lag by
constexpr float kCruiseSpeed = 11.0f;  ///< m/s on the straight
constexpr float kTurnSpeed = 5.0f;     ///< m/s for a turn sharper than `kSharpTurn`
constexpr float kSharpTurn = 45.0f;    ///< °
constexpr float kSteepSlope = 10.0f;   ///< ° of descent beyond which it slows to `kSlopeSpeed`
constexpr float kSlopeSpeed = 6.0f;    ///< m/s
constexpr float kBrakeMargin = 1.5f;   ///< m/s over the wanted speed before it taps Down
constexpr float kStuckSpeed = 0.5f;    ///< m/s; slower than this with Up held counts as stuck
constexpr float kStuckTime = 1.5f;     ///< s of game time stuck before it backs out
constexpr float kBackOutTime = 1.5f;   ///< s of game time it reverses
constexpr float kClearance = 3.0f;     ///< m either side of its path a hurdle must stay out of
constexpr float kPassGap = 4.5f;       ///< m beside a hurdle in the way it aims for
constexpr float kSightRange = 18.0f;   ///< m ahead it looks for hurdles
constexpr double kTimeLimit = 120.0;   ///< s of game time the whole course may take

/// The arrow keys a driver holds down.
struct HeldKeys {
    bool up = false, down = false, left = false, right = false;
    bool operator==(const HeldKeys&) const = default;
};

/// A player's hands on the arrow keys: Left or Right toward the target (round the nearest
/// hurdle in the way), Up to keep a speed, Up let go and Down tapped before sharp turns and
/// steep descents, and when stuck against something, a while in reverse with the steering the
/// other way.
class KeyDriver {
public:
    explicit KeyDriver(std::vector<SceneNode*> hurdles) : hurdles_(std::move(hurdles)) {}

    HeldKeys decide(const SceneNode& body, Vec3 velocity, Vec3 target, float dt) {
        Vec3 local = aimPoint(body, target);
        const float error = std::atan2(local.x, local.z) * kRadToDeg;  // positive: to the right
        const float yaw = body.eulerAngles().y;
        const float yawRate = dt > 0 && hasLastYaw_ ? deltaAngle(lastYaw_, yaw) / dt : 0;  // °/s, positive: turning right
        lastYaw_ = yaw;
        hasLastYaw_ = true;
        // The keys ramp in and out, so it steers by where the nose is about to point.
        const float ahead = error - yawRate * kSteerLead;
        HeldKeys k;
        k.right = ahead > kDeadBand;
        k.left = ahead < -kDeadBand;

        const float forwardSpeed = dot(velocity, body.forward());  // m/s, negative when rolling back
        if (backOutLeft_ > 0) {
            backOutLeft_ -= dt;
            std::swap(k.left, k.right);  // reversing turns the nose the other way
            k.down = true;
            return k;
        }
        float wanted = std::fabs(error) > kSharpTurn ? kTurnSpeed : kCruiseSpeed;
        const float descent = -std::asin(std::clamp(body.forward().y, -1.0f, 1.0f)) * kRadToDeg;
        if (descent > kSteepSlope) wanted = std::min(wanted, kSlopeSpeed);
        k.up = forwardSpeed < wanted;
        k.down = forwardSpeed > wanted + kBrakeMargin;  // Down while rolling forward brakes

        stuckFor_ = k.up && std::fabs(forwardSpeed) < kStuckSpeed ? stuckFor_ + dt : 0;
        if (stuckFor_ > kStuckTime) {
            stuckFor_ = 0;
            backOutLeft_ = kBackOutTime;
        }
        return k;
    }

private:
    /// Where to steer, in the vehicle's frame: the target, or beside the nearest hurdle that
    /// stands between.
    Vec3 aimPoint(const SceneNode& body, Vec3 target) const {
        Vec3 aim = body.inverseTransformDirection(target - body.position());
        const float reach = std::min(std::hypot(aim.x, aim.z), kSightRange);
        float nearest = reach;
        Vec3 around = aim;
        for (const SceneNode* h : hurdles_) {
            if (h->isDestroyed()) continue;
            Vec3 l = body.inverseTransformDirection(h->position() - body.position());
            if (l.z <= 0 || l.z >= nearest || std::fabs(l.x) >= kClearance) continue;
            nearest = l.z;
            around = {l.x + (l.x >= 0 ? -kPassGap : kPassGap), 0, l.z};
        }
        return around;
    }

    std::vector<SceneNode*> hurdles_;
    float lastYaw_ = 0;  ///< °, last frame's heading
    bool hasLastYaw_ = false;
    float stuckFor_ = 0;            ///< s
    float backOutLeft_ = 0;         ///< s
};

/// The active checkpoint, else the finish.
Vec3 courseTarget(Scene& scene) {
    if (SceneNode* checkpoints = scene.find("LightParent"))
        for (size_t i = 0; i < checkpoints->childCount(); ++i) {
            SceneNode* c = checkpoints->child(i);
            if (c->activeInHierarchy() && !c->isDestroyed()) return c->position();
        }
    SceneNode* finish = scene.find("Finish");
    return finish ? finish->position() : Vec3{};
}

}  // namespace

class LevelFinishTest : public DesktopTest {
protected:
    bool shown(const char* path) {
        SceneNode* n = UiSystem::nodeAt(scene(), path);
        return n && n->activeInHierarchy();
    }
    /// Sends the key events that turn what is held into `want`.
    void hold(HeldKeys want) {
        auto change = [&](bool& now, bool wanted, SDL_Scancode code) {
            if (now != wanted) key(code, wanted);
            now = wanted;
        };
        change(held_.up, want.up, SDL_SCANCODE_UP);
        change(held_.down, want.down, SDL_SCANCODE_DOWN);
        change(held_.left, want.left, SDL_SCANCODE_LEFT);
        change(held_.right, want.right, SDL_SCANCODE_RIGHT);
    }
    HeldKeys held_;
};

TEST_F(LevelFinishTest, TheFirstLevelIsDrivenToTheFinishByKeys) {
    SceneNode* vehicle = startFirstLevel();
    ASSERT_TRUE(vehicle);
    const PhysicsBody& body = *vehicle->getComponent<PhysicsBody>();
    const GameClock& clock = game->runtime().clock();
    const double started = clock.time();
    const auto wallStart = std::chrono::steady_clock::now();
    int frameCount = 0;
    double nextMark = 0;  // s of game time
    std::string trailText;
    KeyDriver driver(scene().findAllWithTag("hurdle"));
    while (!shown("/Canvas/Complete Dialog") && !shown("/Canvas/Fail Dialog") && clock.time() - started < kTimeLimit) {
        hold(driver.decide(*vehicle, body.velocity(), courseTarget(scene()), clock.deltaTime()));
        frames(1);
        if (HasFatalFailure()) return;
        ++frameCount;
        if (clock.time() - started >= nextMark) {  // once a second, for the message should it fail
            Vec3 p = vehicle->position();
            char line[96];
            std::snprintf(line, sizeof line, "%.0fs (%.1f %.1f %.1f) v=%.1f\n", clock.time() - started, p.x, p.y, p.z,
                          body.velocity().length());
            trailText += line;
            nextMark += 1.0;
        }
    }
    hold({});
    const double took = clock.time() - started;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("the run ended after %.1f s of game time, %d frames, %.1f s of wall time\n", took, frameCount, wall);

    ASSERT_TRUE(shown("/Canvas/Complete Dialog")) << trailText;
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    EXPECT_EQ(scene().find("LightParent")->childCount(), 0u) << "every checkpoint passed";
    // The run's end brings an advert over the dialog; skip it as a player would.
    LocalAdService& ads = *dynamic_cast<LocalAdService*>(game->runtime().services().ads);
    for (int i = 0; i < 2000 && ads.showing() && !ads.canSkip(); ++i) frames(1);
    if (ads.showing()) {
        ASSERT_TRUE(ads.canSkip());
        frames(1);  // the skip button appears
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        AdOverlay::Area b = AdOverlay::buttonArea(static_cast<float>(width), static_cast<float>(height));
        click({b.x + b.width * 0.5f, static_cast<float>(height) - (b.y + b.height * 0.5f)});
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
