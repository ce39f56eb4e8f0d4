// Best times and split times on the whole game: a finished run stores its time and splits
// per level and vehicle and the dialogs show them; the next run's splits read ahead in green
// and behind in red; a restart at a checkpoint costs 5 s and sets no best time.
#include "GameFixture.h"

#include <map>

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/SignalColours.h"
#include "platform/Widgets.h"
#include "play/Autopilot.h"
#include "play/GameplayScript.h"
#include "vehicle/CarController.h"

namespace {

// Plays Level1 in the full game and checks what a run leaves in the settings store and on the
// dialogs and the split label. Full runs are driven by the autopilot, whose repeated drive takes
// the same time, so a second run can be set against altered bests with exact differences. The
// shorter tests teleport the vehicle onto checkpoints or the finish. Settings a run should find
// are written through the prepare callback of start, and the objective dialog must be confirmed
// before the run can begin.
class BestTime : public GameTest {
protected:
    // Looked up on each call, so it follows the scene of the latest start instead of holding on to
    // an earlier one.
    GameplayScript& level() { return component<GameplayScript>("/Gameplay Handler"); }
    CarController& car() { return *scene().findFirstActive<CarController>(); }
    std::string text(const std::string& path) { return component<TextLabel>(path).text; }
    // A missing key reads as -1, which no stored time can equal.
    int stored(const std::string& key) { return store().getInt(key, -1); }

    struct Split {
        std::string text;
        Color color;
    };
    /// Level1 driven by the autopilot from the objective to the complete dialog; the split
    /// shown at each checkpoint, by gate.
    std::map<size_t, Split> autopilotRun(const std::function<void(SettingsStore&)>& prepare = {}) {
        // Copied once per test and then reused, so the runs being compared load the same level
        // files.
        if (assets_.empty()) assets_ = copyAssets();
        start("Level1", assets_, prepare);
        scene().createNode("Autopilot").addComponent<Autopilot>();
        frames(2);
        // Read before OK closes the dialog, and kept in a member because the return value carries
        // the splits.
        objectiveBest_ = text("/Canvas/Objective Dialog/Best");
        click("/Canvas/Objective Dialog/OK");
        std::map<size_t, Split> splits;
        EXPECT_TRUE(runUntil([&] {
            // The number of gates passed serves as the key, so the first gate is 1. The count
            // check keeps the text and colour of the first frame that shows a split and ignores
            // the frames after it.
            if (shown("/Canvas/HUD/Split") && !splits.count(level().splitCount())) {
                auto& label = component<TextLabel>("/Canvas/HUD/Split");
                splits[level().splitCount()] = {label.text, label.color};
            }
            return shown("/Canvas/Complete Dialog");
        }, 120));
        return splits;
    }

