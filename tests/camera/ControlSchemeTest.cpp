// The control-scheme selector on the test level: the cycle of the controls button, the groups
// and icons, exactly one scheme flag, and tilt steering.
#include "play/GameFixture.h"

#include "camera/ControlHandlerScript.h"
#include "platform/Input.h"
#include "vehicle/CarController.h"

namespace {

class ControlSchemes : public GameTest {
protected:
    // Starts Level1 on a copy of the assets and confirms the objective dialog, so a test begins in
    // the driving state.
    void startLevel(bool phoneBuild = false) {
        start("Level1", copyAssets(), {}, phoneBuild);
        frames(2);
        click("/Canvas/Objective Dialog/OK");
        frames(1);
    }
    ControlHandlerScript& selector() { return component<ControlHandlerScript>("/Canvas/Driving"); }
    // Each flag adds 0 or 1, so a sum of 1 means that exactly one scheme is on.
    int flagsSet() { return CarController::isButtons + CarController::isSteer + CarController::isTilt; }
    /// The scheme now in force, checked against the groups and the button's icon.
    int scheme() {
        EXPECT_EQ(flagsSet(), 1);
        struct Scheme {
            bool flag;
            const char* group;
            const char* nextIcon;
        };
        // The row order matters: row i stands for counter value i + 1, so wheel, buttons and tilt
        // are 1, 2 and 3. The icon shows the scheme that the next press would select, not the
        // present one.
        const Scheme schemes[] = {
            {CarController::isSteer, "Wheel", "buttons"},
            {CarController::isButtons, "Buttons", "tilt"},
            {CarController::isTilt, "Tilt", "steering_wheel"},
        };
        // Stays 0 if no flag is set, which matches none of the schemes.
        int current = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(node(std::string("/Canvas/Controls/") + schemes[i].group).activeSelf(), schemes[i].flag);
            if (schemes[i].flag) {
                current = i + 1;
                EXPECT_EQ(component<ImageWidget>("/Canvas/Controls/Scheme").picture, schemes[i].nextIcon);
            }
        }
        return current;
    }
};

TEST_F(ControlSchemes, TheButtonCyclesButtonsTiltWheelAndEveryLevelStartsWithButtons) {
    // The flags are static and outlive a level, so a stale tilt flag must be cleared by the next
    // start.
    CarController::isTilt = true;  // left over from an earlier level
    CarController::isButtons = false;
    startLevel(/*phoneBuild=*/true);
    EXPECT_EQ(ControlHandlerScript::controlType, ControlHandlerScript::kButtons);
    EXPECT_EQ(scheme(), ControlHandlerScript::kButtons);
    // From buttons (2) the counter goes 3, 1, 2, 3. The fourth press checks that the cycle carries
    // on after a full round.
    const int cycle[] = {ControlHandlerScript::kTilt, ControlHandlerScript::kSteeringWheel, ControlHandlerScript::kButtons,
                         ControlHandlerScript::kTilt};
    for (int expected : cycle) {
        click("/Canvas/Controls/Scheme");
        EXPECT_EQ(ControlHandlerScript::controlType, expected);
        EXPECT_EQ(scheme(), expected);
    }
}

TEST_F(ControlSchemes, EnableOperationsLeaveTheCounterSoTheNextPressCountsFromIt) {
    startLevel(/*phoneBuild=*/true);
    selector().EnableSteerControls();
    EXPECT_EQ(scheme(), ControlHandlerScript::kSteeringWheel);
    // The wheel is shown but the counter still stands at 2, so the next press goes to 3, tilt.
    // Counting from the visible wheel (1) would have given buttons.
    EXPECT_EQ(ControlHandlerScript::controlType, ControlHandlerScript::kButtons);
    click("/Canvas/Controls/Scheme");
    EXPECT_EQ(scheme(), ControlHandlerScript::kTilt);
    // Before any selector has run the counter is 0: a press selects the steering wheel.
    ControlHandlerScript::controlType = 0;
    selector().ControlsButtonClicked();
    EXPECT_EQ(scheme(), ControlHandlerScript::kSteeringWheel);
}

TEST_F(ControlSchemes, OnScreenControlsShowOnTouchBuildsOnly) {
    // With phone false the controls' parent node is hidden, yet the selector still runs and picks
    // its scheme.
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone);
        startLevel(phone);
        EXPECT_EQ(node("/Canvas/Controls").activeInHierarchy(), phone);
        EXPECT_EQ(ControlHandlerScript::controlType, ControlHandlerScript::kButtons);  // the scheme is chosen either way
    }
}

TEST_F(ControlSchemes, TiltSteersFromTheDeviceAndIgnoresTheOnScreenSteering) {
    startLevel(/*phoneBuild=*/true);
    CarController& car = *scene().findFirstActive<CarController>();
    car.setSteerValue(0.25f);
    EXPECT_EQ(car.inputs.steerValue, 0.25f) << "the buttons scheme takes on-screen steering";
    click("/Canvas/Controls/Scheme");
    ASSERT_TRUE(CarController::isTilt);
    car.setSteerValue(0.5f);
    // The 0.5 is refused under tilt, so the earlier 0.25 remains.
    EXPECT_EQ(car.inputs.steerValue, 0.25f);
    // The three components differ, so the 0.4 expected below can come from x alone. It must reach
    // both steerValue and xAxis.
    runtime().input().setAcceleration({0.4f, -0.9f, 0.1f});
    frames(2);
    EXPECT_FLOAT_EQ(car.inputs.steerValue, 0.4f);
    EXPECT_FLOAT_EQ(car.inputs.xAxis, 0.4f);
}

}  // namespace
