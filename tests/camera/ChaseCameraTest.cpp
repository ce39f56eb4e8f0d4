// The chase camera: its key and button tables, the mode operations, the smooth follow's
// velocity test, the completion spin and the vehicle-1 follow distance.
#include "play/GameFixture.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "camera/CamSmoothFollow.h"
#include "camera/CameraDefault.h"
#include "camera/CameraHandlerScript.h"
#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Input.h"

namespace {

// One vehicle's camera nodes: follow target, top-view and fixed-view anchors under one parent.
const char* kCameraScene = R"({"nodes": [
  {"name": "Vehicle", "children": [
    {"name": "CameraTarget", "position": [0, 1, 0]},
    {"name": "TopViewAnchor", "position": [0, 16, -3], "rotation": [90, 0, 0]},
    {"name": "FixedViewAnchor", "position": [0, 1.45, 0.3]}]},
  {"name": "Main Camera", "position": [0, 6, -10], "rotation": [20, 30, 0], "components": [
    {"type": "CameraDefault", "target": "/Vehicle/CameraTarget", "target1": "/Vehicle/CameraTarget", "toptarget1": "/Vehicle/TopViewAnchor",
     "Fixedtarget1": "/Vehicle/FixedViewAnchor"},
    {"type": "CamSmoothFollow", "enabled": false, "target": "/Vehicle/CameraTarget", "height": 20}]},
  {"name": "Switch", "components": [{"type": "CameraHandlerScript"}]}
]})";

// A power of two, so sums and quotients with it carry no rounding error that could tip a speed
// over a threshold.
constexpr float kExactFrame = 1.0f / 64.0f;  ///< s; positions moved by multiples of it stay exact

// Runs the small scene above, where the test moves the target by hand and no physics or vehicle
// script interferes.
class CameraSteps : public GameTest {
protected:
    CameraDefault& camera() { return component<CameraDefault>("/Main Camera"); }
    SceneNode& target() { return node("/Vehicle/CameraTarget"); }
    // The single frame lets the camera start, so tests read its state after set-up. The target has
    // not moved by then.
    CameraDefault& startCamera() {
        assets.scene("Camera", kCameraScene);
        start("Camera", assets.dir());
        frames(1, kExactFrame);
        return camera();
    }
    // The key goes up after the frame, so a further frame must run before the next call for the
    // release to be seen.
    void pressKey() {
        runtime().input().setKey(Key::C, true);
        frames(1);
        runtime().input().setKey(Key::C, false);
    }
    TempAssets assets;
};

TEST_F(CameraSteps, KeyAndButtonFollowTheirTables) {
    CameraDefault& cam = startCamera();
    struct Case {
        Mode from, afterKey, afterButton;
    };
    // The key switches between follow and orbit and does not lead to the fixed view; the button
    // goes round follow, fixed, orbit and back to follow.
    const Case cases[] = {
        {Mode::Fixed, Mode::SmoothFollow, Mode::MouseOrbit},
        {Mode::SmoothFollow, Mode::MouseOrbit, Mode::Fixed},
        {Mode::MouseOrbit, Mode::SmoothFollow, Mode::SmoothFollow},
        {Mode::Top, Mode::SmoothFollow, Mode::SmoothFollow},  // top leads back to the follow view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        cam.mode = c.from;
        // Runs with the key up, so that the press in the next line is a new one and not a key
        // still held.
        frames(1);
        pressKey();
        EXPECT_EQ(cam.mode, c.afterKey);
        // The key press has changed the mode, so the starting mode is set again before the button
        // is tried.
        cam.mode = c.from;
        cam.CameraButtonClicked();
        EXPECT_EQ(cam.mode, c.afterButton);
    }
}

