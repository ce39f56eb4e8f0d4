// The vehicle's crash and finish sequences. Every "hurdle" contact takes a bite out of the
// damage bar; an empty bar starts the fail sequence and a finish trigger the finish sequence.
// Both hide the driving controls, switch the chase camera's velocity following off (so it takes
// the turning `com1` node's yaw) and report to the level play controller 4 s of game time later.
// The level decides what a second report means: a run ends once.

#include "camera/FollowCamera.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "play/LevelPlay.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kHurdleDamage = 0.15f;  ///< of a full bar per "hurdle" contact
constexpr float kSequenceDelay = 4.0f;  ///< s of game time from a sequence's start to its result
constexpr float kTurnRate = 15.0f;      ///< °/s `com1` turns once a sequence has started

void stopFollowingVelocity(SceneNode* cameraNode) {
    if (FollowCamera* camera = cameraNode ? cameraNode->getComponent<FollowCamera>() : nullptr)
        camera->followSettings().followVelocity = false;
}
}  // namespace

void CarController::onContactBegin(const Contact& contact) {
    if (!contact.other || !contact.other->compareTag("hurdle")) return;
    logDebug("CollideWith", contact.other->name());
    ImageWidget* bar = present(healthbar, "healthbar");
    if (bar && bar->fillAmount() > 0) bar->setFillAmount(bar->fillAmount() - kHurdleDamage);
}

void CarController::onFrame() {
    if (ImageWidget* bar = healthbar.get(); bar && bar->fillAmount() == 0 && ishealthbar) cameramoveonfail();
    if (!isgameover) return;
    if (SceneNode* pivot = present(com1, "com1")) {
        // A turn about the world's vertical axis adds to the yaw and leaves pitch and roll.
        float turn = kTurnRate * services().clock->deltaTime();
        pivot->setRotation(Quat::axisAngle(Vec3::up(), turn) * pivot->rotation());
    }
}

void CarController::cameramoveonfail() {
    ishealthbar = false;
    if (LevelPlay* level = present(scene().findFirstActive<LevelPlay>(), "GameplayScript")) level->ControlsButtonsHide();
    isgameover = true;
    stopFollowingVelocity(present(mycamera, "mycamera"));
    invoke("showgamecomplete", kSequenceDelay);
}

void CarController::showgamecomplete() {
    if (LevelPlay* level = present(scene().findFirstActive<LevelPlay>(), "GameplayScript")) level->failRun(FailCause::Knocks);
}

void CarController::gamecompleteanim() {
    isgameover = true;
    if (LevelPlay* level = present(scene().findFirstActive<LevelPlay>(), "GameplayScript")) {
        level->finishStarted();
        level->ControlsButtonsHide();
    }
    stopFollowingVelocity(present(mycamera, "mycamera"));
    invoke("gamecompletefinal", kSequenceDelay);
}

void CarController::gamecompletefinal() {
    if (LevelPlay* level = present(scene().findFirstActive<LevelPlay>(), "GameplayScript")) level->ShowGameComplete();
}

void CarController::Active(bool state) { vehicleIsActive = state; }
