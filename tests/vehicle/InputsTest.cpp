// Driver input: both input paths, the on-screen setters and drive-mode buttons, the tilt
// scheme, the key toggles, the bridge for on-screen controls and the steering wheel.
#include <cmath>

#include "VehicleLogicFixture.h"
#include "platform/Widgets.h"
#include "vehicle/MainCarController.h"
#include "vehicle/SteeringWheel.h"

namespace {

using InputsTest = VehicleLogicTest;

// Values go in through the setters and come out in inputs only after a step. Both the phone build
// and a control scheme have to be chosen first, as the setters' values are otherwise not used for
// driving.
TEST_F(InputsTest, PhonePathClampsTheOnScreenValues) {
    CarController& c = loadVehicle();
    input().setPhoneBuild(true);
    CarController::isButtons = true;
    // Direction is the sign of the pedal, so even 0.01 gives a full 1 while exactly 0 gives 0. NaN
    // has its own row because it fails every comparison and can slip through an ordinary clamp.
    const struct {
        float race, steer, yAxis, xAxis, direction;
    } cases[] = {
        {2, 0.5f, 1, 0.5f, 1},     // larger values are used as 1
        {-3, -7, -1, -1, -1},
        {0, 0, 0, 0, 0},           // released: direction 0, no dead zone
        {0.01f, 0, 0.01f, 0, 1},
        {NAN, NAN, 0, 0, 0},       // garbage from a control is no command
    };
    for (auto k : cases) {
        c.setRaceValue(k.race);
        c.setSteerValue(k.steer);
        steps(1);
        EXPECT_FLOAT_EQ(c.inputs.yAxis, k.yAxis) << k.race;
        EXPECT_FLOAT_EQ(c.inputs.xAxis, k.xAxis) << k.steer;
        EXPECT_FLOAT_EQ(c.inputs.direction, k.direction) << k.race;
    }
}

TEST_F(InputsTest, DesktopPathReadsTheAxesAndIgnoresTheOnScreenValues) {
    CarController& c = loadVehicle();
    CarController::isButtons = true;
    // Decoys: both differ from the axis values below, so an on-screen value leaking into the
    // desktop path would show.
    c.setRaceValue(1);
    c.setSteerValue(1);
    input().setAxis(Axis::Vertical, -0.5f);
    input().setAxis(Axis::Horizontal, 0.25f);
    steps(1);
    EXPECT_FLOAT_EQ(c.inputs.yAxis, -0.5f);
    EXPECT_FLOAT_EQ(c.inputs.xAxis, 0.25f);
    EXPECT_FLOAT_EQ(c.inputs.direction, -1);
    // Raw axis values are limited to 1 here as well.
    input().setAxis(Axis::Vertical, 3);
    steps(1);
    EXPECT_FLOAT_EQ(c.inputs.yAxis, 1);
}

TEST_F(InputsTest, DriveModeButtonsSwapAndReverseThePedal) {
    CarController& c = loadVehicle();
    input().setPhoneBuild(true);
    SceneNode& forward = node("Forward");
    SceneNode* reverse = runtime->scene()->root().findChild("Reverse");
    EXPECT_FALSE(reverse->activeSelf()) << "hidden on the first frame";
    EXPECT_TRUE(c.isDriving);

    // Sent before the mode change on purpose. The sign is applied when setRaceValue() is called
    // and not when the step reads the value, so this one stays positive.
    c.setRaceValue(1);
    // Despite its name, this click ends forward driving: it hides Forward, shows Reverse and
    // clears isDriving. reverseClicked() below undoes it.
    c.DriveClicked();
    EXPECT_TRUE(reverse->activeSelf());
    EXPECT_FALSE(forward.activeSelf());
    EXPECT_FALSE(c.isDriving);
    steps(1);
    EXPECT_FLOAT_EQ(c.inputs.yAxis, 1) << "a value sent before the change keeps its sign";
    // The same pedal value has to be sent again to pick up the reversed sign.
    c.setRaceValue(1);
    steps(1);
    EXPECT_FLOAT_EQ(c.inputs.yAxis, -1);
    EXPECT_FLOAT_EQ(c.inputs.direction, -1);

    c.reverseClicked();
    EXPECT_FALSE(reverse->activeSelf());
    EXPECT_TRUE(forward.activeSelf());
    c.setRaceValue(1);
    steps(1);
    EXPECT_FLOAT_EQ(c.inputs.yAxis, 1);
}

TEST_F(InputsTest, SteeringValueFollowsTheScheme) {
    CarController& c = loadVehicle();
    input().setPhoneBuild(true);
    // Dropped, as no scheme is switched on; steerValue keeps its initial 0.
    c.setSteerValue(0.5f);
    EXPECT_EQ(c.inputs.steerValue, 0) << "no scheme chosen yet";
    CarController::isSteer = true;
    c.setSteerValue(0.5f);
    EXPECT_EQ(c.inputs.steerValue, 0.5f);

    CarController::isSteer = false;
    CarController::isTilt = true;
    input().setAcceleration({0.7f, -1, 0});
    // Competes with the tilt just before the step, which has to replace it with the acceleration's
    // x.
    c.setSteerValue(-0.5f);
    steps(1);
    EXPECT_FLOAT_EQ(c.inputs.steerValue, 0.7f) << "the tilt wins over the on-screen control";
    EXPECT_FLOAT_EQ(c.inputs.xAxis, 0.7f);
    input().setAcceleration({1.5f, -1, 0});
    steps(1);
    // The tilt is stored unlimited, and the clamp applies only on the way to xAxis, which stays at
    // 1.
    EXPECT_FLOAT_EQ(c.inputs.steerValue, 1.5f);
    EXPECT_FLOAT_EQ(c.inputs.xAxis, 1);
}

TEST_F(InputsTest, BrakeRequests) {
    CarController& c = loadVehicle();
    input().setKey(Key::Space, true);
    steps(1);
    EXPECT_TRUE(c.brake);
    EXPECT_FLOAT_EQ(c.brakeTorque, 30000);
    // The torque is split over four wheels: 30000 / 4 = 7500.
    EXPECT_FLOAT_EQ(wheel(0, false).brakeTorque, 7500) << "a quarter per wheel at rest";
    input().setKey(Key::Space, false);
    steps(1);
    EXPECT_FALSE(c.brake);
    EXPECT_EQ(wheel(0, false).brakeTorque, 0);

    // Raises the full brake so the two sources cannot be confused: it would give 12500 per wheel,
    // while the on-screen brake's 6000 gives 1500.
    c.maxBrakeTorque = 50000;
    // This call only sets the torque; the request itself comes from ishandBrake().
    c.handBrake(6000);
    c.ishandBrake(true);
    steps(1);
    EXPECT_TRUE(c.brake);
    EXPECT_FLOAT_EQ(c.brakeTorque, 6000) << "the on-screen brake's torque, whatever the full brake is";
    EXPECT_FLOAT_EQ(wheel(1, true).brakeTorque, 1500);
}

TEST_F(InputsTest, HoldingQOrEToggleOncePerPress) {
    CarController& c = loadVehicle();
    ASSERT_TRUE(c.awd);
    ASSERT_TRUE(c.abs);
    input().setKey(Key::Q, true);
    runtime->frame(0.1f);  // five physics steps in one frame
    // Makes sure the press really spans several 0.02 s physics steps, the situation this test is
    // about.
    EXPECT_EQ(runtime->lastFrameSteps(), 5);
    EXPECT_FALSE(c.awd);
    steps(10);             // still held over later frames
    EXPECT_FALSE(c.awd);
    input().setKey(Key::Q, false);
    steps(1);
    EXPECT_FALSE(c.awd);

    // A tap within one frame counts once too.
    input().setKey(Key::Q, true);
    // The key is already up when the frame runs, so the toggle has to come from the recorded press
    // and not from the key's current state.
    input().setKey(Key::Q, false);
    runtime->frame(0.1f);
    EXPECT_TRUE(c.awd);

    input().setKey(Key::E, true);
    steps(3);
    EXPECT_FALSE(c.abs);
    EXPECT_TRUE(c.awd);
}

TEST_F(InputsTest, BridgeForwardsToTheActiveVehicle) {
    load(vehicleScene(2, Json::object(), {{{"name", "Controls"}, {"components", {{{"type", "MainCarController"}}}}}}));
    auto& bridge = *node("Controls").getComponent<MainCarController>();
    // Needed for the steering call below: without a scheme the vehicle drops steering values.
    CarController::isButtons = true;
    // Through operation names, as the scene's buttons call them.
    bridge.call("setRaceValue", 0.5f);
    // The bridge's operation names differ from the fields they reach: setBrake ends up in
    // MyHandbrake and isBrake in isbrake. They are looked up as strings, so a renamed operation
    // would not be caught at compile time.
    bridge.call("setBrake", 900.0f);
    bridge.call("isBrake", true);
    bridge.call("setsteerValue", -0.25f);
    EXPECT_FLOAT_EQ(car().inputs.raceValue, 0.5f);
    EXPECT_FLOAT_EQ(car().MyHandbrake, 900);
    EXPECT_TRUE(car().isbrake);
    EXPECT_FLOAT_EQ(car().inputs.steerValue, -0.25f);
}

class SteeringWheelTest : public VehicleLogicTest {
protected:
    SteeringWheel& loadWheel() {
        load(vehicleScene(2, Json::object(),
                          {{{"name", "Wheel"},
                            {"components", {{{"type", "ImageWidget"}}, {{"type", "SteeringWheel"}, {"UI_Element", "."}}}}}}));
        // Without this scheme the vehicle would ignore what the wheel sends.
        CarController::isSteer = true;
        SteeringWheel& w = *node("Wheel").getComponent<SteeringWheel>();
        // Opposite corners of the image, which put the centre at (200, 200).
        w.setScreenRect({100, 100}, {300, 300});
        return w;
    }
    // Wrapped to half a turn either way, so a wheel at 200 degrees does not read as -200 here.
    float imageAngle() { return deltaAngle(0, node("Wheel").localEulerAngles().z); }
};

TEST_F(SteeringWheelTest, DraggingAroundTheCentreTurnsTheWheelAndTheVehicle) {
    SteeringWheel& w = loadWheel();
    EXPECT_EQ(w.centerPoint, (Vec2{200, 200}));
    w.OnPress({200, 300});       // straight above the centre
    w.OnDragTo({300, 200});      // a quarter turn clockwise on the right half
    EXPECT_NEAR(w.wheelAngle, 90, 1e-3f);
    // On a 100 px circle, 150 degrees clockwise from the top is x = 200 + 50 and y = 200 - 86.603.
    w.OnDragTo({250, 113.397f}); // on clockwise to 150 degrees
    EXPECT_NEAR(w.wheelAngle, 150, 1e-2f);
    // Stops at about 179.4 degrees, just short of the bottom, so that the next drag crosses to the
    // left half. That one would bring the turn to about 270 without the limit.
    w.OnDragTo({201, 100});      // nearly the bottom
    w.OnDragTo({100, 200});      // over the left half, still clockwise
    EXPECT_NEAR(w.wheelAngle, 200, 1e-3f) << "clamped at the limit";
    // Only about 7 px from the centre, where a tiny movement would mean a large change of angle.
    w.OnDragTo({195, 205});      // within 20 px of the centre: no turn
    EXPECT_NEAR(w.wheelAngle, 200, 1e-3f);
    runtime->frame(0.01f);
    // The image's -200 degrees reads as 160, so the two are compared by their wrapped difference.
    EXPECT_NEAR(deltaAngle(-200, imageAngle()), 0, 1e-2f);
    EXPECT_FLOAT_EQ(car().inputs.steerValue, 1);
}

TEST_F(SteeringWheelTest, AReleasedWheelTurnsBackInHalfASecondFromHundredDegrees) {
    SteeringWheel& w = loadWheel();
    w.wheelAngle = 100;
    // Steering is the angle over the 200 degree limit, so 100 degrees is 0.5. Each frame has to
    // send less than the one before, starting with the first.
    float previous = 0.5f;
    double start = runtime->clock().time();
    // The small margin keeps rounding in the summed clock time from adding another frame. Half a
    // second for 100 degrees averages 2 degrees per 0.01 s frame.
    while (runtime->clock().time() - start < 0.5 - 1e-6) {
        runtime->frame(0.01f);
        float sent = car().inputs.steerValue;
        EXPECT_LT(sent, previous);
        // A clockwise turn is positive in wheelAngle but a negative rotation of the image.
        EXPECT_NEAR(imageAngle(), -w.wheelAngle, 1e-2f);
        previous = sent;
    }
    runtime->frame(0.01f);
    EXPECT_EQ(w.wheelAngle, 0);
    EXPECT_EQ(car().inputs.steerValue, 0);
    // Held, it stays where the pointer left it.
    w.OnPress({200, 300});
    w.OnDragTo({300, 200});
    // At the return speed seen above, this frame would take off about 20 degrees if the hold were
    // ignored.
    runtime->frame(0.1f);
    EXPECT_NEAR(w.wheelAngle, 90, 1e-3f);
    w.OnRelease({300, 200});
    EXPECT_FALSE(w.wheelBeingHeld);
}

}  // namespace
