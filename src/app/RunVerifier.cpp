/*
 * Drives a list of recorded inputs through a fresh game and judges the state it ends in. Both
 * entry points go through startFor, which sets up a game in a temporary folder, feeds the inputs
 * to its RunRecorder and loads the scene; they then step frames until the recorder reports a
 * result or a step limit is reached. verifyRecordedRun compares that result with the file, while
 * goldenDriveHash returns the hash of a built-in drive.
 */
#include "app/RunVerifier.h"

#include <cstdlib>
#include <optional>

#include "frontend/ProgressKeys.h"
#include "play/GameplayScript.h"
#include "replay/LevelContentHash.h"
#include "replay/PhysicsVersion.h"
#include "replay/RecordingFile.h"
#include "replay/RunRecorder.h"

namespace {

constexpr uint32_t kOvertimeSteps = 500;  ///< 10 s past the recorded finish before giving up
constexpr uint32_t kGoldenSteps = 600;    ///< 12 s of driving

/// A data folder of its own, so a check never reads or changes the player's progress.
class ScratchFolder {
public:
    // mkdtemp writes the unique name over the X characters in place, so it needs a writable
    // string. On failure `path_` stays empty, which startFor checks before it uses the folder.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "offroad-verify-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string clockText(uint32_t millis) {
    char text[kTimerTextCapacity];
    int n = formatMinuteSeconds(millis / 1000.0, text);
    return std::string(text, static_cast<size_t>(n));
}

/// Starts a quiet game for `recording` in `folder`; nullptr with `error` set.
std::unique_ptr<Game> startFor(const Recording& recording, const GameOptions& base, const ScratchFolder& folder,
                               std::string& error) {
    if (folder.path().empty()) {
        error = "no temporary folder to re-simulate in";
        return nullptr;
    }
    // Seed and touch mode come from the recording, not from the caller, because the replay has to
    // start under the conditions of the recorded run.
    GameOptions options = base;
    options.dataDir = folder.path();
    options.seed = recording.seed;
    options.phoneBuild = recording.touch;
    auto game = Game::create(options, error);
    if (!game) return nullptr;
    // Level, vehicle and inputs are set before the scene loads, so they are in place for whatever
    // reads them during loading.
    game->store().setInt(kCurrentLevel, recording.level);
    game->store().setInt(kSelectedBus, recording.vehicle);
    game->findSystem<RunRecorder>()->replayInputs(recording);
    if (std::string e = game->runtime().loadSceneNow(recording.scene); !e.empty()) {
        error = e;
        return nullptr;
    }
    return game;
}

}  // namespace

bool verifyRecordedRun(const std::filesystem::path& file, const GameOptions& options, double frameDelta,
                       std::string& line) {
    Recording recorded;
    if (!readRecordingFile(file, recorded, line)) return false;
    const std::string where = file.string() + ": ";
    if (recorded.physicsVersion != kPhysicsVersion) {
        line = where + "recorded with physics version " + std::to_string(recorded.physicsVersion) +
               ", this build simulates version " + std::to_string(kPhysicsVersion);
        return false;
    }
    // Declared before `game`, so it is destroyed after it: the folder is removed only once the
    // game is gone. goldenDriveHash keeps the same order.
    ScratchFolder folder;
    std::string error;
    auto game = startFor(recorded, options, folder, error);
    if (!game) {
        line = where + error;
        return false;
    }
    uint64_t levelHash = levelContentHash(game->assets(), recorded.scene, error);
    if (levelHash != recorded.levelHash) {
        line = where + (error.empty() ? recorded.scene + " has changed since the run was recorded" : error);
        return false;
    }
    RunRecorder& recorder = *game->findSystem<RunRecorder>();
    // With startStep 100 and finishSteps 3000 the replay is given up at step 3600.
    const uint32_t limit = recorded.startStep + recorded.finishSteps + kOvertimeSteps;
    const float dt = static_cast<float>(frameDelta);
    while (!recorder.lastRun() && recorder.stepsSinceLoad() < limit) game->runtime().frame(dt);

    const std::string who = recorded.scene + ", vehicle " + std::to_string(recorded.vehicle) + ": ";
    const std::string claimed = "recorded " + clockText(recorded.finishMillis());
    const std::optional<Recording>& run = recorder.lastRun();
    if (!run || !run->finished) {
        line = who + "finish not reached, " + claimed + ": does not match";
        return false;
    }
    // The comparison is exact, with no tolerance. The state hash catches a replay that finishes on
    // the same step but in a different state.
    bool same = run->finished == recorded.finished && run->finishSteps == recorded.finishSteps &&
                run->penaltyMillis == recorded.penaltyMillis && run->stateHash() == recorded.stateHash();
    line = who + "finish " + clockText(run->finishMillis()) + ", " + claimed + (same ? ": match" : ": does not match");
    return same;
}

uint64_t goldenDriveHash(const GameOptions& options, std::string& error) {
    // Throttle, a bend, a hard stop, reverse with the drive toggles and a slow crawl forward:
    // every part of the drive train and all four wheels' contact work in these 12 s.
    Recording script;
    script.scene = "Level1";
    script.level = 1;
    script.vehicle = 1;
    script.seed = options.seed;
    // Entries are added in rising step order and only where the input changes. At 0.02 s a step,
    // step 50 is one second in.
    auto at = [&](uint32_t step, float vertical, float horizontal, uint16_t bits = DriveInput::kDriving) {
        DriveInput d;
        d.vertical = vertical;
        d.horizontal = horizontal;
        d.bits = bits;
        script.inputs.emplace_back(step, d);
    };
    at(0, 0, 0);
    at(50, 1, 0);
    at(200, 1, 0.6f);
    at(300, 0, 0, DriveInput::kDriving | DriveInput::kBrakeKey);
    // Each toggle key is down for a single step, AWD at 380 and ABS at 381, and both are up again
    // at 382 while the reversing input stays the same.
    at(380, -1, -0.4f, DriveInput::kDriving | DriveInput::kAwdKey);
    at(381, -1, -0.4f, DriveInput::kDriving | DriveInput::kAbsKey);
    at(382, -1, -0.4f);
    at(480, 0.4f, 0.2f);
    ScratchFolder folder;
    auto game = startFor(script, options, folder, error);
    if (!game) return 0;
    RunRecorder& recorder = *game->findSystem<RunRecorder>();
    while (recorder.stepsSinceLoad() < kGoldenSteps) game->runtime().frame(0.02f);
    // Reads the run in progress, because the drive stops at a fixed step count and not at a
    // finish.
    return recorder.current().stateHash();
}
