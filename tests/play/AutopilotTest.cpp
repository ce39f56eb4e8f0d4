// The computer driver finishes the test level with both test vehicles, on keyboard and on
// touch input.
#include "GameFixture.h"

#include <cstdio>

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "play/Autopilot.h"
#include "play/GameplayScript.h"

namespace {

// Plays the level through once per call of finish(). The asset copy is made on the first call and
// shared by the later games of the same test.
class AutopilotRun : public GameTest {
protected:
    /// Drives Level1 with `vehicle` and returns the game time to the complete dialog (0: never).
    double finish(int vehicle, bool phoneBuild) {
        if (assets_.empty()) assets_ = copyAssets();
        start("Level1", assets_, [&](SettingsStore& s) {
            s.setInt(kSelectedBus, vehicle);
            s.setInt(kUserCash, 0);
        }, phoneBuild);
        scene().createNode("Autopilot").addComponent<Autopilot>();
        frames(2);
        click("/Canvas/Objective Dialog/OK");
        double started = runtime().clock().time();
        // The fail dialog ends the wait too, so a lost run stops at once instead of driving on to
        // the limit of 240 s, about 14,400 frames.
        bool done = runUntil([&] { return shown("/Canvas/Complete Dialog") || shown("/Canvas/Fail Dialog"); }, 240);
        EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
        EXPECT_EQ(node("/LightParent").childCount(), 0u) << "every checkpoint passed";
        // The run starts with no cash, so the balance is exactly the reward: 1000 after a finish,
        // 0 after a failure or a timeout.
        EXPECT_EQ(store().getInt(kUserCash, -1), done && shown("/Canvas/Complete Dialog") ? 1000 : 0);
        return done && shown("/Canvas/Complete Dialog") ? runtime().clock().time() - started : 0;
    }
    std::filesystem::path assets_;
};

TEST_F(AutopilotRun, FinishesTheTestLevelWithBothVehicles) {
    struct Case {
        int vehicle;
        bool phoneBuild;
    };
    // Keys are tried with both vehicles, touch with vehicle 1 only. Each case starts a new game,
    // so no progress in the scene carries over.
    const Case cases[] = {{1, false}, {2, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vehicle " << c.vehicle << (c.phoneBuild ? " touch" : " keys"));
        double took = finish(c.vehicle, c.phoneBuild);
        EXPECT_GT(took, 0.0);
        std::printf("vehicle %d (%s): finished in %.1f s of game time\n", c.vehicle, c.phoneBuild ? "touch" : "keys", took);
    }
}

}  // namespace
