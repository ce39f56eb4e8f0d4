/*
 * Takes a level run from scene set-up to its single ending. Creation builds the terrain and
 * activates the first checkpoint, the first frame loads the stored best run, and physics steps
 * then count time once isGameStarted, which this code only clears, has become true. Checkpoints
 * passed on the way record splits and move the restart pose. Both endings set runEnded_ before
 * their side effects, so whichever comes first shuts out the other, while finishReached_ and
 * assisted_ decide whether the time may be stored.
 */
#include "play/GameplayScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontend/ProgressKeys.h"
#include "platform/Feedback.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Widgets.h"
#include "platform/PhysicsBody.h"
#include "platform/WheelSim.h"
#include "play/Adverts.h"
#include "vehicle/CarController.h"

bool GameplayScript::isGameStarted = false;
bool GameplayScript::isGameComplete = false;
int GameplayScript::checkPointCount = 0;

namespace {
constexpr int kLevelReward = 1000;           ///< cash for a completed level
constexpr float kRestartLift = 0.5f;         ///< m above where the vehicle passed, so it settles onto the ground
}  // namespace

// CheckPoints is left out of the registered fields because onCreate finds that node by name.
void GameplayScript::reflect(TypeBuilder<GameplayScript>& t) {
    t.field("PauseDialog", &GameplayScript::PauseDialog)
        .field("GameButtons", &GameplayScript::GameButtons)
        .field("TimeText", &GameplayScript::TimeText)
        .field("bestTime", &GameplayScript::bestTime)
        .field("LevelTime", &GameplayScript::LevelTime)
        .field("currentTime", &GameplayScript::currentTime)
        .field("isplayingThisLevelFirstTime", &GameplayScript::isplayingThisLevelFirstTime)
        .field("GameCompleteDialog", &GameplayScript::GameCompleteDialog)
        .field("GameFailDialog", &GameplayScript::GameFailDialog)
        .field("isFinalPointActivated", &GameplayScript::isFinalPointActivated)
        .field("LevelsParent", &GameplayScript::LevelsParent)
        .field("Controls", &GameplayScript::Controls)
        .operation("EnableNextCheckPoint", &GameplayScript::EnableNextCheckPoint)
        .operation("HideGameButtons", &GameplayScript::HideGameButtons)
        .operation("ShowGameButtons", &GameplayScript::ShowGameButtons)
        .operation("ControlsButtonsActive", &GameplayScript::ControlsButtonsActive)
        .operation("ControlsButtonsHide", &GameplayScript::ControlsButtonsHide)
        .operation("ShowGameOver", &GameplayScript::ShowGameOver)
        .operation("ShowGameComplete", &GameplayScript::ShowGameComplete)
        .operation("PauseButtonClicked", &GameplayScript::PauseButtonClicked)
        .operation("ShowPauseDailog", &GameplayScript::ShowPauseDailog)
        .operation("RestartFromCheckpoint", &GameplayScript::RestartFromCheckpoint);
}
OFFROAD_REFLECT(GameplayScript)

void GameplayScript::onCreate() {
    // The count is static and outlives a scene, so it must go back to 0 before it is used below as
    // the index of the first checkpoint.
    checkPointCount = 0;
    services().store->setInt(kCheckPointCount, 0);
    scene().instantiate("GameTerrain");
    // Looked up after the terrain is instantiated, so a "LightParent" that arrives with the
    // terrain is found too.
    CheckPoints = scene().find("LightParent");
    isFinalPointActivated = false;
    // All checkpoints go dark first, then only the first is switched on; in the other order the
    // first would be switched off again.
    DisableAllCheckPoints();
    if (SceneNode* parent = present(CheckPoints, "CheckPoints"))
        if (SceneNode* first = parent->child(static_cast<size_t>(checkPointCount))) first->setActive(true);
}

