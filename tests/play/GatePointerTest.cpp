// The edge-of-screen pointer to the next checkpoint: where it stands and which way it points
// for targets on and off the screen, and on a shipped level as the checkpoint moves behind.
#include "GameFixture.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/SignalColours.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"
#include "play/GatePointer.h"
#include "play/SmoothLookAt.h"

// Tests the pointer in two stages. A table feeds edgePointer fixed camera poses and targets, and
// compares whether a result comes back, its place in screen units of -1 to 1, and its angle. A
// second test loads a level and moves the arrow's own target around the camera, reading the
// pointer's node after each frame. Both count angles anticlockwise from the right: 0 is right, 90
// up, 180 left.
TEST(EdgePointer, StandsAtTheEdgeTowardTargetsOffTheScreenOnly) {
    constexpr float kFov = 60, kAspect = 16.0f / 9.0f, kInset = 0.12f, kEdge = 1 - kInset;
    // In the corner case x/z is -3 and y/z is 1.6875; divided by the half-screen tangents, 1.026
    // across and 0.577 up, both come to 2.92 in size. Hence equal offsets of 0.88 and an angle of
    // 180 - 45 = 135 degrees.
    struct Case {
        const char* what;
        float yaw;  ///< the camera's, degrees
        Vec3 target;
        bool shown;
        Vec2 at;
        float degrees;
    } cases[] = {
        {"ahead", 0, {0, 0, 20}, false, {}, 0},
        {"ahead, a little right", 0, {5, 0, 20}, false, {}, 0},
        {"far right", 0, {30, 0, 10}, true, {kEdge, 0}, 0},
        {"far left and up", 0, {-30, 30 / kAspect, 10}, true, {-kEdge, kEdge}, 180 - std::atan(1.0f) / kDegToRad},
        {"high above", 0, {0, 30, 10}, true, {0, kEdge}, 90},
        {"behind, right", 0, {5, 0, -20}, true, {kEdge, 0}, 0},
        {"behind, left", 0, {-5, 0, -20}, true, {-kEdge, 0}, 180},
        {"camera turned right: ahead of the world is on its left", 90, {0, 0, 20}, true, {-kEdge, 0}, 180},
        {"camera turned right, target on its right", 90, {20, 0, 1}, false, {}, 0},
    };
    for (const Case& c : cases) {
        std::optional<EdgePointer> p = edgePointer({}, Quat::euler({0, c.yaw, 0}), kFov, kAspect, c.target, kInset);
        ASSERT_EQ(p.has_value(), c.shown) << c.what;
        if (!p) continue;
        EXPECT_NEAR(p->at.x, c.at.x, 1e-3f) << c.what;
        EXPECT_NEAR(p->at.y, c.at.y, 1e-3f) << c.what;
        // The remainder folds the difference into -180 to 180, so 359.95 against 0 counts as 0.05
        // apart.
        EXPECT_NEAR(std::remainder(p->degrees - c.degrees, 360.0f), 0, 0.1f) << c.what;
    }
}

class GatePointerLevel : public GameTest {};

TEST_F(GatePointerLevel, PointsTheWayToACheckpointBehindTheCameraInTheSignalColour) {
    start("Level2");
    frames(2);
    SceneNode& pointer = node("/Canvas/Gate Pointer/Pointer");
    SceneNode* gate = scene().findWithTag("Arrow")->getComponent<SmoothLookAt>()->target.get();
    ASSERT_NE(gate, nullptr);
    const SceneNode& camera = node("/Main Camera");
    // The offset is in the camera's own axes: x right, y up, z ahead. The frame afterwards lets
    // the pointer react to the moved gate.
    auto put = [&](Vec3 cameraFrame) {
        gate->setPosition(camera.position() + camera.rotation() * cameraFrame);
        frames(1);
    };
    put({0, 0, 40});
    EXPECT_FALSE(pointer.activeInHierarchy()) << "a checkpoint on the screen needs no pointer";

    put({-12, 0, -30});
    ASSERT_TRUE(pointer.activeInHierarchy());
    const UiRect& rect = *pointer.getComponent<UiRect>();
    EXPECT_LT(rect.canvasPosition().x, UiCanvas::canvasBox().size().x * 0.1f) << "at the left edge";
    EXPECT_NEAR(std::fabs(pointer.localEulerAngles().z - 180), 0, 30) << "pointing left";
    // Held by reference, so the check after the palette switch reads the colour then in force.
    const Color& tint = component<ImageWidget>("/Canvas/Gate Pointer/Pointer/Arrow").color;
    EXPECT_EQ(tint.b, signalColours(false).arrow.b);

    runtime().input().setColourBlindSafe(true);
    put({12, 0, -30});
    EXPECT_GT(rect.canvasPosition().x, UiCanvas::canvasBox().size().x * 0.9f) << "at the right edge";
    EXPECT_EQ(tint.b, signalColours(true).arrow.b);

    put({0, 60, 10});  // high above: pointing up, but kept off the HUD along the top
    ASSERT_TRUE(pointer.activeInHierarchy());
    EXPECT_NEAR(pointer.localEulerAngles().z, 90, 1);
    EXPECT_LE(rect.position.y, GatePointer::kMaxRise * UiCanvas::canvasBox().size().y * 0.5f + 0.01f);
}
