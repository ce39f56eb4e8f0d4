// Course triggers on a small course: which entries count, the arrow's aim and retargeting,
// and the freezing fail volume.
#include "GameFixture.h"

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "play/ChangePointerDirectionScript.h"
#include "camera/CameraDefault.h"
#include "play/GameplayScript.h"
#include "play/LevelManager.h"
#include "play/SmoothLookAt.h"

namespace {

// A, B and C are the checkpoints, in child order. Jeep, Rock, Floor and Meadow carry nothing but a
// tag, because the tests send the trigger events themselves and need no collider on the visitor.
// The Truck has a real body and starts 3 units up, so it falls as soon as frames run. Jeep A
// carries its collider on the vehicle node and Jeep B on a child, which covers both layouts when a
// vehicle is looked up.
const char* kCourse = R"({"nodes": [
  {"name": "Gameplay Handler", "components": [{"type": "GameplayScript", "GameFailDialog": "/Fail Dialog",
     "GameCompleteDialog": "/Complete Dialog"}]},
  {"name": "LightParent", "children": [
    {"name": "A", "position": [0, 0, 20], "components": [{"type": "PointHandler"}]},
    {"name": "B", "position": [20, 0, 20], "components": [{"type": "PointHandler"}]},
    {"name": "C", "position": [-20, 0, 0], "components": [{"type": "PointHandler"}]}]},
  {"name": "PointerArrowParent", "tag": "Arrow", "components": [{"type": "SmoothLookAt"}]},
  {"name": "Truck", "position": [0, 3, 0], "components": [{"type": "PhysicsBody", "mass": 800},
     {"type": "ChangePointerDirectionScript"}],
   "children": [{"name": "Colliders", "children": [
     {"name": "Chassis", "tag": "Player", "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
     {"name": "Roof", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "ColliderForGameOver"}]}]}]},
  {"name": "Changer 1", "tag": "DirectionChanger"},
  {"name": "Changer 2", "tag": "DirectionChanger"},
  {"name": "Wall", "components": [{"type": "GameEnd"}]},
  {"name": "Diagnostic", "components": [{"type": "TestScript", "Cube": "/Cube"}]},
  {"name": "Cube", "active": false},
  {"name": "Jeep", "tag": "Player"},
  {"name": "Rock", "tag": "hurdle"},
  {"name": "Floor", "tag": "Ground"},
  {"name": "Meadow", "tag": "ground"},
  {"name": "LevelFailSound", "components": [{"type": "SoundEmitter"}]},
  {"name": "LevelCompleteSound", "components": [{"type": "SoundEmitter"}]},
  {"name": "Fail Dialog", "active": false},
  {"name": "Complete Dialog", "active": false},
  {"name": "Jeep A", "tag": "Vehicle", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 4]}],
   "children": [{"name": "CameraTarget", "position": [0, 1, 0]}]},
  {"name": "Jeep B", "tag": "Vehicle", "position": [-40, 0, 0], "children": [
     {"name": "Body", "components": [{"type": "BoxCollider", "size": [2, 2, 4]}]}]},
  {"name": "Main Camera", "components": [{"type": "CameraView"},
     {"type": "CameraDefault", "target": "/Jeep A/CameraTarget", "target1": "/Jeep A/CameraTarget"}]},
  {"name": "Vehicle Keeper", "components": [{"type": "LevelManager"}]}
]})";

class CourseTriggers : public GameTest {
protected:
    // The assets must be written before start() loads the scene. The single frame afterwards lets
    // the scripts settle, so each test begins with A active and the arrow aimed at it.
    void SetUp() override {
        assets.prefab("GameTerrain", R"({"name": "GameTerrain"})");
        assets.scene("Course", kCourse);
        start("Course", assets.dir());
        frames(1);
    }
    // Delivers the event directly, without any overlap in physics. The first argument is the node
    // whose script reacts, the second the one that enters; for the direction changers that makes
    // the Truck the first.
    void enter(const std::string& volume, const std::string& who) { scene().sendTriggerEnter(node(volume), node(who)); }
    SmoothLookAt& arrow() { return component<SmoothLookAt>("/PointerArrowParent"); }
    TempAssets assets;
};

TEST_F(CourseTriggers, OnlyThePlayerPassesACheckpoint) {
    // Rock has the tag "hurdle", so A stays, B stays inactive and the stored count keeps its 0.
    // The same event from Jeep, tagged "Player", then passes A.
    enter("/LightParent/A", "/Rock");
    frames(1);
    EXPECT_TRUE(node("/LightParent/A").activeSelf());
    EXPECT_FALSE(node("/LightParent/B").activeSelf());
    EXPECT_EQ(store().getInt(kCheckPointCount, -1), 0);
    enter("/LightParent/A", "/Jeep");
    frames(1);
    // The passed checkpoint is destroyed, not just hidden, so B moves up from child 1 to child 0.
    EXPECT_EQ(node("/LightParent").child(0), &node("/LightParent/B"));
    EXPECT_EQ(arrow().target.get(), &node("/LightParent/B"));
}

