#include "play/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/PhysicsQueries.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "play/CourseTriggers.h"
#include "play/GameplayScript.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kProbeSpread = 1.2f;   ///< m either side of the centre line the obstacle rays start
constexpr float kProbeHeight = 0.4f;   ///< m above the vehicle's origin
constexpr float kReverseSpeed = 3.0f;  ///< m/s it backs out at, at most
constexpr float kCornerMargin = 4.0f;  ///< m before a target by which the turn speed is reached
constexpr float kCrestLookMin = 4.0f;    ///< m ahead it looks for a descent, at rest
constexpr float kCrestLookTime = 1.0f;   ///< s of travel it looks further ahead
constexpr float kCrestBase = 4.0f;       ///< m over which it measures the grade there
constexpr float kCrestRayHeight = 8.0f;  ///< m above the vehicle the ground rays start

/// Heading of `to` seen from the vehicle, in degrees: positive to the right.
float headingTo(const SceneNode& body, Vec3 to) {
    Vec3 local = body.inverseTransformDirection(to - body.position());
    return std::atan2(local.x, local.z) * kRadToDeg;
}

// Height is dropped, so slopes do not count as turns. A vector shorter than 1e-3 has no usable
// direction and gives 0, which is the case when `next` equals `target`: the last point asks for no
// corner speed. The clamp keeps rounding from pushing acos out of its domain into NaN.
float horizontalAngle(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    float la = a.length(), lb = b.length();
    if (la < 1e-3f || lb < 1e-3f) return 0;
    return std::acos(std::clamp(dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}
}  // namespace

void Autopilot::reflect(TypeBuilder<Autopilot>& t) {
    t.field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .field("turnSpeed", &Autopilot::turnSpeed)
        .field("sharpTurnAngle", &Autopilot::sharpTurnAngle)
        .field("fullLockAngle", &Autopilot::fullLockAngle)
        .field("cornerDecel", &Autopilot::cornerDecel)
        .field("steepSlope", &Autopilot::steepSlope)
        .field("slopeSpeed", &Autopilot::slopeSpeed)
        .field("brakeMargin", &Autopilot::brakeMargin)
        .field("lookAhead", &Autopilot::lookAhead)
        .field("stuckSpeed", &Autopilot::stuckSpeed)
        .field("stuckTime", &Autopilot::stuckTime)
        .field("backOutTime", &Autopilot::backOutTime)
        .field("brakeTorque", &Autopilot::brakeTorque)
        .field("skill", &Autopilot::skill);
}
OFFROAD_REFLECT(Autopilot)

bool Autopilot::currentTarget(Vec3& target, Vec3& next) const {
    const finish* goal = scene().findFirstActive<finish>();
    bool found = false;
    if (SceneNode* checkpoints = scene().find("LightParent")) {
        for (size_t i = 0; i < checkpoints->childCount() && !found; ++i) {
            SceneNode* c = checkpoints->child(i);
            if (!c->activeInHierarchy() || c->isDestroyed()) continue;
            target = next = c->position();
            // The following child is used whether or not it is active, because later checkpoints
            // may still be switched off.
            if (SceneNode* after = checkpoints->child(i + 1)) next = after->position();
            else if (goal) next = goal->node().position();
            found = true;
        }
    }
    if (!found && goal) {
        target = next = goal->node().position();
        found = true;
    }
    return found;
}

void Autopilot::onFirstFrame() {
    // A copy, so the game's own stream (and everything drawn from it) stays as it was.
    if (const Random* game = services().random) {
        Random copy = *game;
        random_.reseed(static_cast<uint64_t>(copy.range(1, INT32_MAX)) * 0x9E3779B97F4A7C15ull);
    }
}

float Autopilot::lack() const { return std::clamp(1.0f - skill, 0.0f, 1.0f); }
float Autopilot::seeing() const { return 1.0f - 0.7f * lack(); }

void Autopilot::onFrame() {
    CarController* car = scene().findFirstActive<CarController>();
    if (!car) return;
    GameplayScript* level = scene().findFirstActive<GameplayScript>();
    Vec3 target, next;
    bool driving = GameplayScript::isGameStarted && !car->isgameover && !(level && level->runEnded()) &&
                   currentTarget(target, next);
    if (!driving) {
        apply(car, {0, 0, true});
        return;
    }
    const float dt = services().clock->deltaTime();
    apply(car, react(decide(*car, target, next, dt), dt));
}

// An empty command releases steering, throttle and brake, which would otherwise keep their last
// values. The car may be null here, and apply allows for that.
void Autopilot::onDisable() { apply(scene().findFirstActive<CarController>(), {}); }

float Autopilot::avoidance(const CarController& car) const {
    const PhysicsQueries* physics = services().physics;
    if (!physics) return 0;
    const SceneNode& body = car.node();
    const float range = 5.0f + std::max(car.speed, 0.0f) * lookAhead * seeing();
    float push = 0;
    for (float side : {-1.0f, 1.0f}) {
        Vec3 origin = body.transformPoint({side * kProbeSpread, kProbeHeight, 0});
        RaycastHit hit;
        if (!physics->raycast(origin, body.forward(), range, hit)) continue;
        SceneNode* what = hit.node.get();
        if (!what || !what->compareTag("hurdle")) continue;
        // Nearer obstacles push harder; one on the left pushes right.
        push += -side * (1.0f - hit.distance / range);
    }
    return std::clamp(push, -1.0f, 1.0f);
}

float Autopilot::descentAhead(const CarController& car) const {
    const PhysicsQueries* physics = services().physics;
    if (!physics) return 0;
    const SceneNode& body = car.node();
    Vec3 ahead = body.forward();
    ahead.y = 0;
    if (ahead.length() < 1e-3f) return 0;
    ahead = ahead * (1.0f / ahead.length());
    // Seen before the crest, so it has slowed before the ground drops away under it.
    const float near = kCrestLookMin + std::max(car.speed, 0.0f) * kCrestLookTime * seeing();
    float ground[2];
    for (int i = 0; i < 2; ++i) {
        Vec3 from = body.position() + ahead * (near + float(i) * kCrestBase) + Vec3{0, kCrestRayHeight, 0};
        RaycastHit hit;
        if (!physics->raycast(from, {0, -1, 0}, 4 * kCrestRayHeight, hit)) return 0;
        ground[i] = from.y - hit.distance;
    }
    return std::atan((ground[0] - ground[1]) / kCrestBase) * kRadToDeg;
}

float Autopilot::lineError(float dt) {
    const float u = lack();
    if (u <= 0) return 0;
    wanderT_ += dt / kLineWanderTime;
    if (wanderT_ >= 1) {
        wanderFrom_ = wanderTo_;
        wanderTo_ = random_.range(-1.0f, 1.0f);
        wanderT_ = std::min(wanderT_ - 1.0f, 1.0f);
    }
    const float eased = wanderT_ * wanderT_ * (3 - 2 * wanderT_);
    return kMaxLineError * u * (wanderFrom_ + (wanderTo_ - wanderFrom_) * eased);
}

Autopilot::Command Autopilot::react(const Command& c, float dt) {
    const float delay = kMaxReaction * lack();
    if (delay <= 0) return c;
    for (Pending& p : pending_) p.age += dt;
    pending_.push_back({0, c});
    // The newest command old enough to act on; anything older is forgotten.
    size_t due = pending_.size();
    for (size_t i = 0; i < pending_.size() && pending_[i].age >= delay; ++i) due = i;
    if (due == pending_.size()) return {};
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
    return pending_.front().command;
}

Autopilot::Command Autopilot::decide(const CarController& car, Vec3 target, Vec3 next, float dt) {
    const SceneNode& body = car.node();
    const float u = lack();
    Vec3 aim = target;
    if (u > 0) {
        // Off its line: aim beside the target, less so close in, where it would swerve.
        Vec3 ahead = target - body.position();
        ahead.y = 0;
        const float far = ahead.length();
        if (far > 1e-3f) {
            const Vec3 right{ahead.z / far, 0, -ahead.x / far};
            aim = target + right * (lineError(dt) * std::min(1.0f, far / 15.0f));
        }
    }
    const float headingError = headingTo(body, aim);
    // A weaker driver is timid on the straights, yet expects to take turns and descents faster
    // and to brake harder than it can.
    const float cruiseAt = cruiseSpeed * (1 - 0.3f * u);
    const float turnAt = turnSpeed * (1 + 0.4f * u), slopeAt = slopeSpeed * (1 + 0.4f * u);
    const float steepAt = steepSlope + 5 * u, decel = cornerDecel * (1 + 1.5f * u), margin = brakeMargin + 3 * u;
    Command c;
    c.steer = std::clamp(headingError / fullLockAngle, -1.0f, 1.0f);

    if (backOutLeft_ > 0) {
        backOutLeft_ -= dt;
        c.steer = -c.steer;  // reversing turns the nose the other way
        c.throttle = car.speed < kReverseSpeed ? -0.7f : 0.0f;
        return c;
    }

    c.steer = std::clamp(c.steer + avoidance(car), -1.0f, 1.0f);

    float turnNow = std::min(std::fabs(headingError) / sharpTurnAngle, 1.0f);
    float wanted = cruiseAt + (turnAt - cruiseAt) * turnNow;
    // Slow enough now to brake down to the speed of the turn at the target by the time it is there.
    float turnThere = std::min(horizontalAngle(target - body.position(), next - target) / sharpTurnAngle, 1.0f);
    float cornerSpeed = cruiseAt + (turnAt - cruiseAt) * turnThere;
    float room = std::max(0.0f, distance(body.position(), target) - kCornerMargin);
    wanted = std::min(wanted, std::sqrt(cornerSpeed * cornerSpeed + 2.0f * decel * room));
    float descent = -std::asin(std::clamp(body.forward().y, -1.0f, 1.0f)) * kRadToDeg;
    if (std::max(descent, descentAhead(car)) > steepAt) wanted = std::min(wanted, slopeAt);

    const float speed = car.speed;
    if (speed > wanted + margin && car.velocity > 0) {
        // Pushing back while rolling forward brakes, as it does for a player.
        c.throttle = -1;
        c.brake = true;
        stuckFor_ = 0;
        return c;
    }
    c.throttle = std::clamp((wanted - speed) * 0.5f + 0.3f, 0.3f, 1.0f);

    stuckFor_ = speed < stuckSpeed ? stuckFor_ + dt : 0;
    if (stuckFor_ > stuckTime) {
        stuckFor_ = 0;
        backOutLeft_ = backOutTime;
    }
    return c;
}

void Autopilot::apply(CarController* car, const Command& c) {
    InputState& input = *services().input;
    // Other builds take the command through the shared input state and do not need the car; a
    // phone build needs it, so null ends the call there.
    if (!input.isPhoneBuild()) {
        input.setAxis(Axis::Horizontal, c.steer);
        input.setAxis(Axis::Vertical, c.throttle);
        input.setKey(Key::Space, c.brake);
        return;
    }
    if (!car) return;
    // Under the tilt scheme a player steers by tilting the device; the setter ignores the value.
    if (CarController::isTilt) input.setAcceleration({c.steer, input.acceleration().y, input.acceleration().z});
    else car->setSteerValue(c.steer);
    car->setRaceValue(c.throttle);
    car->handBrake(c.brake ? brakeTorque : 0.0f);
    car->ishandBrake(c.brake);
}