void GameplayScript::onFirstFrame() {
    isplayingThisLevelFirstTime = true;
    isGameStarted = false;
    isGameComplete = false;
    currentTime = LevelTime;
    // The best run is read once, so the checkpoints compare against it without touching the store.
    SettingsStore& store = *services().store;
    level_ = store.getInt(kCurrentLevel, kCurrentLevelDefault);
    vehicle_ = store.getInt(kSelectedBus, kSelectedBusDefault);
    // A negative stored value is treated as 0, which stands for "no best run" here and in
    // storeBestTime. Without a best run the splits below are set to 0 and the store is not asked
    // for them.
    previousBest_ = std::max(0, store.getInt(bestTimeKey(level_, vehicle_), kBestTimeDefault));
    for (size_t i = 0; i < kMaxSplits; ++i)
        bestSplits_[i] = previousBest_ ? std::max(0, store.getInt(bestSplitKey(level_, vehicle_, static_cast<int>(i) + 1), 0)) : 0;
}

/// While the player reads the objective the vehicle stands on its brakes, so it does not roll
/// off its start (with the dial counting it) before the run begins.
void GameplayScript::holdUntilStarted() {
    // This branch repeats on each physics step until the start, so the brakes stay on even if
    // something else lets go of them in between.
    if (!isGameStarted) {
        CarController* car = scene().findFirstActive<CarController>();
        if (!car) return;
        car->ishandBrake(true);
        car->handBrake(car->maxBrakeTorque);
        held_ = car;
    } else if (CarController* car = held_.get()) {
        // Clearing held_ makes this release happen once. Without the reset each later step would
        // undo the player's own hand brake.
        car->ishandBrake(false);
        car->handBrake(0);
        held_.reset();
    }
}

void GameplayScript::onPhysicsStep() {
    // Must come before the early return, because the vehicle has to be held while the run has not
    // started yet.
    holdUntilStarted();
    if (!isGameStarted || finishReached_ || runEnded_) return;
    // The first counted step saves the starting pose, so a restart before any checkpoint returns
    // the vehicle to its start.
    if (!startPoseTaken_) {
        if (CarController* car = scene().findFirstActive<CarController>()) {
            restartPosition_ = car->node().position();
            restartYaw_ = car->node().eulerAngles().y;
        }
        startPoseTaken_ = true;
    }
    // Time is counted in whole steps of 20 ms: 3000 steps make 60000 ms, whatever the frame rate
    // was.
    ++runSteps_;
}

void GameplayScript::finishStarted() {
    // Set even when the run has not started, since it is what makes failRun and ShowGameOver
    // ignore later fails. It does not block ShowGameComplete, which still has to end the run.
    finishing_ = true;
    if (isGameStarted) finishReached_ = true;
}

void GameplayScript::RestartFromCheckpoint() {
    if (!isGameStarted || finishReached_ || runEnded_) return;
    CarController* car = present(scene().findFirstActive<CarController>(), "CarController");
    if (!car) return;
    SceneNode& vehicle = car->node();
    // Only the heading is restored; pitch and roll become 0, so a vehicle that was tilted or
    // overturned comes back upright.
    vehicle.setPosition(restartPosition_ + Vec3{0, kRestartLift, 0});
    vehicle.setEulerAngles({0, restartYaw_, 0});
    // The node was moved directly, so the physics body has to take over the new pose before it
    // simulates further.
    if (auto* body = vehicle.getComponent<PhysicsBody>()) body->syncFromNode();
    // Wheel spin is held by each wheel's simulation and not by the node, so moving the vehicle
    // does not clear it.
    for (AxleInfo& axle : car->axleInfos)
        for (WheelInfo* wheel : {&axle.leftWheel, &axle.rightWheel})
            if (WheelSim* sim = wheel->collider.get()) sim->setSpin(0);
    // Penalties add up: two restarts put 10000 ms on runMillis. The steps already counted and the
    // splits already recorded are kept.
    penaltyMillis_ += kCheckpointPenaltyMillis;
    assisted_ = true;
    ++checkpointRestarts_;
    logInfo("restarted at the last checkpoint: +", kCheckpointPenaltyMillis / 1000, " s, the run is assisted");
}

