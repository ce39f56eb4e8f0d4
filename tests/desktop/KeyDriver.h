#pragma once
// A player's hands on the arrow keys, for window tests that drive a shipped level to its end:
// a small closed-loop driver that looks only at the vehicle and the course and holds the keys
// through SDL events.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "desktop/AdOverlay.h"
#include "platform/GameClock.h"
#include "platform/PhysicsBody.h"

namespace keydriver {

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

}  // namespace keydriver

/// The arrow keys a driver holds down.
struct HeldKeys {
    bool up = false, down = false, left = false, right = false;
    bool operator==(const HeldKeys&) const = default;
};

/// Left or Right toward the target (round the nearest hurdle in the way), Up to keep a speed,
/// Up let go and Down tapped before sharp turns and steep descents, and when stuck against
/// something, a while in reverse with the steering the other way.
class KeyDriver {
public:
    explicit KeyDriver(std::vector<SceneNode*> hurdles) : hurdles_(std::move(hurdles)) {}

    HeldKeys decide(const SceneNode& body, Vec3 velocity, Vec3 target, float dt) {
        using namespace keydriver;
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
        using namespace keydriver;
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
    float stuckFor_ = 0;     ///< s
    float backOutLeft_ = 0;  ///< s
};

/// The active checkpoint, else the finish.
inline Vec3 courseTarget(Scene& scene) {
    if (SceneNode* checkpoints = scene.find("LightParent"))
        for (size_t i = 0; i < checkpoints->childCount(); ++i) {
            SceneNode* c = checkpoints->child(i);
            if (c->activeInHierarchy() && !c->isDestroyed()) return c->position();
        }
    SceneNode* finish = scene.find("Finish");
    return finish ? finish->position() : Vec3{};
}

/// A window test that drives the running level by the arrow keys and skips adverts.
class KeyDrivingTest : public DesktopTest {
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
    /// Drives the vehicle of the started run until the complete or fail dialog shows or
    /// `timeLimit` s of game time pass, then lets go of the keys. Returns a trail of the
    /// vehicle once a second, for the message should the run not finish.
    std::string driveToTheEnd(SceneNode& vehicle, double timeLimit) {
        const PhysicsBody& body = *vehicle.getComponent<PhysicsBody>();
        const GameClock& clock = game->runtime().clock();
        const double started = clock.time();
        const auto wallStart = std::chrono::steady_clock::now();
        int frameCount = 0;
        double nextMark = 0;  // s of game time
        std::string trail;
        KeyDriver driver(scene().findAllWithTag("hurdle"));
        while (!shown("/Canvas/Complete Dialog") && !shown("/Canvas/Fail Dialog") && clock.time() - started < timeLimit) {
            hold(driver.decide(vehicle, body.velocity(), courseTarget(scene()), clock.deltaTime()));
            frames(1);
            if (HasFatalFailure()) break;
            ++frameCount;
            if (clock.time() - started >= nextMark) {
                Vec3 p = vehicle.position();
                char line[96];
                std::snprintf(line, sizeof line, "%.0fs (%.1f %.1f %.1f) v=%.1f\n", clock.time() - started, p.x, p.y, p.z,
                              body.velocity().length());
                trail += line;
                nextMark += 1.0;
            }
        }
        hold({});
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("the run ended after %.1f s of game time, %d frames, %.1f s of wall time\n", clock.time() - started,
                    frameCount, wall);
        return trail;
    }
    /// Presses the showing advert's skip or close button.
    void skipAdvert() {
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        AdOverlay::Area b = AdOverlay::buttonArea(static_cast<float>(width), static_cast<float>(height));
        click({b.x + b.width * 0.5f, static_cast<float>(height) - (b.y + b.height * 0.5f)});
    }
    HeldKeys held_;
};
