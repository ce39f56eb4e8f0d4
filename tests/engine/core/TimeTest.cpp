// Physics steps, time scale and delayed calls.
#include "RuntimeFixture.h"

namespace {
const char* kOne = R"({"nodes": [{"name": "N", "components": [{"type": "Recorder", "label": "n"}]}]})";
}

TEST_F(RuntimeTest, IntegerAccumulatorLosesNoStep) {
    Scene& scene = load(kOne);
    Recorder* r = scene.find("N")->getComponent<Recorder>();
    // 60 s at 60 frames per second is exactly 3000 steps of 0.02 s; a float accumulator drifts.
    frames(3600);
    EXPECT_EQ(r->steps, 3000);
}

TEST_F(RuntimeTest, FrameOfExactlyOneStepRunsThatStep) {
    Scene& scene = load(kOne);
    Recorder* r = scene.find("N")->getComponent<Recorder>();
    // 0.02f is a hair under 0.02 s: each such frame must still run its step, not the next one.
    for (int i = 1; i <= 500; ++i) {
        runtime->frame(0.02f);
        ASSERT_EQ(r->steps, i);
    }
}

TEST_F(RuntimeTest, StallIsCappedSoStepsCannotSpiral) {
    Scene& scene = load(kOne);
    Recorder* r = scene.find("N")->getComponent<Recorder>();
    runtime->frame(5.0f);
    EXPECT_LE(r->steps, Runtime::kMaxStepsPerFrame);
    EXPECT_GE(r->steps, 1);
}

TEST_F(RuntimeTest, TimeScaleZeroRunsNoStepAndHoldsDelayedCalls) {
    Scene& scene = load(kOne);
    Recorder* r = scene.find("N")->getComponent<Recorder>();
    frames(1);
    r->invoke("Tick", 1.0f);
    runtime->clock().setTimeScale(0);
    int before = r->steps;
    frames(600);  // ten real seconds paused
    EXPECT_EQ(r->steps, before);
    EXPECT_EQ(r->ticks, 0);
    runtime->clock().setTimeScale(1);
    frames(59);
    EXPECT_EQ(r->ticks, 0);
    frames(2);
    EXPECT_EQ(r->ticks, 1);
}

TEST_F(RuntimeTest, HalfTimeScaleHalvesStepsAndRepeatingCalls) {
    Scene& scene = load(kOne);
    Recorder* r = scene.find("N")->getComponent<Recorder>();
    frames(1);
    r->invokeRepeating("Tick", 0.25f, 0.5f);  // due times stay clear of frame edges
    int steps0 = r->steps;
    runtime->clock().setTimeScale(0.5f);
    frames(600);  // 10 real seconds = 5 game seconds
    EXPECT_EQ(r->steps - steps0, 250);
    EXPECT_EQ(r->ticks, 10);
    r->cancelInvoke("Tick");
    frames(120);
    EXPECT_EQ(r->ticks, 10);
}

TEST_F(RuntimeTest, DelayedCallDiesWithItsComponent) {
    Scene& scene = load(kOne);
    Recorder* r = scene.find("N")->getComponent<Recorder>();
    r->invokeRepeating("Tick", 0.1f, 0.1f);
    r->invoke("RemoveSelf", 0.35f);
    frames(120);
    EXPECT_EQ(runtime->scheduler().pending(), 0u);
    EXPECT_EQ(std::count(log().begin(), log().end(), "n:Tick"), 3);
}

TEST_F(RuntimeTest, MessagesAndCallsReachOperationsByName) {
    Scene& scene = load(kOne);
    SceneNode* n = scene.find("N");
    Recorder* r = n->getComponent<Recorder>();
    EXPECT_EQ(n->sendMessage("SetSpeed", 4.5f), 1);
    EXPECT_FLOAT_EQ(r->speed, 4.5f);
    EXPECT_EQ(n->sendMessage("SetSpeed", 2), 1);  // an integer converts to the float argument
    EXPECT_FLOAT_EQ(r->speed, 2.0f);
    EXPECT_EQ(n->sendMessage("NoSuchOperation"), 0);
    EXPECT_FALSE(r->call("SetSpeed", true));  // a bool does not
}

TEST_F(RuntimeTest, AGameSpeedBelowOneSlowsGameTimeAndMarksTheRunAssisted) {
    load(R"({"nodes": []})");
    const GameClock& clock = runtime->clock();
    // Rows: game speed asked for, game time after one real second, assisted.
    struct Case {
        float speed;
        double seconds;
        bool assisted;
    } cases[] = {{1.0f, 1.0, false}, {0.5f, 0.5, true}, {0.75f, 0.75, true}, {0.2f, 0.5, true} /* kept at 0.5 */};
    for (const Case& c : cases) {
        runtime->setGameSpeed(c.speed);
        ASSERT_EQ(runtime->loadSceneNow("Test"), "");
        double start = clock.time();
        frames(50, 0.02f);
        EXPECT_NEAR(clock.time() - start, c.seconds, 1e-3) << c.speed;
        EXPECT_EQ(clock.runAssisted(), c.assisted) << c.speed;
    }
    // Back to full speed, the run stays assisted until the next one begins.
    runtime->setGameSpeed(1);
    EXPECT_TRUE(clock.runAssisted());
    ASSERT_EQ(runtime->loadSceneNow("Test"), "");
    frames(5);
    EXPECT_FALSE(clock.runAssisted());
}