// Stores the run as the new best only if it was unassisted, reached the finish and beat the old
// time; an equal time changes nothing. For example, with a best of 60000 ms a run of 59980 ms is
// stored and one of 60000 ms is not. Callers must settle assisted_ and finishReached_ first.
void GameplayScript::storeBestTime() {
    if (assisted_ || !finishReached_) return;
    const int millis = runMillis();
    if (previousBest_ > 0 && millis >= previousBest_) return;
    SettingsStore& store = *services().store;
    store.setInt(bestTimeKey(level_, vehicle_), millis);
    // Split keys count from 1 while the array counts from 0. Splits are plain step times without
    // penalties, which fits because an assisted run has already returned above.
    for (size_t i = 0; i < splitCount_; ++i)
        store.setInt(bestSplitKey(level_, vehicle_, static_cast<int>(i) + 1), static_cast<int>(splitSteps_[i]) * kStepMillis);
    newBest_ = true;
}

void GameplayScript::onFrame() {
    SceneNode* parent = CheckPoints.get();
    // The flag latches once the checkpoint parent is empty. A parent that is gone altogether does
    // not set it.
    if (!isFinalPointActivated && parent && parent->childCount() == 0) isFinalPointActivated = true;
    if (!isGameStarted) return;
    // This displayed timer starts from LevelTime and adds frame time; medals of speed are decided
    // by the separate step count in runMillis, not by this value.
    currentTime += services().clock->deltaTime();
    ToMinuteSeconds(currentTime);
}

const std::string& GameplayScript::ToMinuteSeconds(float time) {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no label.
    static const std::string kNoLabel;
    TextLabel* label = present(TimeText, "TimeText");
    if (!label) return kNoLabel;
    char text[kTimerTextCapacity];
    int length = formatMinuteSeconds(time, text);
    label->text.assign(text, static_cast<size_t>(length));  // reuses the label's buffer
    return label->getText();
}

// Records the passed gate, then activates the child at checkPointCount and lowers the count by
// one. Called with the count at 0, it activates child 0 and leaves -1.
void GameplayScript::EnableNextCheckPoint() {
    if (isGameStarted && !finishReached_ && !runEnded_) {
        // Gates beyond the 64th get no split, which keeps the write inside the array, but they
        // still move the restart pose below.
        if (splitCount_ < kMaxSplits) splitSteps_[splitCount_++] = runSteps_;
        if (CarController* car = scene().findFirstActive<CarController>()) {
            restartPosition_ = car->node().position();
            restartYaw_ = car->node().eulerAngles().y;
        }
    }
    if (SceneNode* parent = present(CheckPoints, "CheckPoints"))
        if (checkPointCount >= 0)
            if (SceneNode* next = parent->child(static_cast<size_t>(checkPointCount))) next->setActive(true);
    --checkPointCount;
}

void GameplayScript::DisableAllCheckPoints() {
    SceneNode* parent = present(CheckPoints, "CheckPoints");
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) parent->child(i)->setActive(false);
}

void GameplayScript::HideGameButtons() {
    for (auto& b : GameButtons)
        if (b) b->setActive(false);
}

void GameplayScript::ShowGameButtons() {
    for (auto& b : GameButtons)
        if (b) b->setActive(true);
}

void GameplayScript::ControlsButtonsActive() {
    if (SceneNode* c = present(Controls, "Controls")) c->setActive(true);
}

void GameplayScript::ControlsButtonsHide() {
    if (SceneNode* c = present(Controls, "Controls")) c->setActive(false);
}

