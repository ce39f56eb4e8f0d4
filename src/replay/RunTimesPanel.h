#pragma once
// The run's times as the player sees them: the best time on the objective dialog, the time
// and the best on the complete dialog, and at each checkpoint for two seconds the split
// against the best run's (green ahead, red behind; the plain time when there is no best).
// With the level's par times (play/ParTimes.h) it shows them on the objective dialog and the
// medal the run earned on the complete dialog.

#include <cstddef>

#include "platform/Component.h"
#include "platform/Handle.h"

class GameplayScript;
class TextLabel;
struct ParTime;

class RunTimesPanel : public Component {
    OFFROAD_COMPONENT(RunTimesPanel)
public:
    static constexpr float kSplitShownFor = 2.0f;  ///< s of game time

    Handle<TextLabel> SplitText;     ///< HUD, shown at each checkpoint
    Handle<TextLabel> ObjectiveBest; ///< objective dialog
    Handle<TextLabel> RunTime;       ///< complete dialog
    Handle<TextLabel> RunBest;       ///< complete dialog
    Handle<TextLabel> ObjectivePar;  ///< objective dialog
    Handle<TextLabel> RunMedal;      ///< complete dialog

    void onFirstFrame() override;
    /// After the delayed calls, so a dialog they open is filled in before it is drawn.
    void onAfterFrame() override;

private:
    void showSplit(GameplayScript& level, size_t gate);
    void showResult(GameplayScript& level);

    Handle<GameplayScript> level_;
    const ParTime* par_ = nullptr;  ///< owned by the level's ParTimes
    size_t splitsShown_ = 0;
    float splitLeft_ = 0;  ///< s
    bool resultShown_ = false;
};
