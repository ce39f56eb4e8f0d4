// Parking bays and passenger stops on the parking scene, with real physics: the fill indicator,
// snapping and freezing the vehicle until the third passenger, and the final bay with the lift.
#include "GameFixture.h"

#include "frontend/ProgressKeys.h"
#include "platform/GameClock.h"
#include "platform/Widgets.h"
#include "camera/VehicleCameraController.h"
#include "play/FinalPositionScript.h"
#include "play/LifterHanlderScript.h"
#include "play/ParkingPositionScript.h"
#include "vehicle/CarController.h"

namespace {

// Begins each test with the objective confirmed, no cash and the vehicle at rest. The tests place
// the vehicle in a bay and then let the bay's own scripts run in game time.
class Parking : public GameTest {
protected:
    void SetUp() override {
        start("ParkingTest", copyAssets(), [](SettingsStore& s) { s.setInt(kUserCash, 0); });
        frames(2);
        click("/Canvas/Objective Dialog/OK");
        frames(30);  // the vehicle settles on its wheels
    }
    SceneNode& bus() { return node("/Bus"); }
    PhysicsBody& body() { return component<PhysicsBody>("/Bus"); }
    /// Drives the vehicle onto `bay` (its centre, at the vehicle's own height).
    void park(const std::string& bay) {
        Vec3 p = node(bay).position();
        // Keeps the height at which the vehicle settled; at the bay's own height it could end up
        // in the ground or drop onto it.
        teleport(bus(), {p.x, bus().position().y, p.z});
        frames(2);
    }
    void leave() {
        // Moves 14 units back along z from wherever the vehicle stands, which is enough to get out
        // of the bay.
        teleport(bus(), node("/Bus").position() + Vec3{0, 0, -14});
        frames(2);
    }
    ImageWidget& fill() { return component<ImageWidget>("/Canvas/Parking"); }
    ImageWidget& finalFill() { return component<ImageWidget>("/Canvas/Final Parking"); }
    double gameTime() { return runtime().clock().time(); }
};

TEST_F(Parking, IndicatorFillsInOneSecondAndEmptiesWhenTheVehicleLeaves) {
    park("/Bay 1");
    EXPECT_TRUE(shown("/Canvas/Parking"));
    seconds(0.5);
    // park() has already run two frames, so the fill is nearer 32/60 = 0.53; the tolerance covers
    // that.
    EXPECT_NEAR(fill().fillAmount(), 0.5f, 0.06f);
    leave();
    EXPECT_FALSE(shown("/Canvas/Parking"));
    EXPECT_EQ(fill().fillAmount(), 0.0f);
    park("/Bay 1");
    seconds(0.5);
    EXPECT_NEAR(fill().fillAmount(), 0.5f, 0.06f) << "a new entry starts from empty";
    auto& bay = component<ParkingPositionScript>("/Bay 1");
    // About half the fill is left, so one second is plenty. Once full, the indicator goes back to
    // empty for the next bay.
    ASSERT_TRUE(runUntil([&] { return bay.isReadyTostartParking; }, 1.0));
    EXPECT_EQ(fill().fillAmount(), 0.0f);
}

TEST_F(Parking, VehicleIsSnappedAndFrozenUntilTheThirdPassenger) {
    // Parked a little off the bay's centre and askew.
    Vec3 b = node("/Bay 1").position();
    // Turned before teleport(), which keeps the heading and then takes the body along with the
    // node, so position and angle reach physics together.
    bus().setEulerAngles({0, 12, 0});
    teleport(bus(), {b.x + 0.8f, bus().position().y, b.z - 1.1f});
    frames(2);
    auto& bay = component<ParkingPositionScript>("/Bay 1");
    ASSERT_TRUE(runUntil([&] { return bay.isReadyTostartParking; }, 2));
    // Read after the snap, which lines the vehicle up with the bay in x, z and heading. This
    // height is what the frozen vehicle must keep.
    float height = bus().position().y;
    EXPECT_NEAR(bus().position().x, b.x, 1e-3f);
    EXPECT_NEAR(bus().position().z, b.z, 1e-3f);
    EXPECT_NEAR(bus().eulerAngles().y, node("/Bay 1").eulerAngles().y, 0.1f);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(node("/Bay 1/Marker").activeSelf());

    // Full throttle does not move a frozen vehicle while the passengers walk over.
    runtime().input().setAxis(Axis::Vertical, 1);
    // Stops at two passengers to show that the vehicle is still held and the bay still there; only
    // the third releases it.
    ASSERT_TRUE(runUntil([] { return ParkingPositionScript::PassengerCount == 2; }, 30));
    EXPECT_NEAR(bus().position().x, b.x, 1e-3f);
    EXPECT_NEAR(bus().position().z, b.z, 1e-3f);
    EXPECT_NEAR(bus().position().y, height, 1e-3f);
    EXPECT_TRUE(node("/Bay 1").activeSelf());

    ASSERT_TRUE(runUntil([] { return ParkingPositionScript::PassengerCount == 3; }, 30));
    EXPECT_FALSE(node("/Passenger 13").activeSelf()) << "a passenger who arrived has boarded";
    frames(2);
    EXPECT_FALSE(body().isKinematic);
    // Searched without node(), which throws when a node is missing, and missing is what is
    // expected here.
    EXPECT_EQ(scene().root().findChild("Bay 1"), nullptr) << "the bay removes itself";
    seconds(1);
    // The throttle set earlier is still held, so the vehicle moves off as soon as its body is
    // dynamic again.
    EXPECT_GT(distance(bus().position(), b), 0.5f) << "released, the vehicle drives off";
}

TEST_F(Parking, FinalBayFillsOnlyWithTheLiftDownAndCompletesThreeSecondsLater) {
    auto& lift = component<LifterHanlderScript>("/Lift Handler");
    ASSERT_EQ(lift.lifter.get(), &node("/Bus/Lift"));
    EXPECT_FALSE(shown("/Canvas/HelpText"));
    // Raised: the fill stands still (and does not reset).
    lift.TouchDownToUpLift();
    // Holding the button this long takes the lift to 1.2 or higher. The bay fills only below that
    // height.
    seconds(0.3);
    lift.TouchUpToUpLift();
    ASSERT_GE(lift.lifter->localPosition().y, 1.2f);
    park("/Final Bay");
    EXPECT_TRUE(shown("/Canvas/HelpText"));
    // Twice the time a fill takes, so an indicator that ignored the lift would be full by now.
    seconds(2);
    EXPECT_EQ(finalFill().fillAmount(), 0.0f);

    // The button is never released in this test, so the lift keeps going down while the bay fills.
    lift.TouchDownToDownLift();
    ASSERT_TRUE(runUntil([&] { return lift.lifter->localPosition().y < 1.2f; }, 1));
    // The second of filling counts from the moment the lift drops below 1.2, not from the arrival
    // in the bay.
    double lowered = gameTime();
    auto& bay = component<FinalPositionScript>("/Final Bay");
    ASSERT_TRUE(runUntil([&] { return bay.isReadyTostartParking; }, 2));
    EXPECT_NEAR(gameTime() - lowered, 1.0, 0.1);
    EXPECT_FALSE(shown("/Canvas/HelpText"));
    auto& camera = component<VehicleCameraController>("/Main Camera");
    EXPECT_TRUE(camera.isGameComplete);
    EXPECT_FALSE(camera.smoothFollowSettings.followVelocity);

    double parked = gameTime();
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Complete Dialog"); }, 5));
    // The three seconds run from the full indicator, so the dialog comes about four seconds after
    // the lift was low enough.
    EXPECT_NEAR(gameTime() - parked, 3.0, 0.1);
    EXPECT_EQ(store().getInt(kUserCash, -1), 1000);
}

}  // namespace
