#pragma once
// Records every level run: before each physics step, what will reach the vehicle (kept where
// it changes); after it, the vehicle's state every kSampleEvery steps. When the run ends the
// recording is finished off and a completed run is written to the data folder as the level's
// "last" run, and as its "best" when it set the best time. Buffers are reserved once, so a
// step records without allocating.
//
// It can also feed a recording's inputs back in (re-simulation): then the recorded inputs,
// the objective's OK and the checkpoint restarts happen at their recorded steps, and nothing
// else reaches the vehicle.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "platform/Handle.h"
#include "replay/Recording.h"

class CarController;
class GameplayScript;

struct RecorderSetup {
    std::filesystem::path dataDir;  ///< empty: keep runs in memory only
    uint64_t seed = 0;
    bool touch = false;
};

class RunRecorder final : public RuntimeSystem {
public:
    RunRecorder(Runtime& runtime, RecorderSetup setup);
    ~RunRecorder() override;

    /// The last run that ended in the running game, for the replay and the telemetry page
    /// (components reach it here, as there is one game per process); nullptr before one ends.
    static const Recording* lastRunRecorded();

    /// Re-simulates `recording` from the next scene load on.
    void replayInputs(const Recording& recording);

    /// The last run that ended in this game (completed or failed), if any.
    const std::optional<Recording>& lastRun() const { return lastRun_; }
    /// The run being recorded.
    const Recording& current() const { return run_; }
    uint32_t stepsSinceLoad() const { return step_; }
    /// The last write problem, one line (empty when the last write worked).
    const std::string& writeError() const { return writeError_; }

    void sceneLoaded(Scene& scene) override;
    void beforePhysicsStep(Scene& scene) override;
    void physicsStep(Scene& scene, float step) override;
    void frameEnd(Scene& scene) override;

private:
    bool findLevel(Scene& scene);
    void finishRun(Scene& scene);
    const DriveInput* replayedInputAt(uint32_t step);

    Runtime& runtime_;
    RecorderSetup setup_;
    Recording run_;
    std::optional<Recording> lastRun_;
    std::optional<Recording> replay_;
    size_t replayCursor_ = 0;
    Handle<GameplayScript> level_;
    Handle<CarController> car_;
    uint32_t step_ = 0;
    bool recording_ = false, started_ = false, ended_ = false;
    int restartsSeen_ = 0;
    DriveInput lastInput_;
    std::string writeError_;
};
