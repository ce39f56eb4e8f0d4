// Keyframe clips of AnimatorHandle: they play only while the component is enabled, in scaled
// time, interpolate between keys, and announce their end with a message.
#include "RuntimeFixture.h"

#include "platform/Feedback.h"

TEST_F(RuntimeTest, AnimationPlaysWhileEnabledAndAnnouncesItsEnd) {
    Scene& scene = load(R"({"nodes": [
      {"name": "Gate", "position": [10, 0, 0], "components": [
        {"type": "AnimatorHandle", "enabled": false, "notify": "/Listener", "finishOperation": "Tick",
         "keys": [{"time": 0}, {"time": 2, "position": [0, 4, 0], "rotation": [0, 0, 90]}]}]},
      {"name": "Listener", "components": [{"type": "Recorder", "label": "listener"}]}]})");
    SceneNode& gate = *scene.find("Gate");
    auto& animator = *gate.getComponent<AnimatorHandle>();
    Recorder& listener = *scene.find("Listener")->getComponent<Recorder>();
    frames(60);
    EXPECT_EQ(gate.localPosition(), (Vec3{10, 0, 0})) << "a disabled clip holds its first pose";
    animator.setEnabled(true);
    frames(60);  // one second: half way
    EXPECT_NEAR(gate.localPosition().y, 2.0f, 0.05f);
    EXPECT_NEAR(gate.localEulerAngles().z, 45.0f, 1.0f);
    runtime->clock().setTimeScale(0);
    frames(120);
    EXPECT_NEAR(gate.localPosition().y, 2.0f, 0.05f) << "paused time holds the clip";
    runtime->clock().setTimeScale(1);
    frames(90);
    EXPECT_FLOAT_EQ(gate.localPosition().y, 4.0f);
    EXPECT_FLOAT_EQ(gate.localPosition().x, 10.0f);
    EXPECT_EQ(listener.ticks, 1) << "the end is announced once";
    frames(60);
    EXPECT_EQ(listener.ticks, 1);
}