TEST_F(CameraSteps, ModeOperationsMoveTheAnchorsAndStartTheOrbitFromTheEnabledPose) {
    CameraDefault& cam = startCamera();
    SceneNode& fixed = node("/Vehicle/FixedViewAnchor");
    SceneNode& top = node("/Vehicle/TopViewAnchor");
    cam.FixedCamera();
    // Called twice to show that the moves add up: the height is set to 2.19 while z goes from 0.3
    // by 1 per call to 2.3.
    cam.FixedCamera();
    EXPECT_EQ(cam.mode, Mode::Fixed);
    EXPECT_LT(distance(fixed.localPosition(), {0, 2.19f, 2.3f}), 1e-5f);
    EXPECT_EQ(fixed.localRotation(), Quat::identity());
    frames(1);
    EXPECT_EQ(node("/Main Camera").position(), fixed.position());

    cam.TopCamera();
    // The fixed anchor takes over the top anchor's place at (0, 16, -3), which is where the next
    // FixedCamera call starts from: z becomes -3 + 1 = -2.
    EXPECT_EQ(fixed.localPosition(), top.localPosition());
    frames(1);
    EXPECT_EQ(node("/Main Camera").position(), top.position()) << "the top view copies the moved anchor";
    cam.FixedCamera();
    EXPECT_LT(distance(fixed.localPosition(), {0, 2.19f, -2.0f}), 1e-5f);

    cam.SmoothCamera();
    float yawAtEnable = cam.m_orbitX;
    // The yaw of 30 and pitch of 20 come from the scene's camera rotation. The fixed and top views
    // have turned the camera since, so these angles must have been stored at the start.
    EXPECT_NEAR(yawAtEnable, 30.0f, 1e-3f);
    EXPECT_NEAR(cam.m_orbitY, 20.0f, 1e-3f);
    cam.CameraLeftMove(15);
    EXPECT_EQ(cam.mode, Mode::MouseOrbit);
    // Left subtracts and right adds: 30 - 15 = 15, then 15 + 40 = 55, which is the starting yaw
    // plus 25.
    EXPECT_FLOAT_EQ(cam.m_orbitX, yawAtEnable - 15);
    cam.CameraRightMove(40);
    EXPECT_FLOAT_EQ(cam.m_orbitX, yawAtEnable + 25);
    // Time for the easing to settle before the pose is compared with its end value.
    seconds(3);
    // The orbit eases toward (pitch, yaw) and sits off the target by (−1, 3, −radius).
    Vec3 e = node("/Main Camera").eulerAngles();
    EXPECT_NEAR(e.y, yawAtEnable + 25, 0.5f);
    // The offset is turned by the camera's own rotation, so it is measured along the camera's axes
    // and not the world's.
    Vec3 expected = target().position() + node("/Main Camera").rotation() * Vec3{-1, 3, -10};
    EXPECT_LT(distance(node("/Main Camera").position(), expected), 1e-3f);
}

TEST_F(CameraSteps, SmoothFollowTurnsOnlyForTargetsFasterThanOneMetrePerSecond) {
    CameraDefault& cam = startCamera();
    const Vec3 initial = cam.m_smoothVelocity;  // twice the target's forward direction
    ASSERT_EQ(initial, (Vec3{0, 0, 2}));
    // Exactly 1 m/s sideways, and any speed straight up: no change.
    for (int i = 0; i < 32; ++i) {
        // Moves 1/64 m in 1/64 s, exactly 1 m/s. The threshold itself must not count as faster.
        target().setLocalPosition(target().localPosition() + Vec3{kExactFrame, 0, 0});
        frames(1, kExactFrame);
    }
    for (int i = 0; i < 32; ++i) {
        // 0.25 m in 1/64 s is 16 m/s, far above the threshold, but vertical speed must not count.
        target().setLocalPosition(target().localPosition() + Vec3{0, 0.25f, 0});
        frames(1, kExactFrame);
    }
    EXPECT_EQ(cam.m_smoothVelocity, initial);
    EXPECT_EQ(cam.m_smoothTargetAngle, 0.0f);
    // 1.5 m/s sideways: the smoothed velocity swings round and the camera follows behind.
    for (int i = 0; i < 256; ++i) {
        // 256 frames of 1/64 s make 4 s of travel along +x, enough for the smoothed velocity to
        // turn from +z.
        target().setLocalPosition(target().localPosition() + Vec3{1.5f * kExactFrame, 0, 0});
        frames(1, kExactFrame);
    }
    // Yaw is 0 along +z and 90 along +x. The tolerance leaves room for the rest of the old
    // direction in the smoothed velocity.
    EXPECT_NEAR(cam.m_smoothTargetAngle, 90.0f, 2.0f);
    Vec3 behind = target().position() - node("/Main Camera").position();
    EXPECT_GT(behind.x, 8.0f) << "the camera trails the target along its travel";
}

// A speed worked out as distance over frame time would divide by zero here, and one infinite or
// NaN value would stay in the smoothed state from then on.
TEST_F(CameraSteps, AFrameTimeOfZeroLeavesEverythingFinite) {
    CameraDefault& cam = startCamera();
    // Disabled in the scene, so it is switched on to put both followers through the zero-length
    // frames.
    node("/Main Camera").getComponent<CamSmoothFollow>()->setEnabled(true);
    runtime().clock().setTimeScale(0);
    for (Mode m : {Mode::SmoothFollow, Mode::MouseOrbit, Mode::Fixed, Mode::Top}) {
        cam.mode = m;
        target().setLocalPosition(target().localPosition() + Vec3{1, 0, 1});  // moved while paused
        // The first frame sees a move in zero time, the later ones no move in zero time, so both x
        // / 0 and 0 / 0 are covered.
        frames(3);
        EXPECT_TRUE(isFinite(node("/Main Camera").position())) << static_cast<int>(m);
        EXPECT_TRUE(isFinite(node("/Main Camera").rotation()));
        EXPECT_TRUE(isFinite(cam.m_smoothVelocity));
        EXPECT_TRUE(std::isfinite(cam.m_smoothTargetAngle));
    }
}

