/*
 * Loads a recorded run after a level starts and moves a copy of the vehicle along it. sceneLoaded
 * drops the previous level's state, frameEnd calls setUp until the level and car are found, and
 * from then on places the copy by the player's run step. When no usable recording is found the
 * copy stays empty and frameEnd does nothing more.
 */
#include "replay/GhostRace.h"

#include "frontend/ProgressKeys.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "play/GameplayScript.h"
#include "replay/LevelContentHash.h"
#include "replay/PhysicsVersion.h"
#include "replay/RecordingFile.h"
#include "vehicle/CarController.h"

namespace {
GhostRace* gGhostRace = nullptr;
}

GhostRace::GhostRace(Runtime& runtime, std::filesystem::path dataDir) : runtime_(runtime), dataDir_(std::move(dataDir)) {
    gGhostRace = this;
}

GhostRace::~GhostRace() {
    // A newer instance may have taken the pointer over; only the current one clears it.
    if (gGhostRace == this) gGhostRace = nullptr;
}

const Recording* GhostRace::currentGhostRun() { return gGhostRace && gGhostRace->run_ ? &*gGhostRace->run_ : nullptr; }

void GhostRace::sceneLoaded(Scene&) {
    run_.reset();
    level_.reset();
    copy_ = {};
    triedSetUp_ = false;
    // Taken over and cleared, so the request applies to this load alone.
    useLastRun_ = raceLastRunNext;
    raceLastRunNext = false;
}

// False means the level or car is not there yet and frameEnd tries again; true means the matter is
// settled, with or without a ghost.
bool GhostRace::setUp(Scene& scene) {
    GameplayScript* level = scene.findFirstActive<GameplayScript>();
    CarController* car = scene.findFirstActive<CarController>();
    if (!level || !car) return false;
    triedSetUp_ = true;
    level_ = level;
    if (dataDir_.empty()) return true;
    SettingsStore& store = runtime_.store();
    const int levelNumber = store.getInt(kCurrentLevel, kCurrentLevelDefault);
    const int vehicle = store.getInt(kSelectedBus, kSelectedBusDefault);
    std::filesystem::path file = runFilePath(dataDir_, levelNumber, vehicle, useLastRun_ ? "last" : "best");
    if (!std::filesystem::exists(file)) return true;
    Recording run;
    std::string error;
    if (!readRecordingFile(file, run, error)) {
        logWarning("no ghost: ", error);
        return true;
    }
    uint64_t hash = levelContentHash(runtime_.assets(), scene.name(), error);
    // A run of another physics or of a changed level would drive through where the course no
    // longer is; it is quietly not offered.
    if (run.physicsVersion != kPhysicsVersion || run.levelHash != hash || run.vehicle != vehicle ||
        run.scene != scene.name() || run.samples.empty()) {
        logInfo("the recorded run in ", file.string(), " is of another build or level; no ghost");
        return true;
    }
    // run_ is filled before the copy is built and both are cleared together, so frameEnd may
    // dereference run_ once it has the copy's root.
    run_ = std::move(run);
    copy_ = VehicleCopy::build(scene, *car, "Ghost", kAlpha);
    return true;
}

// With startStep 120 and finishSteps 3000, run step 50 shows recorded step 170, and run step 3500
// stays at 3120.
void GhostRace::frameEnd(Scene& scene) {
    if (!triedSetUp_ && !setUp(scene)) return;
    SceneNode* root = copy_.root.get();
    GameplayScript* level = level_.get();
    if (!root || !level) return;
    const bool shown = runtime_.store().getInt(kGhostShown, kGhostShownDefault) != 0;
    if (root->activeSelf() != shown) root->setActive(shown);
    // Run step k of the player is step k of the ghost's run, held at its finish.
    if (shown) copy_.place(*run_, run_->startStep + std::min(level->runSteps(), run_->finishSteps));
}
