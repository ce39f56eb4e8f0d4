/*
 * Drives the game one frame at a time and swaps scenes between frames. A frame turns real time
 * into scaled game time, spends it in fixed physics steps, then runs the per-frame calls, due
 * scheduled work, the interface and clean-up. loadScene only records a name; the switch happens at
 * the end of the frame through loadSceneNow, which tears down the old scene before building the
 * new one. Systems are held as plain pointers and told of the stages as they pass.
 */
#include "engine/core/Runtime.h"

#include <cmath>

#include "engine/core/PlatformComponents.h"
#include "platform/Log.h"

namespace {
constexpr double kFloatDeltaError = 1e-6;  ///< relative; float rounding of a delta is far below it
}

Runtime::Runtime(AssetLibrary& assets, RuntimeStore& store) : assets_(assets), store_(store) {
    services_.clock = &clock_;
    services_.store = &store_;
    services_.scenes = this;
    services_.input = &input_;
    services_.random = &random_;
    services_.app = this;
    services_.resources = &assets_;
    services_.scheduler = &scheduler_;
    registerPlatformComponents();  // the runtime's own, for scene files
}

Runtime::~Runtime() {
    if (scene_) {
        // Systems let go while the scene still exists. The flush comes last so that it covers what
        // components write as they are destroyed.
        for (auto* s : systems_) s->sceneUnloading(*scene_);
        scene_.reset();
    }
    store_.flush();
}

std::string Runtime::loadSceneNow(std::string_view name) {
    // An unknown name returns before anything is touched, so the running scene goes on.
    int index = assets_.sceneIndex(name);
    if (index < 0) return "scenes/index.json: expected a scene named \"" + std::string(name) + "\"";
    if (scene_) {
        for (auto* s : systems_) s->sceneUnloading(*scene_);
        scheduler_.clear();
        scene_.reset();
    }
    store_.flush();
    // Time left over from the old scene must not become a physics step in the new one.
    accumulatorMicros_ = 0;
    microRemainder_ = 0;
    currentName_ = std::string(name);
    clock_.runAssisted_ = false;  // a new run
    scene_ = std::make_unique<Scene>(services_, currentName_, index);
    scene_->onDialogActiveChanged = [this](SceneNode& n, bool active) {
        if (onDialogActiveChanged) onDialogActiveChanged(n, active);
    };
    // Systems see the empty scene first so that bodies created in onCreate find their world.
    for (auto* s : systems_) s->sceneLoaded(*scene_);
    std::string error = assets_.buildScene(*scene_, name);
    if (!error.empty()) return error;
    if (onSceneLoaded) onSceneLoaded(currentName_);
    return {};
}

void Runtime::loadScene(std::string_view name) {
    // A later request in the same frame replaces an earlier one.
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
}

void Runtime::loadScene(int buildIndex) {
    if (const std::string* name = assets_.sceneName(buildIndex)) {
        loadScene(*name);
    } else {
        logError("no scene with index ", buildIndex);
    }
}

void Runtime::quit() { quitRequested_ = true; }

void Runtime::openSettings() {
    if (settingsOpener) settingsOpener();
    else logInfo("settings screen asked for (the desktop game has one)");
}

void Runtime::setGameSpeed(float speed) {
    clock_.gameSpeed_ = std::isfinite(speed) ? std::clamp(speed, kMinGameSpeed, 1.0f) : 1.0f;
}

bool isOpenableUrl(std::string_view url) {
    if (url.size() > 2048) return false;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // Unsigned bytes make non-ASCII text compare above 0x7f and so be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}

void Runtime::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        logWarning("refused to open \"", url, "\": only plain http or https addresses open");
        return;
    }
    if (urlOpener) urlOpener(url);
    else logInfo("open ", url);
}

void Runtime::frame(float unscaledDelta) {
    if (!scene_) return;
    float dt = std::isfinite(unscaledDelta) ? std::clamp(unscaledDelta, 0.0f, kMaxFrameDelta) : 0.0f;
    clock_.unscaledDeltaTime_ = dt;
    clock_.unscaledTime_ += dt;
    float scaled = dt * clock_.timeScale_ * clock_.gameSpeed_;
    // Needs time to have moved: a frame paused with a time scale of 0 does not mark the run.
    if (scaled > 0 && clock_.gameSpeed_ < 1) clock_.runAssisted_ = true;
    clock_.deltaTime_ = scaled;
    clock_.time_ += scaled;
    scheduler_.setNow(clock_.time_);

    scene_->runFirstFrames();
    for (auto* s : systems_) s->frameBegin(*scene_);

    // Integer microseconds, with the fraction carried, so no step is lost to rounding. A float
    // delta is off by a few parts in 10^8 (0.02f is just under 20000 µs): a delta that close to
    // whole microseconds counts as them, or a frame of exactly one step runs its input a step late.
    double micros = static_cast<double>(scaled) * 1e6;
    if (double nearest = std::round(micros); std::fabs(micros - nearest) <= micros * kFloatDeltaError) micros = nearest;
    // With micros at 16666.7 and 0.5 carried, 16667 go to the accumulator and 0.2 is carried on.
    double exact = micros + microRemainder_;
    double whole = std::floor(exact);
    microRemainder_ = exact - whole;
    accumulatorMicros_ += static_cast<int64_t>(whole);
    int steps = 0;
    while (accumulatorMicros_ >= GameClock::kFixedStepMicros && steps < kMaxStepsPerFrame) {
        clock_.inPhysicsStep_ = true;
        for (auto* s : systems_) s->beforePhysicsStep(*scene_);
        scene_->runPhysicsStep();
        for (auto* s : systems_) s->physicsStep(*scene_, GameClock::kFixedStep);
        clock_.inPhysicsStep_ = false;
        accumulatorMicros_ -= GameClock::kFixedStepMicros;
        ++steps;
    }
    // At the step limit the backlog is cut to less than one step, so a slow frame does not force
    // ever more steps on the next.
    if (steps == kMaxStepsPerFrame) accumulatorMicros_ = std::min<int64_t>(accumulatorMicros_, GameClock::kFixedStepMicros - 1);
    lastFrameSteps_ = steps;

    scene_->runFrame();
    scheduler_.runDue(clock_.time_);
    scene_->runAfterFrame();
    scene_->runGui();
    for (auto* s : systems_) s->frameEnd(*scene_);
    scene_->endOfFrame();
    input_.endFrame();
    ++clock_.frameCount_;
    store_.tick(clock_.unscaledTime_);

    // Comes last, when the frame's passes over the old scene's components have ended.
    if (hasPendingScene_) switchScene();
}

void Runtime::switchScene() {
    // Cleared before loading, so a switch asked for while the new scene is being built is kept for
    // the end of the next frame.
    hasPendingScene_ = false;
    std::string name;
    name.swap(pendingScene_);
    std::string error = loadSceneNow(name);
    if (!error.empty()) {
        sceneError_ = error;
        logError(error);
    }
}
