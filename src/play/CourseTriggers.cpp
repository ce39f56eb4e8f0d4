/*
 * Turns trigger contacts into run events. Nothing here keeps a pointer to the level: the active
 * GameplayScript is looked up at the moment of contact, and a scene without one gets a warning.
 * Checkpoints raise a static count and move the chain on, the finish hands over to the vehicle's
 * own sequence, and the failing volumes all go through one helper with their cause.
 */
#include "play/CourseTriggers.h"

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "play/GameplayScript.h"
#include "vehicle/CarController.h"

namespace {
// Null when the scene has no active level, so callers test the result; the warning names the
// trigger's type and node.
GameplayScript* levelPlay(const Component& trigger) {
    GameplayScript* level = trigger.scene().findFirstActive<GameplayScript>();
    if (!level) logWarning(trigger.typeInfo().name, " on '", trigger.node().name(), "': no GameplayScript in the scene");
    return level;
}

void failRun(const Component& trigger, FailCause cause) {
    if (GameplayScript* level = levelPlay(trigger)) level->failRun(cause);
}
}  // namespace

void PointHandler::reflect(TypeBuilder<PointHandler>&) {}
OFFROAD_REFLECT(PointHandler)

void PointHandler::onTriggerEnter(SceneNode& other) {
    if (!other.compareTag("Player")) return;
    // The count is raised and saved before the level enables the next checkpoint, and the arrow is
    // messaged last, when the chain has already moved on.
    GameplayScript::checkPointCount += 1;
    services().store->setInt(kCheckPointCount, GameplayScript::checkPointCount);
    if (GameplayScript* level = levelPlay(*this)) level->EnableNextCheckPoint();
    if (SceneNode* arrow = present(scene().findWithTag("Arrow"), "Arrow")) arrow->sendMessage("ChangeTarget");
    // Takes effect at the end of the frame: until then this is still child 0 of "LightParent".
    node().destroy();
}

void finish::reflect(TypeBuilder<finish>&) {}
OFFROAD_REFLECT(finish)

void finish::onTriggerEnter(SceneNode& other) {
    if (!other.compareTag("Player")) return;
    GameplayScript* level = levelPlay(*this);
    if (!level) return;
    // A missing dialog counts as not showing, so the finish sequence still starts.
    if (SceneNode* dialog = level->GameCompleteDialog.get(); dialog && dialog->activeInHierarchy()) return;
    if (CarController* car = present(scene().findFirstActive<CarController>(), "CarController")) car->gamecompleteanim();
}

void ColliderForGameOver::reflect(TypeBuilder<ColliderForGameOver>&) {}
OFFROAD_REFLECT(ColliderForGameOver)

void ColliderForGameOver::onTriggerEnter(SceneNode& other) {
    if (other.compareTag("Ground")) failRun(*this, FailCause::RolledOver);
}

void ColliderForGameOver::onPhysicsStep() {
    // On its side the roof never meets the ground, and the run would neither fail nor finish.
    const bool onSide = node().up().y < kSideUp;
    // One step back above the limit clears the timer, so only an unbroken 3 s counts. The up axis'
    // height is the cosine of the tilt: at 60 degrees it is 0.5 and the timer clears, at 80
    // degrees about 0.17 and it runs.
    onSideFor_ = onSide ? onSideFor_ + services().clock->fixedDeltaTime() : 0.0f;
    // The timer is not cleared here, so the call repeats on each further step the vehicle stays on
    // its side.
    if (onSideFor_ >= kSideSeconds) failRun(*this, FailCause::RolledOver);
}

void ColliderHandler::reflect(TypeBuilder<ColliderHandler>& t) { t.field("cause", &ColliderHandler::cause); }
OFFROAD_REFLECT(ColliderHandler)

void ColliderHandler::onTriggerEnter(SceneNode& other) {
    if (other.compareTag("Player")) failRun(*this, cause);
}

void GameEnd::reflect(TypeBuilder<GameEnd>&) {}
OFFROAD_REFLECT(GameEnd)

void GameEnd::onTriggerEnter(SceneNode& other) {
    SceneNode* parent = other.parent();
    // Logged ahead of the tag test, so colliders other than the vehicle's show up too; one without
    // a parent logs an empty name.
    logDebug(parent ? parent->name() : std::string());
    if (!other.compareTag("Player")) return;
    failRun(*this, FailCause::Fell);
    // The vehicle's "Player" colliders sit two levels below the node with its body.
    SceneNode* vehicle = parent ? parent->parent() : nullptr;
    // A kinematic body ignores gravity and forces, which stops the fall. This happens even when no
    // level was found to fail.
    if (PhysicsBody* body = vehicle ? vehicle->getComponent<PhysicsBody>() : nullptr) body->setKinematic(true);
    else logWarning("GameEnd on '", node().name(), "': no body two levels above '", other.name(), "'");
}
