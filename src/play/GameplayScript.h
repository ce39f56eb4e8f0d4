#pragma once
// The level play controller: one per level scene, on the node "Gameplay Handler". It sets up
// the checkpoint chain, runs the level timer and performs the two ends of a run (game over and
// game complete), each with its sound, dialog, advert and cash. A run ends once: the first of
// ShowGameOver / ShowGameComplete wins and later calls do nothing, so one finish cannot pay
// twice or show both dialogs. Once the finish sequence has started, a fail no longer counts:
// the player crossed the line, so the finish wins.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "play/LevelPlay.h"

class TextLabel;

/// "MM:SS:mmm" of `seconds`, rounded to whole milliseconds before it is split, so 59.9996 s
/// reads "01:00:000"; minutes are not capped ("100:00:000"). Negative times get a leading '-'.
/// Writes into `out` (at least kTimerTextCapacity bytes) and returns the length.
inline constexpr int kTimerTextCapacity = 32;
int formatMinuteSeconds(double seconds, char* out);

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
    void finishStarted() override { finishing_ = true; }
    /// The fail dialog's line for `cause`.
    static const char* failReasonText(FailCause cause);

    /// True once this run has ended (failed or completed).
    bool runEnded() const { return runEnded_; }

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void DisableAllCheckPoints();
    void AddCash(int cashWin);
    const std::string& ToMinuteSeconds(float time);
    void playSound(const char* nodeName);

    bool runEnded_ = false;
    bool finishing_ = false;
};