TEST_F(CameraSteps, GameCompletedSpinsTheTargetAndTheCameraTakesItsYaw) {
    CameraDefault& cam = startCamera();
    seconds(2);
    cam.GameCompleted();
    // A target spinning on the spot has no direction of travel, so the camera must follow its yaw
    // instead.
    EXPECT_FALSE(cam.smoothFollowSettings.followVelocity);
    double started = runtime().clock().time();
    seconds(1.5);
    // The spin is 50 degrees per second: about 75 degrees after 1.5 s. The elapsed time is read
    // from the clock, as whole frames may not add up to exactly 1.5 s.
    float spun = static_cast<float>(runtime().clock().time() - started) * 50.0f;
    EXPECT_NEAR(target().localEulerAngles().y, spun, 1.0f);
    seconds(6);
    float cameraYaw = node("/Main Camera").eulerAngles().y, targetYaw = target().eulerAngles().y;
    // After some 7.5 s the target has turned past 360 degrees, so the yaws are compared through
    // deltaAngle and not by plain subtraction.
    EXPECT_LT(std::fabs(deltaAngle(cameraYaw, targetYaw)), 30.0f) << "trailing the spin by the damping";
    Vec3 offset = node("/Main Camera").position() - target().position();
    // Measures the horizontal distance alone; the camera's height above the target does not enter
    // into it.
    EXPECT_NEAR(std::hypot(offset.x, offset.z), 10.0f, 0.05f);
}

TEST_F(CameraSteps, TopViewFollowerSwitchesAndResetsFromTheTargetsPose) {
    startCamera();
    auto& follow = component<CamSmoothFollow>("/Main Camera");
    auto& handler = component<CameraHandlerScript>("/Switch");
    // Both followers sit on the same node and would write the same pose, so this one is switched
    // off.
    camera().setEnabled(false);
    target().setLocalEulerAngles({0, 60, 0});
    handler.EnableTopView();
    EXPECT_TRUE(follow.enabled());
    frames(1);
    // The reset is used up by the first frame, which takes the angle and velocity from the
    // target's present pose: yaw 60 and twice its forward direction.
    EXPECT_FALSE(follow.reset);
    EXPECT_NEAR(follow.wantedRotationAngle, 60.0f, 1e-3f);
    EXPECT_LT(distance(follow.currentVelocity, target().forward() * 2.0f), 1e-5f);
    seconds(5);
    // The 20 is the height set for CamSmoothFollow in the scene.
    EXPECT_NEAR(node("/Main Camera").position().y, target().position().y + 20, 0.1f);
    handler.DisableTopView();
    Vec3 parked = node("/Main Camera").position();
    target().setLocalPosition({5, 1, 5});
    frames(10);
    // The target jumps away while both followers are off, so the camera must stay exactly where it
    // was.
    EXPECT_EQ(node("/Main Camera").position(), parked);
}

/// Level1 with the chase camera's follow settings changed, so the vehicle-1 override shows.
std::string levelWithFollow(float distanceM, float heightM) {
    nlohmann::json level;
    std::ifstream(defaultAssetsDir() / "scenes" / "Level1.json") >> level;
    // Replaces the whole smoothFollowSettings object, so other follow settings in the level file
    // are not kept in the copy.
    for (auto& n : level["nodes"])
        if (n.value("name", "") == "Main Camera")
            for (auto& c : n["components"])
                if (c["type"] == "CameraDefault") c["smoothFollowSettings"] = {{"distance", distanceM}, {"height", heightM}};
    return level.dump();
}

TEST_F(CameraSteps, VehicleOneIsFollowedFromTwelvePointThreeWhateverTheScene) {
    auto dir = copyAssets({{"Configured Level", levelWithFollow(7, 3)}});
    struct Case {
        int vehicle;
        float distance, height;
    };
    // Vehicle 2 is the control case: it must show the scene's own 7 and 3, which proves that the
    // changed level was loaded and that vehicle 1 overrides it.
    const Case cases[] = {{1, 12.3f, 5}, {2, 7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        start("Configured Level", dir, [&](SettingsStore& s) { s.setInt(kSelectedBus, c.vehicle); });
        frames(2);
        // Fetched again for every case, since each start loads the level anew.
        CameraDefault& cam = camera();
        EXPECT_EQ(cam.target.get(), &node("/Roster/Vehicle " + std::to_string(c.vehicle) + "/CameraTarget"));
        EXPECT_EQ(cam.toptarget.get(), &node("/Roster/Vehicle " + std::to_string(c.vehicle) + "/TopViewAnchor"));
        EXPECT_FLOAT_EQ(cam.smoothFollowSettings.distance, c.distance);
        EXPECT_FLOAT_EQ(cam.smoothFollowSettings.height, c.height);
    }
}

}  // namespace