// A missing node or emitter only logs a warning, so a scene without the sound can still finish its
// run.
void GameplayScript::playSound(const char* nodeName) {
    SceneNode* n = scene().find(nodeName);
    SoundEmitter* sound = n ? n->getComponent<SoundEmitter>() : nullptr;
    if (sound) sound->play();
    else logWarning("GameplayScript on '", node().name(), "': no sound node '", nodeName, "'");
}

// The switch has no default, which lets compilers warn when a new FailCause lacks a text. The
// empty string covers values outside the enum.
const char* GameplayScript::failReasonText(FailCause cause) {
    switch (cause) {
        case FailCause::Knocks: return "Wrecked: too many knocks";
        case FailCause::RolledOver: return "The vehicle rolled over";
        case FailCause::Water: return "The vehicle went into the water";
        case FailCause::Fell: return "The vehicle fell off the course";
        case FailCause::Flooded: return "The engine flooded: the water was too deep";
    }
    return "";
}

// Writes the reason before ShowGameOver reveals the dialog. It repeats that method's guard so that
// a late fail cannot change the text of a run already decided.
void GameplayScript::failRun(FailCause cause) {
    if (runEnded_ || finishing_) return;
    // The dialog's "Reason" line; a canvas without one still fails the run.
    if (SceneNode* dialog = GameFailDialog.get())
        if (SceneNode* line = dialog->findChild("Reason"))
            if (auto* label = line->getComponent<TextLabel>()) label->setText(failReasonText(cause));
    ShowGameOver();
}

void GameplayScript::ShowGameOver() {
    if (runEnded_ || finishing_) return;
    runEnded_ = true;
    playSound("LevelFailSound");
    // Set on a fail as well as on a completion, so it means the run is over; runCompleted_ tells
    // the two apart.
    isGameComplete = true;
    ControlsButtonsHide();
    if (SceneNode* d = present(GameFailDialog, "GameFailDialog")) d->setActive(true);
    logDebug("GameOver");
    adverts::showInterstitial(services());
    // A fail pays nothing, yet the balance is still written back, with its default if none was
    // stored.
    AddCash(0);
}

void GameplayScript::ShowGameComplete() {
    if (runEnded_) return;
    // Completion can arrive without finishStarted, and storeBestTime refuses a run whose finish
    // was not reached.
    if (isGameStarted) finishReached_ = true;
    runEnded_ = true;
    runCompleted_ = true;
    // Has to precede storeBestTime, which would otherwise record a slowed run as a best time.
    if (services().clock->runAssisted()) assisted_ = true;  // driven at a slower game speed
    storeBestTime();
    playSound("LevelCompleteSound");
    SettingsStore& store = *services().store;
    int total = store.getInt(kTotalLevels, kTotalLevelsDefault);
    // Completing the highest level in the count raises it by one: level 3 of 3 makes it 4, while
    // replaying level 2 leaves it at 3.
    if (store.getInt(kCurrentLevel, kCurrentLevelDefault) == total) store.setInt(kTotalLevels, total + 1);
    isGameComplete = true;
    if (SceneNode* d = present(GameCompleteDialog, "GameCompleteDialog")) d->setActive(true);
    adverts::showInterstitial(services());
    AddCash(kLevelReward);
    logDebug("Condition1");
}

void GameplayScript::AddCash(int cashWin) {
    logDebug("condition2");
    SettingsStore& store = *services().store;
    store.setInt(kUserCash, store.getInt(kUserCash, kUserCashDefault) + cashWin);
}

void GameplayScript::PauseButtonClicked() {
    ControlsButtonsHide();
    ShowPauseDailog();
    services().clock->setTimeScale(0);
    logDebug("time scale ", services().clock->timeScale());
    adverts::showVideoOrInterstitial(services());
}

// Stops the game clock itself as well, so opening the dialog directly pauses the game just as the
// pause button does.
void GameplayScript::ShowPauseDailog() {
    if (SceneNode* d = present(PauseDialog, "PauseDialog")) d->setActive(true);
    services().clock->setTimeScale(0);
}
