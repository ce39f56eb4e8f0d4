// The replay of the run just driven, on the whole game: opened from the complete dialog it
// plays the run's state track to the run's own finish time; pause holds it, jumps and the
// scrub bar move it, 0.5x and 0.25x slow it, the three cameras look at the replayed vehicle,
// and Back brings the dialog and the vehicle back. The fail dialog opens it too.
#include "GameFixture.h"

#include "platform/Visuals.h"
#include "platform/Widgets.h"
#include "play/Autopilot.h"
#include "play/GameplayScript.h"
#include "replay/ReplayPlayer.h"
#include "replay/TelemetryPage.h"
#include "vehicle/CarController.h"

namespace {

class Replay : public GameTest {
protected:
    GameplayScript& level() { return component<GameplayScript>("/Gameplay Handler"); }
    ReplayPlayer& player() { return component<ReplayPlayer>("/Canvas/Replay"); }
    std::string clock() { return component<TextLabel>("/Canvas/Replay/Controls/Clock").text; }
    SceneNode& camera() { return node("/Main Camera"); }

    void finishRun() {
        start("Level1", copyAssets());
        scene().createNode("Autopilot").addComponent<Autopilot>();
        frames(2);
        click("/Canvas/Objective Dialog/OK");
        ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 120));
    }
};

TEST_F(Replay, PlaysTheRunToItsFinishTimeWithEveryControl) {
    finishRun();
    char runTime[kTimerTextCapacity];
    formatMinuteSeconds(level().runMillis() / 1000.0, runTime);
    SceneNode& vehicle = scene().findFirstActive<CarController>()->node();

    click("/Canvas/Complete Dialog/Replay");
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Replay/Controls"));
    EXPECT_FALSE(shown("/Canvas/Complete Dialog"));
    EXPECT_FALSE(vehicle.findChild("Model/Body")->getComponent<MeshRenderer>()->enabled()) << "the replayed copy stands in for it";
    ASSERT_NE(player().car(), nullptr);

    // Paused, the replay holds; a jump moves it 5 s; the bar follows.
    click("/Canvas/Replay/Controls/Play");
    double held = player().position();
    seconds(1);
    EXPECT_EQ(player().position(), held);
    EXPECT_EQ(component<TextLabel>("/Canvas/Replay/Controls/Play/Label").text, "Play");
    click("/Canvas/Replay/Controls/Forward 5");
    EXPECT_NEAR(player().position(), held + 5, 1e-9);
    EXPECT_NEAR(component<ImageWidget>("/Canvas/Replay/Controls/Bar").fillAmount(), (held + 5) / (level().runMillis() / 1000.0), 1e-3);

    // Half and quarter speed.
    click("/Canvas/Replay/Controls/Speed");
    EXPECT_EQ(component<TextLabel>("/Canvas/Replay/Controls/Speed/Label").text, "0.5x");
    click("/Canvas/Replay/Controls/Play");
    double from = player().position();
    seconds(2);
    EXPECT_NEAR(player().position() - from, 1.0, 0.05);
    click("/Canvas/Replay/Controls/Speed");
    from = player().position();
    seconds(2);
    EXPECT_NEAR(player().position() - from, 0.5, 0.05);

    // Each camera looks at the replayed vehicle from where it should.
    for (const char* name : {"Trackside camera", "Bird's-eye camera", "Chase camera"}) {
        click("/Canvas/Replay/Controls/View");
        frames(1);
        EXPECT_EQ(component<TextLabel>("/Canvas/Replay/Controls/View/Label").text, name);
        Vec3 toCar = (player().car()->position() - camera().position()).normalized();
        EXPECT_GT(dot(camera().forward(), toCar), 0.95f) << name;
        if (std::string(name) == "Bird's-eye camera") {
            EXPECT_GT(camera().position().y - player().car()->position().y, 30.0f);
        }
    }

    // Played on to its end at full speed, it shows the run's own time.
    click("/Canvas/Replay/Controls/Speed");
    ASSERT_TRUE(runUntil([&] { return !player().playing(); }, 60));
    EXPECT_EQ(clock(), runTime);

    click("/Canvas/Replay/Controls/Back");
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Complete Dialog"));
    EXPECT_FALSE(shown("/Canvas/Replay/Controls"));
    EXPECT_TRUE(vehicle.findChild("Model/Body")->getComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(scene().root().findChild("Replay Car"), nullptr);
}

TEST_F(Replay, TheFailDialogOpensTheReplayOfTheFailedRun) {
    start("Level1", copyAssets());
    frames(2);
    click("/Canvas/Objective Dialog/OK");
    seconds(1);
    level().ShowGameOver();
    frames(1);
    ASSERT_TRUE(shown("/Canvas/Fail Dialog"));
    click("/Canvas/Fail Dialog/Replay");
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Replay/Controls"));
    click("/Canvas/Replay/Controls/Back");
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Fail Dialog"));
}

}  // namespace

namespace {

TEST_F(Replay, TheTelemetryPagePlotsTheRunWithItsCheckpointsAndGoesBack) {
    finishRun();
    click("/Canvas/Complete Dialog/Telemetry");
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Telemetry/Page"));
    EXPECT_FALSE(shown("/Canvas/Complete Dialog"));
    SceneNode& plots = node("/Canvas/Telemetry/Page/Plots");
    // Six channels of columns along the run, and one mark per checkpoint (no best run yet).
    EXPECT_GE(plots.childCount(), 6u * 130 + 5);
    EXPECT_LE(plots.childCount(), 6u * TelemetryPage::kColumns + 5);
    click("/Canvas/Telemetry/Page/Back");
    frames(1);
    EXPECT_FALSE(shown("/Canvas/Telemetry/Page"));
    EXPECT_TRUE(shown("/Canvas/Complete Dialog"));
}

}  // namespace
