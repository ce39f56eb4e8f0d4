/*
 * Records each run while it is driven and saves the finished ones. sceneLoaded empties the
 * buffers; then, for each physics step, beforePhysicsStep stores the input if it changed, and
 * physicsStep counts the step and samples the vehicle. frameEnd calls finishRun once the level
 * reports the end, which fills the header, trims the tail and publishes the result as lastRun_.
 * With a recording given to replayInputs, its inputs are applied first and the run is recorded in
 * the same way.
 */
#include "replay/RunRecorder.h"

#include "frontend/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "play/GameplayScript.h"
#include "play/ObjectiveDialogScript.h"
#include "replay/LevelContentHash.h"
#include "replay/PhysicsVersion.h"
#include "replay/RecordingFile.h"
#include "replay/VehicleTap.h"
#include "vehicle/CarController.h"

namespace {
constexpr size_t kReservedSteps = 30000;  ///< 10 minutes of steps; a longer run grows its buffers
RunRecorder* gRecorder = nullptr;
}  // namespace

RunRecorder::~RunRecorder() {
    // The test keeps an older recorder's destruction from unregistering a newer one.
    if (gRecorder == this) gRecorder = nullptr;
}

const Recording* RunRecorder::lastRunRecorded() {
    return gRecorder && gRecorder->lastRun_ ? &*gRecorder->lastRun_ : nullptr;
}

RunRecorder::RunRecorder(Runtime& runtime, RecorderSetup setup) : runtime_(runtime), setup_(std::move(setup)) {
    // Inputs are stored only on change, so a quarter of the steps, 7500 entries, is set aside for
    // them.
    run_.inputs.reserve(kReservedSteps / 4);
    run_.samples.reserve(kReservedSteps / kSampleEvery);
    run_.splitSteps.reserve(GameplayScript::kMaxSplits);
    gRecorder = this;
}

void RunRecorder::replayInputs(const Recording& recording) {
    replay_ = recording;
    replayCursor_ = 0;
}

// Clearing the vectors keeps their reserved memory. lastRun_ and replay_ are left alone, so the
// previous run stays available and a given recording plays again from its first entry.
void RunRecorder::sceneLoaded(Scene& scene) {
    step_ = 0;
    recording_ = started_ = ended_ = false;
    restartsSeen_ = 0;
    replayCursor_ = 0;
    level_.reset();
    car_.reset();
    run_.scene = scene.name();
    run_.inputs.clear();
    run_.samples.clear();
    run_.splitSteps.clear();
    run_.finished = run_.assisted = false;
    run_.startStep = run_.finishSteps = run_.penaltyMillis = 0;
}

bool RunRecorder::findLevel(Scene& scene) {
    if (!level_) {
        level_ = scene.findFirstActive<GameplayScript>();
        if (!level_) return false;
    }
    CarController* car = car_.get();
    // The level is kept once found, but the vehicle is looked up again whenever the known one is
    // gone, inactive or disabled.
    if (!car || !car->isActiveAndEnabled()) car_ = scene.findFirstActive<CarController>();
    return car_.get() != nullptr;
}

// The cursor only moves forward, so steps must be asked for in rising order. With entries at 0, 40
// and 90, step 60 stops at the entry from 40. Null means there is no entry at or before the step.
const DriveInput* RunRecorder::replayedInputAt(uint32_t step) {
    const auto& inputs = replay_->inputs;
    while (replayCursor_ + 1 < inputs.size() && inputs[replayCursor_ + 1].first <= step) ++replayCursor_;
    if (replayCursor_ >= inputs.size() || inputs[replayCursor_].first > step) return nullptr;
    return &inputs[replayCursor_].second;
}

