// A level allocates nothing per frame once running: driven by the autopilot with the timer,
// the arrow and the chase camera at work, in every camera mode, and while paused. Passing a
// checkpoint is an event, not a frame's work: it brings the next one into the physics world.
#include "GameFixture.h"

#include "camera/CameraDefault.h"
#include "play/Autopilot.h"
#include "support/CountingAllocator.h"

namespace {

class LevelFrames : public GameTest {
protected:
    /// Frames among the next `n` that allocated, leaving out those in which a checkpoint was passed.
    int allocatingFrames(int n) {
        int bad = 0;
        for (int i = 0; i < n; ++i) {
            size_t checkpoints = node("/LightParent").childCount();
            long before = allocationCount();
            frames(1);
            if (allocationCount() != before && node("/LightParent").childCount() == checkpoints) ++bad;
        }
        return bad;
    }
};

TEST_F(LevelFrames, DrivingAndPausedFramesAllocateNothing) {
    start("Level1", copyAssets());
    scene().createNode("Autopilot").addComponent<Autopilot>();
    frames(2);
    click("/Canvas/Objective Dialog/OK");
    seconds(1);  // under way: gears and contacts have been met once
    auto& camera = component<CameraDefault>("/Main Camera");
    for (Mode mode : {Mode::SmoothFollow, Mode::MouseOrbit, Mode::Fixed, Mode::Top}) {
        camera.mode = mode;
        frames(2);
        EXPECT_EQ(allocatingFrames(120), 0) << "camera mode " << static_cast<int>(mode);
    }
    click("/Canvas/HUD/Pause");
    frames(2);
    EXPECT_EQ(allocatingFrames(120), 0) << "paused";
}

}  // namespace