    std::filesystem::path assets_;
    std::string objectiveBest_;
};

// The red limits of the two helpers do not overlap, so no colour is both, and a yellow with red
// and green both high is neither.
bool isGreen(Color c) { return c.g > 0.8f && c.r < 0.5f; }
bool isRed(Color c) { return c.r > 0.8f && c.g < 0.5f; }

TEST_F(BestTime, AFinishedRunStoresItsTimeAndSplitsAndTheNextRunComparesWithThem) {
    std::map<size_t, Split> first = autopilotRun();
    EXPECT_EQ(objectiveBest_, "No best time yet in this vehicle");
    const int millis = level().runMillis();
    EXPECT_EQ(stored(bestTimeKey(1, 1)), millis);
    // A step is 20 ms, so a run of 1500 steps, for example, is stored as 30000.
    EXPECT_EQ(millis, static_cast<int>(level().runSteps()) * 20) << "whole steps, no penalty";
    ASSERT_EQ(level().splitCount(), 5u);
    // Keys count gates from 1 and splitSteps counts from 0, so gate 1 is compared with
    // splitSteps(0).
    for (int gate = 1; gate <= 5; ++gate)
        EXPECT_EQ(stored(bestSplitKey(1, 1, gate)), static_cast<int>(level().splitSteps(gate - 1)) * 20) << gate;
    EXPECT_EQ(text("/Canvas/Complete Dialog/Run Best"), "New best time!");
    char clock[kTimerTextCapacity];
    // The returned length is not used here: the buffer is read as a C string, so the text has to
    // end in a null character.
    formatMinuteSeconds(millis / 1000.0, clock);
    EXPECT_EQ(text("/Canvas/Complete Dialog/Run Time"), std::string("Time  ") + clock);
    // With no best run to compare with, a checkpoint shows the time at it.
    ASSERT_EQ(first.size(), 5u);
    formatMinuteSeconds(stored(bestSplitKey(1, 1, 1)) / 1000.0, clock);
    EXPECT_EQ(first[1].text, clock);

    // A better best than this driver manages: gate 1 half a second faster, gate 2 a quarter slower.
    const int split1 = stored(bestSplitKey(1, 1, 1)), split2 = stored(bestSplitKey(1, 1, 2));
    // The drive repeats itself, so gate 1 is reached at split1 against a best of split1 - 500 and
    // shows +0.500, and gate 2 at split2 against split2 + 250 shows -0.250. The total is 1000 ms
    // behind the stored best, so nothing may be overwritten.
    std::map<size_t, Split> second = autopilotRun([&](SettingsStore& s) {
        s.setInt(bestTimeKey(1, 1), millis - 1000);
        s.setInt(bestSplitKey(1, 1, 1), split1 - 500);
        s.setInt(bestSplitKey(1, 1, 2), split2 + 250);
    });
    // From here on clock holds the altered best, which both the objective dialog and the complete
    // dialog must show.
    formatMinuteSeconds((millis - 1000) / 1000.0, clock);
    EXPECT_EQ(objectiveBest_, std::string("Best time  ") + clock);
    EXPECT_EQ(second[1].text, "+0.500");
    EXPECT_TRUE(isRed(second[1].color));
    EXPECT_EQ(second[2].text, "-0.250");
    EXPECT_TRUE(isGreen(second[2].color));
    EXPECT_EQ(stored(bestTimeKey(1, 1)), millis - 1000) << "a slower run keeps the best";
    EXPECT_EQ(stored(bestSplitKey(1, 1, 1)), split1 - 500) << "and the best run's splits";
    EXPECT_EQ(text("/Canvas/Complete Dialog/Run Best"), std::string("Best  ") + clock);
}

TEST_F(BestTime, ColourBlindSafeSplitsReadSkyBlueAheadAndOrangeBehind) {
    start("Level1", copyAssets(), [](SettingsStore& s) {
        s.setInt(bestTimeKey(1, 1), 60000);
        // 20 ms is a single step and 600000 ms is ten minutes, so the sign of each split is
        // certain without knowing when the teleported vehicle arrives.
        s.setInt(bestSplitKey(1, 1, 1), 20);       // a best no run can beat: behind
        s.setInt(bestSplitKey(1, 1, 2), 600000);   // a best any run beats: ahead
    });
    // Set after start, because the input belongs to the running game, and before the first gate,
    // so that both splits are drawn with it.
    runtime().input().setColourBlindSafe(true);
    frames(2);
    click("/Canvas/Objective Dialog/OK");
    frames(1);
    const SignalColours safe = signalColours(true);
    SceneNode& vehicle = car().node();
    // Gate 1 comes first so that each split is compared with its own stored best: behind at gate
    // 1, ahead at gate 2.
    for (int gate : {1, 2}) {
        teleport(vehicle, node("/LightParent/Checkpoint " + std::to_string(gate)).position());
        frames(3);
        ASSERT_TRUE(shown("/Canvas/HUD/Split")) << gate;
        const Color c = component<TextLabel>("/Canvas/HUD/Split").color, want = gate == 1 ? safe.behind : safe.ahead;
        EXPECT_NEAR(c.r, want.r, 1e-6) << gate;
        EXPECT_NEAR(c.g, want.g, 1e-6) << gate;
        EXPECT_NEAR(c.b, want.b, 1e-6) << gate;
    }
}

TEST_F(BestTime, SplitsHideTwoSecondsAfterTheirCheckpoint) {
    start("Level1", copyAssets());
    frames(2);
    click("/Canvas/Objective Dialog/OK");
    frames(1);
    SceneNode& vehicle = car().node();
    teleport(vehicle, node("/LightParent/Checkpoint 1").position());
    frames(3);
    EXPECT_TRUE(shown("/Canvas/HUD/Split"));
    // 1.8 seconds is still inside the two the split stays up, and the 0.3 that follow bring it to
    // 2.1, just past them.
    seconds(1.8);
    EXPECT_TRUE(shown("/Canvas/HUD/Split"));
    seconds(0.3);
    EXPECT_FALSE(shown("/Canvas/HUD/Split"));
}

TEST_F(BestTime, ARestartAtTheLastCheckpointCostsFiveSecondsAndSetsNoBest) {
    start("Level1", copyAssets());
    frames(2);
    click("/Canvas/Objective Dialog/OK");
    frames(1);
    SceneNode& vehicle = car().node();
    Vec3 gate = node("/LightParent/Checkpoint 1").position();
    teleport(vehicle, gate);
    frames(3);
    ASSERT_EQ(level().splitCount(), 1u);
    // Read after the gate has registered, since the vehicle may have moved a little from the
    // gate's own position by then.
    Vec3 passed = vehicle.position();
    teleport(vehicle, node("/Roster").position() + Vec3{0, 30, 0});  // falling, far from it
    // The fall gives the vehicle speed as well as distance, so the check for rest after the
    // restart has something to prove.
    frames(20);

    click("/Canvas/HUD/Pause");
    frames(1);
    click("/Canvas/Pause Menu/Pause Dialog/Checkpoint");
    frames(1);
    EXPECT_FALSE(shown("/Canvas/Pause Menu/Pause Dialog"));
    // The pause has to be undone along with the restart, or the clock and the vehicle would stay
    // frozen.
    EXPECT_EQ(runtime().clock().timeScale(), 1.0f);
    EXPECT_LT(distance(vehicle.position(), passed), 1.0f) << "back where it passed the checkpoint";
    // The limit is above zero because a frame has passed since the restart and gravity may already
    // have acted.
    EXPECT_LT(vehicle.getComponent<PhysicsBody>()->velocity().length(), 0.5f) << "at rest";
    EXPECT_EQ(level().penaltyMillis(), 5000);
    EXPECT_TRUE(level().assisted());
    const uint32_t steps = level().runSteps();
    seconds(1);
    EXPECT_GT(level().runSteps(), steps) << "the clock runs on";

    teleport(vehicle, node("/Finish").position());
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 10));
    // The penalty is added to the time and not to the steps: 400 steps, for example, make 8000 +
    // 5000 = 13000 ms.
    EXPECT_EQ(level().runMillis(), static_cast<int>(level().runSteps()) * 20 + 5000);
    // No best existed before this run, so any time would have been stored; the missing key shows
    // that the assisted run was left out.
    EXPECT_FALSE(store().hasKey(bestTimeKey(1, 1)));
    EXPECT_NE(text("/Canvas/Complete Dialog/Run Time").find("(+5 s penalty)"), std::string::npos);
    EXPECT_EQ(text("/Canvas/Complete Dialog/Run Best"), "Assisted run: no best time");
    EXPECT_EQ(text("/Canvas/Complete Dialog/Medal"), "Assisted run: no medal");
}

}  // namespace
