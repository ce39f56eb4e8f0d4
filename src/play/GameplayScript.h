#pragma once
// The level play controller: one per level scene, on the node "Gameplay Handler". It sets up
// the checkpoint chain, runs the level timer and performs the two ends of a run (game over and
// game complete), each with its sound, dialog, advert and cash. A run ends once: the first of
// ShowGameOver / ShowGameComplete wins and later calls do nothing, so one finish cannot pay
// twice or show both dialogs. Once the finish sequence has started, a fail no longer counts:
// the player crossed the line, so the finish wins.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/TimeText.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "play/LevelPlay.h"

class CarController;
class TextLabel;

class GameplayScript : public Component, public LevelPlay {
    OFFROAD_COMPONENT(GameplayScript)
public:
    Handle<SceneNode> PauseDialog;
    std::vector<Handle<SceneNode>> GameButtons;
    Handle<TextLabel> TimeText;
    Handle<TextLabel> bestTime;                ///< declared for the scene; not used
    float LevelTime = 0;                       ///< s, value the timer starts from
    float currentTime = 0;                     ///< s, the timer's value
    bool isplayingThisLevelFirstTime = false;  ///< set on the first frame; not read
    Handle<SceneNode> GameCompleteDialog;
    Handle<SceneNode> GameFailDialog;
    Handle<SceneNode> CheckPoints;             ///< "LightParent", found on creation
    bool isFinalPointActivated = false;        ///< the checkpoint parent has run out of children
    Handle<SceneNode> LevelsParent;            ///< declared; not used
    Handle<SceneNode> Controls;                ///< root of the on-screen driving controls

    // Shared with the course triggers and dialogs; reset by every level scene.
    static bool isGameStarted;
    static bool isGameComplete;
    static int checkPointCount;

    void EnableNextCheckPoint();
    void HideGameButtons();
    void ShowGameButtons();
    void ControlsButtonsActive();
    void ControlsButtonsHide() override;
    void ShowGameOver() override;
    void ShowGameComplete() override;
    void PauseButtonClicked();
    void ShowPauseDailog();

    void failRun(FailCause cause) override;
    /// The finish was crossed (or the final bay served): a later fail is ignored and the run's
    /// clock stops.
    void finishStarted() override;
    /// The fail dialog's line for `cause`.
    static const char* failReasonText(FailCause cause);

    /// True once this run has ended (failed or completed).
    bool runEnded() const { return runEnded_; }
    bool runCompleted() const { return runCompleted_; }

    // The run's official clock: whole physics steps from the objective's OK to the finish,
    // plus penalties, so a run times the same at any frame rate and when re-simulated.
    static constexpr int kStepMillis = 20;
    static constexpr int kCheckpointPenaltyMillis = 5000;
    static constexpr size_t kMaxSplits = 64;
    uint32_t runSteps() const { return runSteps_; }
    int runMillis() const { return static_cast<int>(runSteps_) * kStepMillis + penaltyMillis_; }
    int penaltyMillis() const { return penaltyMillis_; }
    /// The finish was crossed (or the final bay served); the clock has stopped.
    bool finishReached() const { return finishReached_; }
    size_t splitCount() const { return splitCount_; }
    uint32_t splitSteps(size_t gate) const { return splitSteps_[gate]; }
    /// ms from the start to checkpoint `gate` (0-based) in the stored best run; 0 when none.
    int bestSplitMillis(size_t gate) const { return gate < kMaxSplits ? bestSplits_[gate] : 0; }
    /// The best time stored when this run started, ms; 0 when there was none.
    int previousBestMillis() const { return previousBest_; }
    bool setNewBest() const { return newBest_; }
    /// Restarted at a checkpoint: the run carries a penalty and sets no best time.
    bool assisted() const { return assisted_; }
    int checkpointRestarts() const { return checkpointRestarts_; }

    /// Pause menu: puts the vehicle back at rest where it passed the last checkpoint (or where
    /// it started), adds kCheckpointPenaltyMillis and marks the run assisted; the clock runs on.
    void RestartFromCheckpoint();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    void DisableAllCheckPoints();
    void AddCash(int cashWin);
    const std::string& ToMinuteSeconds(float time);
    void playSound(const char* nodeName);

    void storeBestTime();
    void holdUntilStarted();

    bool runEnded_ = false, runCompleted_ = false;
    bool finishing_ = false;
    bool finishReached_ = false, assisted_ = false, newBest_ = false, startPoseTaken_ = false;
    uint32_t runSteps_ = 0;
    int penaltyMillis_ = 0, previousBest_ = 0, checkpointRestarts_ = 0;
    int level_ = 0, vehicle_ = 0;
    size_t splitCount_ = 0;
    std::array<uint32_t, kMaxSplits> splitSteps_{};
    std::array<int, kMaxSplits> bestSplits_{};
    Vec3 restartPosition_;  ///< where the vehicle passed the last checkpoint (or started)
    float restartYaw_ = 0;  ///< degrees
    Handle<CarController> held_;  ///< the vehicle standing on its brakes until the objective is confirmed
};
