// Level props: the lift, the rotators, the propeller, the railway crossing and the decal.
#include "GameFixture.h"

#include "frontend/ProgressKeys.h"
#include "platform/Feedback.h"
#include "platform/GameClock.h"
#include "play/DecalSettings.h"
#include "play/LifterHanlderScript.h"
#include "play/RailwayCrossing.h"
#include "play/Rotators.h"

namespace {

// The values let a wrong result show. Truck 1's lift sits off the axes (x 0.5, z -2), so a change
// to anything but its height is visible; the turntable starts tilted by 10 degrees, so turning
// about a world axis would differ from turning about its own. Barriers, train and train sound all
// start disabled, so switching them on can be observed. Fan A leaves RotationSpeed out, while Fan
// B sets it to 0.
const char* kProps = R"({"nodes": [
  {"name": "Lift Handler", "components": [{"type": "LifterHanlderScript", "lifter": "/Truck 3/Lift",
    "Lifter1": "/Truck 1/Lift", "Lifter2": "/Truck 2/Lift"}]},
  {"name": "Truck 1", "children": [{"name": "Lift", "position": [0.5, 1.16, -2]}]},
  {"name": "Truck 2", "children": [{"name": "Lift", "position": [0, 0.4, 0]}]},
  {"name": "Truck 3", "children": [{"name": "Lift", "position": [0, 2, 0]}]},
  {"name": "Turntable", "rotation": [10, 0, 0], "components": [{"type": "BusRotation"}]},
  {"name": "Hoist", "components": [{"type": "RotateLifter"}]},
  {"name": "Fan A", "components": [{"type": "Propeller"}]},
  {"name": "Fan B", "components": [{"type": "Propeller", "RotationSpeed": 0}]},
  {"name": "Fan C", "components": [{"type": "Propeller", "RotationSpeed": -20}]},
  {"name": "Railway", "components": [{"type": "OpenBarrier", "phatak1": "Barrier 1", "phatak2": "Barrier 2",
      "trainSound": "Train"}],
   "children": [
    {"name": "Barrier 1", "components": [{"type": "AnimatorHandle", "enabled": false}]},
    {"name": "Barrier 2", "components": [{"type": "AnimatorHandle", "enabled": false}]},
    {"name": "Train", "components": [{"type": "AnimatorHandle", "enabled": false},
                                     {"type": "SoundEmitter", "enabled": false, "clip": "train"}]},
    {"name": "Crossing", "components": [{"type": "MoveTrain", "train": "../Train", "trainSound": "../Train"}]}]},
  {"name": "Visitor", "tag": "Untagged"},
  {"name": "Player Car", "tag": "Player"},
  {"name": "Sign", "components": [{"type": "DecalProjector"}, {"type": "DecalSettings",
    "FriendlyDecalImage": "decal_friend", "EnemyDecalImage": "decal_enemy", "NeutralDecalImage": "decal_neutral",
    "SelfDecalImage": "decal_self"}]}
]})";

class Props : public GameTest {
protected:
    void SetUp() override { assets.scene("Props", kProps); }
    // Puts the chosen vehicle number into the settings through the start callback, then runs one
    // frame, so a test sees the components after their first frame. Look components up again after
    // each call, as the lift test does.
    Scene& startProps(int selectedBus) {
        start("Props", assets.dir(), [&](SettingsStore& s) { s.setInt(kSelectedBus, selectedBus); });
        frames(1);
        return scene();
    }
    // Reads the height through the handler's own lifter, so it follows whichever lift the
    // selection picked rather than a fixed path.
    float liftHeight() { return component<LifterHanlderScript>("/Lift Handler").lifter->localPosition().y; }
    TempAssets assets;
};

TEST_F(Props, LiftOfTheChosenVehicleMovesWithinItsLimits) {
    startProps(1);
    auto& lift = component<LifterHanlderScript>("/Lift Handler");
    EXPECT_EQ(lift.lifter.get(), &node("/Truck 1/Lift"));
    EXPECT_EQ(lift.speed, 2.0f);
    lift.TouchDownToUpLift();
    seconds(2);
    // The lift rises 0.5 per second: 1.16 + 0.5 × 2 = 2.16 after two held seconds.
    EXPECT_NEAR(liftHeight(), 1.16f + 0.5f * 2, 0.02f);
    seconds(8);
    // Ten seconds at that rate would reach 6.16, so 3.9 is the upper limit holding and not a point
    // on the way.
    EXPECT_FLOAT_EQ(liftHeight(), 3.9f);
    EXPECT_EQ(node("/Truck 1/Lift").localPosition().x, 0.5f) << "only the height moves";
    EXPECT_EQ(node("/Truck 1/Lift").localPosition().z, -2.0f);
    lift.TouchUpToUpLift();
    lift.TouchDownToDownLift();
    seconds(10);
    EXPECT_FLOAT_EQ(liftHeight(), 1.16f);
    lift.TouchupToDawnLift();

    startProps(2);  // vehicle 2's lift starts below the range: it jumps in at the first held frame
    // The limits are not applied on loading: with no button held, the lift stays at 0.4, below the
    // lower limit of 1.16.
    EXPECT_FLOAT_EQ(liftHeight(), 0.4f);
    // Here the down button raises the lift, because the lower limit wins over the direction of
    // travel.
    component<LifterHanlderScript>("/Lift Handler").TouchDownToDownLift();
    frames(1);
    EXPECT_FLOAT_EQ(liftHeight(), 1.16f);

    startProps(5);  // other vehicles keep the scene's lift
    EXPECT_EQ(component<LifterHanlderScript>("/Lift Handler").lifter.get(), &node("/Truck 3/Lift"));
}

