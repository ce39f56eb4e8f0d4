/*
 * Turns the level's run times into label text by polling GameplayScript. onFirstFrame finds the
 * level and its par time and writes the objective texts; after that onAfterFrame shows a split
 * when the level's split count grows and the result once the run is completed. splitsShown_ and
 * resultShown_ remember what has been shown, so a split or result is written once and not on every
 * frame. Without a level, onAfterFrame does nothing.
 */
#include "replay/RunTimesPanel.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/SignalColours.h"
#include "platform/Widgets.h"
#include "play/GameplayScript.h"
#include "play/ParTimes.h"

namespace {
constexpr Color kPlain{1, 1, 1, 1};
constexpr Color kGold{1, 0.85f, 0.2f, 1};

/// "00:26:560" into `out`, which holds at least kTimerTextCapacity bytes.
void clock(int millis, char* out) { formatMinuteSeconds(millis / 1000.0, out); }

// Labels are optional: an unset handle gives null, which is ignored here, so callers can pass
// RunTime.get() and the like unchecked.
void setLabel(TextLabel* label, const char* text, Color color = kPlain) {
    if (!label) return;
    label->text.assign(text);
    label->color = color;
}
}  // namespace

void RunTimesPanel::reflect(TypeBuilder<RunTimesPanel>& t) {
    t.field("SplitText", &RunTimesPanel::SplitText)
        .field("ObjectiveBest", &RunTimesPanel::ObjectiveBest)
        .field("RunTime", &RunTimesPanel::RunTime)
        .field("RunBest", &RunTimesPanel::RunBest)
        .field("ObjectivePar", &RunTimesPanel::ObjectivePar)
        .field("RunMedal", &RunTimesPanel::RunMedal);
}
OFFROAD_REFLECT(RunTimesPanel)

void RunTimesPanel::onFirstFrame() {
    level_ = scene().findFirstActive<GameplayScript>();
    if (TextLabel* split = SplitText.get()) split->node().setActive(false);
    // par_ stays null when the scene has no ParTimes, and showResult then blanks the medal label.
    if (const ParTimes* pars = scene().findFirstActive<ParTimes>())
        par_ = pars->forLevel(services().store->getInt(kCurrentLevel, kCurrentLevelDefault));
    setLabel(ObjectivePar.get(), par_ ? parLine(*par_).c_str() : "");
    GameplayScript* level = level_.get();
    if (!level) return;
    char time[kTimerTextCapacity], text[64];
    if (int best = level->previousBestMillis(); best > 0) {
        clock(best, time);
        std::snprintf(text, sizeof text, "Best time  %s", time);
        setLabel(ObjectiveBest.get(), text);
    } else {
        setLabel(ObjectiveBest.get(), "No best time yet in this vehicle");
    }
}

void RunTimesPanel::onAfterFrame() {
    GameplayScript* level = level_.get();
    if (!level) return;
    if (splitLeft_ > 0) {
        splitLeft_ -= services().clock->deltaTime();
        if (splitLeft_ <= 0)
            if (TextLabel* split = SplitText.get()) split->node().setActive(false);
    }
    // When several gates were passed since the last frame, only the newest split is shown. The
    // count is one more than the gate's index, hence the - 1.
    if (level->splitCount() > splitsShown_) {
        splitsShown_ = level->splitCount();
        showSplit(*level, splitsShown_ - 1);
    }
    if (level->runCompleted() && !resultShown_) showResult(*level);
}

void RunTimesPanel::showSplit(GameplayScript& level, size_t gate) {
    TextLabel* label = SplitText.get();
    if (!label) return;
    const int mine = static_cast<int>(level.splitSteps(gate)) * GameplayScript::kStepMillis + level.penaltyMillis();
    const int best = level.bestSplitMillis(gate);
    char text[64];
    if (best > 0) {
        const int diff = mine - best;
        // The sign is printed on its own because whole-second division would lose it: -250 ms has
        // 0 whole seconds but must read -0.250, while 1340 ms reads +1.340.
        std::snprintf(text, sizeof text, "%c%d.%03d", diff < 0 ? '-' : '+', std::abs(diff) / 1000, std::abs(diff) % 1000);
        const SignalColours signal = signalColours(services().input->colourBlindSafe());
        // A tie reads +0.000 and takes the ahead colour.
        setLabel(label, text, diff <= 0 ? signal.ahead : signal.behind);
    } else {
        clock(mine, text);
        setLabel(label, text);
    }
    label->node().setActive(true);
    // Restarting the countdown gives a split that replaces another its full time on screen.
    splitLeft_ = kSplitShownFor;
}

void RunTimesPanel::showResult(GameplayScript& level) {
    resultShown_ = true;
    char time[kTimerTextCapacity], text[96];
    clock(level.runMillis(), time);
    if (level.penaltyMillis() > 0)
        std::snprintf(text, sizeof text, "Time  %s  (+%d s penalty)", time, level.penaltyMillis() / 1000);
    else
        std::snprintf(text, sizeof text, "Time  %s", time);
    setLabel(RunTime.get(), text);
    // Assisted is tested before the new best, so such a run is shown with neither a best time nor
    // a medal.
    if (level.assisted()) {
        setLabel(RunBest.get(), "Assisted run: no best time");
    } else if (level.setNewBest()) {
        setLabel(RunBest.get(), "New best time!", signalColours(services().input->colourBlindSafe()).ahead);
    } else {
        clock(level.previousBestMillis(), time);
        std::snprintf(text, sizeof text, "Best  %s", time);
        setLabel(RunBest.get(), text);
    }
    if (!par_) setLabel(RunMedal.get(), "");
    else if (level.assisted()) setLabel(RunMedal.get(), "Assisted run: no medal");
    else {
        const Medal medal = medalFor(*par_, level.runMillis());
        setLabel(RunMedal.get(), medalLine(*par_, level.runMillis()).c_str(), medal == Medal::Gold ? kGold : kPlain);
    }
}
