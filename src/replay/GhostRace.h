#pragma once
// The ghost: the best run of the chosen level and vehicle (or, once asked from the complete
// dialog, the run just driven) drawn beside the player as a translucent copy of the vehicle
// that has no body or colliders. It keeps step with the player's run clock: at run step k it
// stands where the recorded run stood k steps after its own start, so both start together.
// A recording of another physics version, another vehicle or a changed level is not offered.

#include <filesystem>
#include <optional>

#include "engine/core/Runtime.h"
#include "platform/Handle.h"
#include "replay/Recording.h"
#include "replay/VehicleCopy.h"

class GameplayScript;

class GhostRace final : public RuntimeSystem {
public:
    static constexpr float kAlpha = 0.4f;  ///< opacity of the ghost's meshes

    GhostRace(Runtime& runtime, std::filesystem::path dataDir);
    ~GhostRace() override;

    /// The run the ghost drives in the running game's level (the telemetry page compares
    /// with it); nullptr when there is no ghost.
    static const Recording* currentGhostRun();

    /// The next level run races the last run instead of the best (the complete dialog's button).
    static inline bool raceLastRunNext = false;

    /// The ghost's root node in this scene, or nullptr when there is no ghost.
    SceneNode* ghost() const { return copy_.root.get(); }
    const std::optional<Recording>& ghostRun() const { return run_; }

    void sceneLoaded(Scene& scene) override;
    void frameEnd(Scene& scene) override;

private:
    bool setUp(Scene& scene);

    Runtime& runtime_;
    std::filesystem::path dataDir_;
    std::optional<Recording> run_;
    Handle<GameplayScript> level_;
    VehicleCopy copy_;
    bool triedSetUp_ = false, useLastRun_ = false;
};
