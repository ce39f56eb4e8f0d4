// The orbit camera and the 45-degree turn button.
#include "play/GameFixture.h"

#include "camera/CameraRotateScript.h"
#include "camera/mouseorbitnew.h"
#include "platform/Input.h"

namespace {

// Orbit Camera has a target and a rotation of its own, Lonely Camera has no target, and Pivot is
// tilted on x and z so that a turn which disturbed those angles would show.
const char* kHelpers = R"({"nodes": [
  {"name": "Statue", "position": [3, 1, -2]},
  {"name": "Orbit Camera", "rotation": [20, 90, 0], "components": [{"type": "mouseorbitnew", "_target": "/Statue"}]},
  {"name": "Lonely Camera", "position": [1, 2, 3], "components": [{"type": "mouseorbitnew"}]},
  {"name": "Pivot", "rotation": [10, 30, 5]},
  {"name": "Turn Button", "components": [{"type": "CameraRotateScript", "COM": "/Pivot"}]}
]})";

class HelperCameras : public GameTest {
protected:
    void SetUp() override {
        assets.scene("Helpers", kHelpers);
        start("Helpers", assets.dir());
        frames(1);
    }
    mouseorbitnew& orbit() { return component<mouseorbitnew>("/Orbit Camera"); }
    Vec3 offset() { return node("/Orbit Camera").position() - node("/Statue").position(); }
    TempAssets assets;
};

TEST_F(HelperCameras, OrbitStartsFromItsOwnAnglesBehindTheTarget) {
    SceneNode& cam = node("/Orbit Camera");
    // The angles cross over: _x starts from the rotation's y (90) and _y from its x (20). The
    // scene sets no distance, so the 20 m below comes from the component itself.
    EXPECT_NEAR(orbit()._x, 90.0f, 1e-3f);
    EXPECT_NEAR(orbit()._y, 20.0f, 1e-3f);
    EXPECT_NEAR(offset().length(), 20.0f, 1e-3f);
    EXPECT_GT(dot(cam.forward(), (node("/Statue").position() - cam.position()).normalized()), 0.9999f);
    EXPECT_EQ(node("/Lonely Camera").position(), (Vec3{1, 2, 3})) << "no target: left where it is";
}

TEST_F(HelperCameras, PointerMovesTheOrbitOnlyWithFire1AndTheWheelZoomsThroughTheTarget) {
    InputState& input = runtime().input();
    input.setAxis(Axis::MouseX, 5);
    frames(3);
    EXPECT_NEAR(orbit()._x, 90.0f, 1e-3f);
    input.setFire1(true);
    // The axis holds its value between frames, so two frames with Fire1 down add 5 each: 90 + 2 ×
    // 5 = 100.
    frames(2);
    EXPECT_NEAR(orbit()._x, 100.0f, 1e-3f);
    input.setFire1(false);
    input.setAxis(Axis::MouseX, 0);

    // Taken before zooming, because at distance 0 the offset has no direction left to compare
    // with.
    Vec3 facing = node("/Orbit Camera").forward();
    input.setAxis(Axis::MouseScrollWheel, 1);
    frames(20);  // 20 steps of 1 m: on the target
    EXPECT_NEAR(orbit()._distance, 0.0f, 1e-4f);
    EXPECT_LT(offset().length(), 1e-3f);
    frames(5);  // past it: in front, still facing the same way
    EXPECT_NEAR(orbit()._distance, -5.0f, 1e-4f);
    EXPECT_GT(dot(offset(), facing), 4.99f);
    EXPECT_GT(dot(node("/Orbit Camera").forward(), facing), 0.9999f);
    input.setAxis(Axis::MouseScrollWheel, -1);
    // Five steps of 1 m back from -5 end at 0, so the zoom passes through the target both ways.
    frames(5);
    EXPECT_NEAR(orbit()._distance, 0.0f, 1e-4f);
}

TEST_F(HelperCameras, EachPressTurnsThePivotByFortyFiveDegrees) {
    auto& button = component<CameraRotateScript>("/Turn Button");
    SceneNode& pivot = node("/Pivot");
    Vec3 before = pivot.eulerAngles();
    button.CameraButtonClicked();
    Vec3 after = pivot.eulerAngles();
    EXPECT_NEAR(deltaAngle(before.y, after.y), 45.0f, 1e-3f);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.z, before.z, 1e-3f);
    // Seven more presses make eight, and 8 × 45 = 360 is a full turn; deltaAngle compares headings
    // across the wrap, so 30 and 390 count as equal.
    for (int i = 0; i < 7; ++i) button.CameraButtonClicked();
    EXPECT_NEAR(deltaAngle(before.y, pivot.eulerAngles().y), 0.0f, 1e-3f);
}

}  // namespace