TEST_F(CourseTriggers, ArrowTurnsByDampingAndSnapsOnALongFrame) {
    // At 1/60 s it turns part of the way toward A (straight ahead on +z from the origin)...
    node("/PointerArrowParent").setEulerAngles({0, 90, 0});
    frames(1);
    // The arrow starts at 90 degrees and A lies at 0. A yaw strictly between 1 and 89 shows that
    // it moved and yet did not arrive in one frame.
    float yaw = node("/PointerArrowParent").eulerAngles().y;
    EXPECT_GT(yaw, 1.0f);
    EXPECT_LT(yaw, 89.0f);
    // ...and once frame time × damping reaches 1 it turns all the way (the runtime caps a frame
    // at 0.1 s, so damping 10 stands for 6 at 1/6 s).
    arrow().damping = 10;
    node("/PointerArrowParent").setEulerAngles({0, 90, 0});
    frames(1, 0.1f);
    Vec3 facing = node("/PointerArrowParent").forward();
    // Compares directions instead of angles, so a yaw of 359.9 counts as well as 0.1. A dot
    // product of 0.9999 allows about 0.8 degrees.
    EXPECT_GT(dot(facing, (node("/LightParent/A").position() - node("/PointerArrowParent").position()).normalized()),
              0.9999f);
    // With smoothing off, an ordinary 1/60 s frame must bring the arrow all the way round from 200
    // degrees.
    arrow().smooth = false;
    node("/PointerArrowParent").setEulerAngles({0, 200, 0});
    frames(1);
    EXPECT_GT(dot(node("/PointerArrowParent").forward(), Vec3::forward()), 0.9999f);
}

TEST_F(CourseTriggers, OnlyTheFirstDirectionChangerRetargetsTheArrow) {
    enter("/LightParent/A", "/Jeep");
    frames(1);
    ASSERT_EQ(arrow().target.get(), &node("/LightParent/B"));
    enter("/Truck", "/Changer 1");
    EXPECT_TRUE(component<ChangePointerDirectionScript>("/Truck").isDirectionChanged);
    EXPECT_EQ(arrow().target.get(), &node("/LightParent/C")) << "the stored count 1 is child 1: C, once A is gone";
    // Aimed back at B by hand, so that a second retargeting to C would show. The flag set by the
    // first changer keeps the second one from acting.
    arrow().target = &node("/LightParent/B");
    enter("/Truck", "/Changer 2");
    EXPECT_EQ(arrow().target.get(), &node("/LightParent/B"));
}

TEST_F(CourseTriggers, FailVolumesTestTheirTagsExactly) {
    enter("/Truck/Colliders/Roof", "/Meadow");  // tags are case-sensitive
    EXPECT_FALSE(shown("/Fail Dialog"));
    // No frame runs between the event and the check, so the dialog has to open within the trigger
    // call itself.
    enter("/Truck/Colliders/Roof", "/Floor");
    EXPECT_TRUE(shown("/Fail Dialog"));
}

TEST_F(CourseTriggers, GameEndFailsAndFreezesTheVehicleWhereItIs) {
    seconds(0.3);  // falling
    // The event names the chassis collider, two levels below the node with the body. The script
    // has to find its way up, because it is the Truck's body that must freeze.
    enter("/Wall", "/Truck/Colliders/Chassis");
    EXPECT_TRUE(shown("/Fail Dialog"));
    auto& body = component<PhysicsBody>("/Truck");
    EXPECT_TRUE(body.isKinematic);
    Vec3 frozen = node("/Truck").position();
    seconds(1);
    // A body that was still dynamic, or had kept its falling speed, would be far outside this
    // tolerance after a second.
    EXPECT_LT(distance(node("/Truck").position(), frozen), 1e-4f);
}

TEST_F(CourseTriggers, DiagnosticTriggerShowsItsCube) {
    enter("/Diagnostic", "/Rock");
    EXPECT_TRUE(node("/Cube").activeSelf());
}

}  // namespace

namespace {

// The keeper compares vehicles with the camera's target, which for Jeep A is the CameraTarget
// child and not the vehicle node itself.
TEST_F(CourseTriggers, OnlyTheFollowedVehicleStaysAndPointingPicksAnother) {
    EXPECT_TRUE(node("/Jeep A").activeSelf()) << "followed through a node it carries";
    EXPECT_FALSE(node("/Jeep B").activeSelf());
    // Pointed at through the middle of the screen, the other vehicle becomes the target.
    auto& keeper = component<LevelManager>("/Vehicle Keeper");
    // Disabled for one frame, since it would otherwise switch Jeep B off again before it can be
    // pointed at.
    keeper.setEnabled(false);
    node("/Jeep B").setActive(true);
    frames(1);
    keeper.setEnabled(true);
    SceneNode& camera = node("/Main Camera");
    // Looking along +z from here, the middle ray runs at height 0.3 and meets Jeep B's box, which
    // spans -1 to 1 in height, at z = -2, 18 units ahead.
    camera.setPosition({-40, 0.3f, -20});
    camera.setRotation(Quat::identity());
    ASSERT_TRUE(keeper.PickVehicleAt({640, 360}));
    // The ray hits the collider on the child Body, but the target is the tagged vehicle above it.
    EXPECT_EQ(component<CameraDefault>("/Main Camera").target.get(), &node("/Jeep B"));
    frames(1);
    EXPECT_TRUE(node("/Jeep B").activeSelf());
    EXPECT_FALSE(node("/Jeep A").activeSelf());
    // Pointing at empty ground picks nothing.
    camera.setPosition({0, 50, 0});
    EXPECT_FALSE(keeper.PickVehicleAt({10, 700}));
}

}  // namespace