void RunRecorder::beforePhysicsStep(Scene& scene) {
    if (ended_ || !findLevel(scene)) return;
    GameplayScript& level = *level_;
    CarController& car = *car_;
    if (replay_) {
        if (const DriveInput* drive = replayedInputAt(step_)) {
            // An entry can hold for many steps, but its start and restart events belong to its
            // first step alone; without this test a restart would repeat on every step the entry
            // covers.
            const bool eventStep = replay_->inputs[replayCursor_].first == step_;
            if (eventStep && (drive->bits & DriveInput::kStart) && !GameplayScript::isGameStarted)
                if (auto* objective = scene.findFirstActive<ObjectiveDialogScript>()) objective->OkButtonClicked();
            if (eventStep && (drive->bits & DriveInput::kCheckpointRestart)) level.RestartFromCheckpoint();
            applyDriveInput(*drive, runtime_.input(), car);
        }
    }
    // Taken after the replayed input is applied, so a replayed run records what it was actually
    // given.
    DriveInput drive = captureDriveInput(runtime_.input(), car);
    if (GameplayScript::isGameStarted && !started_) {
        started_ = true;
        run_.startStep = step_;
        drive.bits |= DriveInput::kStart;
    }
    if (level.checkpointRestarts() != restartsSeen_) {
        restartsSeen_ = level.checkpointRestarts();
        drive.bits |= DriveInput::kCheckpointRestart;
    }
    // The first entry is stored whatever its value. step_ does not advance until recording_ is
    // set, so that entry is at step 0.
    if (!recording_ || !(drive == lastInput_)) run_.inputs.emplace_back(step_, drive);
    lastInput_ = drive;
    recording_ = true;
}

void RunRecorder::physicsStep(Scene&, float) {
    if (!recording_ || ended_) return;
    // Counted before sampling, so the first sample is the state after step 1.
    ++step_;
    if (step_ % kSampleEvery == 0)
        if (CarController* car = car_.get()) run_.samples.push_back(sampleVehicle(*car));
}

void RunRecorder::frameEnd(Scene& scene) {
    if (recording_ && !ended_ && level_ && level_->runEnded()) finishRun(scene);
}

void RunRecorder::finishRun(Scene& scene) {
    ended_ = true;
    GameplayScript& level = *level_;
    run_.physicsVersion = kPhysicsVersion;
    run_.seed = setup_.seed;
    run_.touch = setup_.touch;
    SettingsStore& store = runtime_.store();
    run_.level = store.getInt(kCurrentLevel, kCurrentLevelDefault);
    run_.vehicle = store.getInt(kSelectedBus, kSelectedBusDefault);
    run_.finished = level.runCompleted() && level.finishReached();
    run_.assisted = level.assisted();
    run_.finishSteps = level.runSteps();
    run_.penaltyMillis = static_cast<uint32_t>(level.penaltyMillis());
    for (size_t i = 0; i < level.splitCount(); ++i) run_.splitSteps.push_back(level.splitSteps(i));
    // The run ends at the finish; what follows (the finish sequence) is not part of it.
    const uint32_t end = run_.startStep + run_.finishSteps;
    while (!run_.inputs.empty() && run_.inputs.back().first >= end && run_.inputs.size() > 1) run_.inputs.pop_back();
    // With startStep 100 and finishSteps 3000 the end is step 3100: input changes from there on
    // are dropped, though one entry is always kept, and at most 3100 samples remain. The min stops
    // resize from adding blank samples to a shorter track.
    run_.samples.resize(std::min<size_t>(run_.samples.size(), end / kSampleEvery));
    std::string error;
    run_.levelHash = levelContentHash(runtime_.assets(), scene.name(), error);
    // A failed hash is only logged; the run is still kept and may be saved.
    if (!error.empty()) logWarning("recording of ", scene.name(), ": ", error);
    // Set before the test below, so failed or unsaved runs can be replayed too.
    lastRun_ = run_;
    if (!run_.finished || setup_.dataDir.empty()) return;
    writeError_.clear();
    auto write = [&](const char* kind) {
        std::string problem;
        if (!writeRecordingFile(runFilePath(setup_.dataDir, run_.level, run_.vehicle, kind), run_, problem)) {
            // If both writes fail, the message from the second one remains.
            writeError_ = problem;
            logWarning("the run was not saved: ", problem);
        }
    };
    // Each finished run replaces "last"; "best" is written as well only when the level reports a
    // new best.
    write("last");
    if (level.setNewBest()) write("best");
}
