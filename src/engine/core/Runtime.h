#pragma once
// The runtime: owns the loaded scene and the services, and runs one frame at a time in the
// fixed order of moments documented in platform/Component.h and docs/ARCHITECTURE.md.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetLibrary.h"
#include "engine/core/RuntimeStore.h"
#include "engine/core/Scheduler.h"
#include "platform/AppHost.h"
#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Services.h"

/// A subsystem that follows the scene and the physics steps (the physics world, the UI).
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void sceneLoaded(Scene&) {}
    virtual void sceneUnloading(Scene&) {}
    /// Runs after the first-frame calls, before the physics steps and every onFrame: input
    /// the system takes (the UI's menu keys) is gone before game code looks.
    virtual void frameBegin(Scene&) {}
    /// Runs at the start of every physics step, before any component's onPhysicsStep: where
    /// a recorded run's inputs are read or put back.
    virtual void beforePhysicsStep(Scene&) {}
    /// Runs after every component's onPhysicsStep, inside the step.
    virtual void physicsStep(Scene&, float /*step*/) {}
    virtual void frameEnd(Scene&) {}
};

class Runtime : public SceneLoader, public AppHost {
public:
    static constexpr float kMaxFrameDelta = 0.1f;  ///< s; a longer stall is not caught up
    static constexpr int kMaxStepsPerFrame = 8;

    Runtime(AssetLibrary& assets, RuntimeStore& store);
    ~Runtime() override;

    /// Loads a scene at once (program start); empty string on success, else one line.
    std::string loadSceneNow(std::string_view name);
    /// Runs one frame of `unscaledDelta` real seconds.
    void frame(float unscaledDelta);

    Scene* scene() { return scene_.get(); }
    GameClock& clock() { return clock_; }
    InputState& input() { return input_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Services& services() { return services_; }
    RuntimeStore& store() { return store_; }
    AssetLibrary& assets() { return assets_; }
    void addSystem(RuntimeSystem& system) { systems_.push_back(&system); }
    int lastFrameSteps() const { return lastFrameSteps_; }
    static constexpr float kMinGameSpeed = 0.5f;
    /// The player's game speed (GameClock::gameSpeed), kept within kMinGameSpeed … 1.
    void setGameSpeed(float speed);

    bool quitRequested() const { return quitRequested_; }
    /// The last scene error (a switch to a scene that failed to load), for the runner's exit code.
    const std::string& sceneError() const { return sceneError_; }

    // SceneLoader
    void loadScene(std::string_view name) override;
    void loadScene(int buildIndex) override;
    int currentSceneIndex() const override { return scene_ ? scene_->buildIndex() : -1; }
    const std::string& currentSceneName() const override { return currentName_; }

    // AppHost
    void quit() override;
    void openUrl(std::string_view url) override;
    void openSettings() override;
    /// The desktop sets this to show its settings screen; headless a request only logs.
    std::function<void()> settingsOpener;
    /// The desktop sets this to open a checked address; headless it only logs.
    std::function<void(std::string_view url)> urlOpener;

    std::function<void(const std::string& scene)> onSceneLoaded;
    std::function<void(SceneNode&, bool active)> onDialogActiveChanged;

private:
    void switchScene();

    AssetLibrary& assets_;
    RuntimeStore& store_;
    GameClock clock_;
    InputState input_;
    Random random_;
    Scheduler scheduler_;
    Services services_;
    std::unique_ptr<Scene> scene_;
    std::vector<RuntimeSystem*> systems_;
    std::string currentName_, pendingScene_, sceneError_;
    bool hasPendingScene_ = false, quitRequested_ = false;
    int64_t accumulatorMicros_ = 0;
    double microRemainder_ = 0;
    int lastFrameSteps_ = 0;
};

/// True for an address the game may open: http or https, printable, no spaces or quotes.
bool isOpenableUrl(std::string_view url);