TEST_F(Props, RotatorsTurnAboutTheirOwnAxesAndStopWhenPaused) {
    startProps(1);
    Quat tableStart = node("/Turntable").localRotation();
    // The speed is read back instead of assumed, since a fan without a configured one may get any
    // value from 101 to 109. The angle check further down needs the actual number.
    int fanA = component<Propeller>("/Fan A").RotationSpeed;
    EXPECT_GE(fanA, 101);
    EXPECT_LE(fanA, 109);
    // An explicit 0 is kept as a speed and not mistaken for a missing setting.
    EXPECT_EQ(component<Propeller>("/Fan B").RotationSpeed, 0);
    EXPECT_EQ(component<Propeller>("/Fan C").RotationSpeed, -20);

    // With the time scale at 0 frames still run, so the rotations are compared for exact equality:
    // even a tiny turn per frame would fail.
    runtime().clock().setTimeScale(0);
    Quat hoist = node("/Hoist").localRotation();
    seconds(2);
    EXPECT_EQ(node("/Hoist").localRotation(), hoist);
    EXPECT_EQ(node("/Turntable").localRotation(), tableStart);
    runtime().clock().setTimeScale(1);

    seconds(1);
    // The expected angles come from the clock's reading, so they don't depend on how the requested
    // second divides into frames.
    double t = runtime().clock().time();
    // Turning about the local axis keeps the turntable's tilt.
    Quat expected = tableStart * Quat::axisAngle(Vec3::up(), 30.0f * static_cast<float>(t));
    Quat got = node("/Turntable").localRotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the four components one by one.
    EXPECT_NEAR(std::fabs(got.x * expected.x + got.y * expected.y + got.z * expected.z + got.w * expected.w), 1.0f, 1e-4f);
    EXPECT_NEAR(node("/Hoist").localEulerAngles().y, 60.0f * t, 0.5f);
    EXPECT_NEAR(node("/Fan A").localEulerAngles().z, fanA * t, 0.5f);
    EXPECT_EQ(node("/Fan B").localRotation(), Quat::identity());
}

TEST_F(Props, CrossingStartsTheTrainForThePlayerAndSilencesItAfterTheGatesOpen) {
    startProps(1);
    auto& train = component<AnimatorHandle>("/Railway/Train");
    auto& sound = component<SoundEmitter>("/Railway/Train");
    // An object without the Player tag enters first, while the train is still off; in the other
    // order a wrong start could not be told from the right one.
    scene().sendTriggerEnter(node("/Railway/Crossing"), node("/Visitor"));
    EXPECT_FALSE(train.enabled());
    scene().sendTriggerEnter(node("/Railway/Crossing"), node("/Player Car"));
    EXPECT_TRUE(train.enabled());
    EXPECT_TRUE(sound.enabled());

    component<OpenBarrier>("/Railway").openGates();
    EXPECT_TRUE(component<AnimatorHandle>("/Railway/Barrier 1").enabled());
    EXPECT_TRUE(component<AnimatorHandle>("/Railway/Barrier 2").enabled());
    // 2.9 s and then 3.1 s after the gates open bracket a delay of three seconds. The sound was
    // switched on by the crossing's trigger but is switched off by the barrier component, which
    // names the same Train node.
    seconds(2.9);
    EXPECT_TRUE(sound.enabled());
    seconds(0.2);
    EXPECT_FALSE(sound.enabled());
    EXPECT_TRUE(train.enabled()) << "the train itself keeps running";
}

TEST_F(Props, DecalPicksThePictureByExactKind) {
    startProps(1);
    auto& decal = component<DecalSettings>("/Sign");
    auto& projector = component<DecalProjector>("/Sign");
    const std::pair<const char*, const char*> cases[] = {
        {"friend", "decal_friend"}, {"enemy", "decal_enemy"}, {"neutral", "decal_neutral"}, {"self", "decal_self"},
        {"Friend", ""},  // case matters
        {"", ""},
    };
    // All cases share one projector and run in order, so each begins with the picture the previous
    // one left.
    for (auto [kind, picture] : cases) {
        decal.SetDecalImage(kind);
        EXPECT_EQ(projector.mainTexture, picture) << kind;
    }
}

}  // namespace
