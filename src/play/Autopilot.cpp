#include "play/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "play/CourseTriggers.h"
#include "play/GameplayScript.h"
#include "vehicle/CarController.h"

void Autopilot::reflect(TypeBuilder<Autopilot>& t) {
    t.field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .field("turnSpeed", &Autopilot::turnSpeed)
        .field("sharpTurnAngle", &Autopilot::sharpTurnAngle)
        .field("fullLockAngle", &Autopilot::fullLockAngle)
        .field("steepSlope", &Autopilot::steepSlope)
        .field("slopeSpeed", &Autopilot::slopeSpeed)
        .field("brakeMargin", &Autopilot::brakeMargin)
        .field("stuckSpeed", &Autopilot::stuckSpeed)
        .field("stuckTime", &Autopilot::stuckTime)
        .field("backOutTime", &Autopilot::backOutTime)
        .field("brakeTorque", &Autopilot::brakeTorque);
}
OFFROAD_REFLECT(Autopilot)

bool Autopilot::currentTarget(Vec3& out) const {
    if (SceneNode* checkpoints = scene().find("LightParent")) {
        for (size_t i = 0; i < checkpoints->childCount(); ++i) {
            SceneNode* c = checkpoints->child(i);
            if (c->activeInHierarchy() && !c->isDestroyed()) {
                out = c->position();
                return true;
            }
        }
    }
    if (finish* goal = scene().findFirstActive<finish>()) {
        out = goal->node().position();
        return true;
    }
    return false;
}

void Autopilot::onFrame() {
    CarController* car = scene().findFirstActive<CarController>();
    if (!car) return;
    GameplayScript* level = scene().findFirstActive<GameplayScript>();
    Vec3 target;
    bool driving = !car->isgameover && !(level && level->runEnded()) && currentTarget(target);
    if (!driving) {
        apply(car, {0, 0, true});
        return;
    }
    apply(car, decide(*car, target, services().clock->deltaTime()));
}

void Autopilot::onDisable() { apply(scene().findFirstActive<CarController>(), {}); }

Autopilot::Command Autopilot::decide(const CarController& car, Vec3 target, float dt) {
    const SceneNode& body = car.node();
    Vec3 toTarget = body.inverseTransformDirection(target - body.position());
    float headingError = std::atan2(toTarget.x, toTarget.z) * kRadToDeg;  // positive: target to the right
    Command c;
    c.steer = std::clamp(headingError / fullLockAngle, -1.0f, 1.0f);

    if (backOutLeft_ > 0) {
        backOutLeft_ -= dt;
        c.steer = -c.steer;  // reversing turns the nose the other way
        c.throttle = -1;
        return c;
    }

    float turn = std::min(std::fabs(headingError) / sharpTurnAngle, 1.0f);
    float wanted = cruiseSpeed + (turnSpeed - cruiseSpeed) * turn;
    float descent = -std::asin(std::clamp(body.forward().y, -1.0f, 1.0f)) * kRadToDeg;
    if (descent > steepSlope) wanted = std::min(wanted, slopeSpeed);

    float speed = car.speed;
    if (speed > wanted + brakeMargin && car.velocity > 0) {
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
    if (!input.isPhoneBuild()) {
        // Pushing the throttle back while rolling forward brakes, as it does for a player.
        input.setAxis(Axis::Horizontal, c.steer);
        input.setAxis(Axis::Vertical, c.brake ? -1.0f : c.throttle);
        return;
    }
    if (!car) return;
    // Under the tilt scheme a player steers by tilting the device; the setter ignores the value.
    if (CarController::isTilt) input.setAcceleration({c.steer, input.acceleration().y, input.acceleration().z});
    else car->setSteerValue(c.steer);
    car->setRaceValue(c.brake ? 0.0f : c.throttle);
    car->handBrake(c.brake ? brakeTorque : 0.0f);
    car->ishandBrake(c.brake);
}
