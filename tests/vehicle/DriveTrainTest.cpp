// The drive train's rules on exact inputs: torque split, power curve, engine and turbine,
// gearbox, slip cut, anti-lock, and the torque, steering and brake paths of the physics step.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "VehicleLogicFixture.h"
#include "engine/core/LogSink.h"
#include "vehicle/TrailerController.h"

namespace {

// The arrays have room for three members and `count` says how many take part. Entries a case
// leaves out are false or 0.
struct SplitCase {
    const char* what;
    size_t count;
    std::array<bool, 3> enabled;
    std::array<float, 3> rpms;
    float torque;
    std::array<float, 3> expected;
};

// Each expected share is the others' part of the summed speed, divided by the number of enabled
// members less one. For 100, 200 and 300 rpm and 900 N·m the first gets 500/600 / 2 × 900 = 375.
TEST(TorqueSplit, SlowerMembersGetTheLargerShare) {
    const SplitCase cases[] = {
        {"two members: each gets the other's part of the speed", 2, {true, true}, {100, 300}, 1000, {750, 250}},
        {"three members", 3, {true, true, true}, {100, 200, 300}, 900, {375, 300, 225}},
        {"a member below 1 rpm makes the split equal", 2, {true, true}, {0.5f, 300}, 1000, {500, 500}},
        {"backwards spin counts by its magnitude", 2, {true, true}, {-100, 300}, 1000, {750, 250}},
        {"negative torque splits the same way", 2, {true, true}, {100, 300}, -1000, {-750, -250}},
        {"equal speeds split equally", 2, {true, true}, {400, 400}, 1000, {500, 500}},
        {"a single enabled member takes all, even at rest", 3, {false, true, false}, {50, 0, 300}, 800, {0, 800, 0}},
        {"disabled members get nothing", 3, {true, false, true}, {100, 50, 300}, 1000, {750, 0, 250}},
        {"nothing enabled, nothing given", 2, {false, false}, {100, 300}, 1000, {0, 0}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the call overwrites the speeds it is given and the original signs are
        // needed for the check below.
        std::array<float, 3> rpms = c.rpms;
        // The spans end at `count`, so a two-member case never shows the unused third entry to the
        // split.
        TorqueShares r = CarController::TorqueSplit(std::span(c.enabled.data(), c.count), std::span(rpms.data(), c.count), c.torque);
        ASSERT_EQ(r.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_NEAR(r[i], c.expected[i], 1e-3f) << "member " << i;
            EXPECT_EQ(rpms[i], std::fabs(c.rpms[i])) << "rpms are made absolute in place";
        }
    }
}

TEST(PowerCurve, InterpolatesBetweenNeighbouringEntries) {
    // Entry i is the power at i × 1000 rpm. 2700 rpm lies 0.7 of the way from 60 to 80, which
    // gives 74 kW.
    const std::vector<float> curve{0, 30, 60, 80, 95, 105, 100};
    const struct {
        float rpm, kw;
    } cases[] = {
        {700, 21}, {1000, 30}, {1500, 45},   // no drop at 1000 rpm
        {1999, 59.97f}, {2000, 60}, {2700, 74}, {4200, 97},
        {6000, 100},                          // last entry
        {-50, 0}, {7000, 100},                // outside the table: its ends
    };
    for (auto c : cases) EXPECT_NEAR(Engine::getPowerAtRpm(curve, c.rpm), c.kw, 1e-3f) << c.rpm << " rpm";
    // Continuous and following the table: never below the lower neighbour on a rising part.
    float previous = 0;
    // The sweep ends at 5000 rpm, the curve's peak. Beyond it the power falls from 105 to 100 and
    // the rising check would no longer hold.
    for (float rpm = 0; rpm <= 5000; rpm += 10) {
        float p = Engine::getPowerAtRpm(curve, rpm);
        EXPECT_GE(p, previous - 1e-3f) << rpm << " rpm";
        previous = p;
    }
}

using EngineTest = VehicleLogicTest;

// The expected torques fit power × 9549 / (rpm + 1) with the powers of the curve above: 74 kW at
// 2700 rpm gives 74 × 9549 / 2701 = 261.62 N·m.
TEST_F(EngineTest, TorqueFromTheWheelDrivenSpeed) {
    CarController& c = loadVehicle();
    const struct {
        float wheelRpm, engineRpm, torque;
    } cases[] = {
        {0, 700, 286.06f},      // standstill or neutral: idle
        {1000, 1000, 286.18f},
        {-1500, 1500, 286.28f}, // reverse reports a negative speed
        {1999, 1999, 286.33f},
        {2700, 2700, 261.62f},
        {5000, 4200, 220.48f},  // over-speed is clamped to maxRpm
    };
    for (auto k : cases) {
        c.transmission.toEngineRpm = k.wheelRpm;
        // No shift and no throttle, so neither the shift idle nor the load's rise moves the engine
        // speed away from the wheel-driven one.
        c.transmission.isShifting = false;
        c.inputs.direction = 0;
        c.inputs.yAxis = 0;
        c.engine.Main(c);
        EXPECT_NEAR(c.engine.currentRpm, k.engineRpm, 1e-3f) << k.wheelRpm;
        EXPECT_NEAR(c.transmission.fromEngineTorque, k.torque, 0.01f) << k.wheelRpm;
    }
}

TEST_F(EngineTest, LoadRaisesTheEngineAtLowSpeedAndShiftsDropItToIdle) {
    CarController& c = loadVehicle();
    // Equal speeds mean the vehicle gains nothing from the throttle, which counts as full load.
    c.speed = c.previousSpeed = 0;
    c.transmission.toEngineRpm = 0;

    c.inputs.yAxis = 1;
    c.inputs.direction = 1;
    c.engine.Main(c);
    EXPECT_FLOAT_EQ(c.engine.load, 1);
    EXPECT_FLOAT_EQ(c.engine.currentRpm, 1300) << "idle plus the full rise at standstill";

    c.inputs.yAxis = -1;
    c.inputs.direction = -1;
    c.engine.Main(c);
    EXPECT_FLOAT_EQ(c.engine.load, 0) << "backwards throttle is no load";
    EXPECT_FLOAT_EQ(c.engine.currentRpm, 700);

    c.inputs.yAxis = 0;
    c.inputs.direction = 0;
    c.engine.Main(c);
    EXPECT_FLOAT_EQ(c.engine.currentRpm, 700) << "no rise with the throttle released";

    // Gaining 0.2 m/s per step or more is no load.
    c.inputs.yAxis = 1;
    c.inputs.direction = 1;
    c.previousSpeed = 5;
    // A gain of 0.3 m/s in one step, past the 0.2 m/s limit, so the load falls to 0 even at full
    // throttle.
    c.speed = 5.3f;
    c.engine.Main(c);
    EXPECT_FLOAT_EQ(c.engine.load, 0);

    // During a shift the engine idles, but the torque comes from the unshifted speed.
    c.previousSpeed = c.speed = 10;
    c.transmission.toEngineRpm = 2700;
    c.transmission.isShifting = true;
    c.engine.Main(c);
    // The same torque as for 2700 rpm in the test before, although the engine speed itself drops
    // towards idle.
    EXPECT_NEAR(c.transmission.fromEngineTorque, 261.62f, 0.01f);
    // The load's rise of up to 600 rpm is divided by speed + 1: 600 at standstill, but only 600 /
    // 11 = 54.5 rpm at 10 m/s.
    EXPECT_NEAR(c.engine.currentRpm, 700 + c.engine.load * 600 / 11, 1e-3f);
}

// The turbine reads the engine speed left by the step before, so each part sets currentRpm by hand
// before calling Main.
TEST_F(EngineTest, TurbineSpinsUpAndRaisesTheTorque) {
    CarController& c = loadVehicle();
    c.engine.hasTurbine = true;
    c.engine.turbine.startRpm = 800;
    c.inputs.direction = 0;

    // At the engine's top speed the target is the turbine's top speed; each step closes
    // 0.02 s × 0.5 of the gap.
    c.engine.currentRpm = 4200;
    c.transmission.toEngineRpm = 4200;
    c.engine.Main(c);
    EXPECT_NEAR(c.engine.turbine.rpm, 100000 * 0.01f, 1e-2f);
    c.engine.Main(c);
    // The second step closes 1 % of what is left, not of the whole: 1000 + 990 = 1990 rpm.
    EXPECT_NEAR(c.engine.turbine.rpm, 1000 + 99000 * 0.01f, 1e-2f);

    // Set straight to the top, because closing 1 % of the gap per step would take hundreds of
    // steps to come near it.
    c.engine.turbine.rpm = 100000;
    c.engine.Main(c);
    EXPECT_NEAR(c.transmission.fromEngineTorque, 220.48f * 1.3f, 0.02f) << "full turbine: +30 %";
    EXPECT_LE(c.engine.turbine.rpm, c.engine.turbine.maxRpm);

    // At or below the start speed the turbine stops at once (it sees the previous step's rpm).
    c.engine.currentRpm = 800;
    c.engine.Main(c);
    EXPECT_EQ(c.engine.turbine.rpm, 0);
}

using TransmissionTest = VehicleLogicTest;

// Gear numbers are indexes: 0 is reverse, 1 neutral and 2 first gear. Full load raises both shift
// speeds by a third, as from 5.46 to 7.28 m/s. At equal load each gear's down-shift speed lies
// below the up-shift speed of the gear before it, so a gear just engaged is not dropped again at
// once.
TEST_F(TransmissionTest, ShiftSpeedsForHalfMetreWheels) {
    CarController& c = loadVehicle();
    const Transmission& t = c.transmission;
    const struct {
        int gear;
        float load, up, down;
    } cases[] = {
        {2, 0, 5.46f, 2.83f},   {2, 1, 7.28f, 3.77f},   // first gear
        {3, 0, 7.64f, 3.96f},   {3, 1, 10.19f, 5.28f},
        {4, 0, 10.33f, 5.36f},  {4, 1, 13.77f, 7.14f},
        {5, 0, 12.74f, 6.60f},  {5, 1, 16.98f, 8.81f},
        {6, 0, 14.70f, 7.62f},  {6, 1, 19.59f, 10.16f},  // top: only the down-shift is used
    };
    for (auto k : cases) {
        // The tolerance covers the table's rounding to two decimals.
        EXPECT_NEAR(t.shiftSpeed(t.shiftUpRpm, k.gear, k.load, kRadius), k.up, 0.011f) << "gear " << k.gear;
        EXPECT_NEAR(t.shiftSpeed(t.shiftDownRpm, k.gear, k.load, kRadius), k.down, 0.011f) << "gear " << k.gear;
    }
}

TEST_F(TransmissionTest, ShiftsUpAndDownAroundTheShiftSpeeds) {
    CarController& c = loadVehicle();
    Transmission& t = c.transmission;
    c.inputs.direction = 1;
    c.engine.load = 0;
    // Runs one gearbox step from a clean state. The flags are cleared because a shift or lock left
    // by the call before would refuse the next one, and the axle speeds are set to match the road
    // speed.
    auto runAt = [&](int gear, float speed) {
        t.gear = gear;
        t.isShifting = t.isDisabled = false;
        c.speed = c.velocity = speed;
        // 0.10472 is 2π / 60, the rad/s in one rpm, so this is the speed of a wheel rolling
        // without slip.
        for (AxleInfo& a : c.axleInfos) a.axleRpm = speed / (kRadius * 0.10472f);
        t.Main(c);
        return t.gear;
    };
    EXPECT_EQ(runAt(2, 5.50f), 3) << "above first gear's up-shift speed";
    EXPECT_TRUE(t.isShifting);
    EXPECT_EQ(runAt(2, 5.40f), 2);
    // Just under the 5.36 m/s at which this gear shifts down without load.
    EXPECT_EQ(runAt(4, 5.30f), 3) << "below third gear's down-shift speed";
    EXPECT_EQ(runAt(6, 30.0f), 6) << "no gear above the top";
    EXPECT_FALSE(t.isShifting) << "a refused shift clears the flag";
    EXPECT_EQ(t.toWheelTorque, 0) << "top gear over-speed cuts the torque";
    // 0.5 m/s is far below first gear's down-shift speed of 2.83 m/s, yet the gear stays, since
    // the next one down is neutral.
    EXPECT_EQ(runAt(2, 0.5f), 2) << "never below first gear";

    // Heavily loaded below 4 m/s the up-shift waits.
    c.engine.load = 0.9f;
    // At the usual shift rpm this load puts first gear's up-shift between 5.46 and 7.28 m/s, above
    // both speeds tried here. The lower rpm takes that out of the way, so the 4 m/s rule decides.
    t.shiftUpRpm = 1000;
    EXPECT_EQ(runAt(2, 3.5f), 2);
    EXPECT_EQ(runAt(2, 4.5f), 3);
}

// Step one engages first gear and starts a shift. Step two still gives no torque, but its
// down-shift attempt at standstill is refused and clears isShifting. Step three therefore passes
// the torque on, long before the shift time is over.
TEST_F(TransmissionTest, MovingOffFromRestReachesTheWheelsOnTheThirdStep) {
    CarController& c = loadVehicle();
    Transmission& t = c.transmission;
    t.gear = Transmission::kNeutral;
    c.speed = c.velocity = 0;
    c.inputs.direction = 1;
    t.fromEngineTorque = 300;

    t.Main(c);
    EXPECT_EQ(t.gear, 2);
    EXPECT_TRUE(t.isShifting);
    t.Main(c);
    EXPECT_EQ(t.toWheelTorque, 0) << "the shift is still running";
    EXPECT_FALSE(t.isShifting) << "the refused down-shift ends it";
    EXPECT_TRUE(t.isDisabled) << "the shift lock stays";
    t.Main(c);
    // 300 × 3.7 × 7 = 7770 N·m. The lock still set at this point holds back further shifts, not
    // the torque.
    EXPECT_FLOAT_EQ(t.toWheelTorque, 300 * 3.7f * 7);
}

TEST_F(TransmissionTest, ReverseAndNeutralSelection) {
    CarController& c = loadVehicle();
    Transmission& t = c.transmission;
    // The axle speed is given apart from the road speed, so the engine speed rule can be tried at
    // one fixed velocity. Left out, it is 0.
    auto run = [&](int gear, float direction, float velocity, float axleRpm = 0) {
        t.gear = gear;
        t.isShifting = t.isDisabled = false;
        c.inputs.direction = direction;
        c.velocity = velocity;
        c.speed = std::fabs(velocity);
        for (AxleInfo& a : c.axleInfos) a.axleRpm = axleRpm;
        t.Main(c);
        return t.gear;
    };
    EXPECT_EQ(run(3, -1, 0.3f, 30), 0) << "pushing back at a crawl: straight into reverse";
    EXPECT_TRUE(t.isShifting);
    EXPECT_EQ(run(3, -1, 0.5f, 30), 3) << "pushing back faster: the brakes act, not the gearbox";
    // 5 m/s lies between third gear's shift speeds; the engine speed comes from the wheels.
    EXPECT_EQ(run(3, 0, 5, 20), 1) << "throttle off below 400 engine rpm: neutral";
    EXPECT_EQ(run(3, 0, 5, 200), 3) << "throttle off at higher engine speed keeps the gear";
    EXPECT_EQ(run(3, 0, -0.5f, 10), 1) << "rolling back, throttle off: reverse, then neutral in the same step";
    EXPECT_EQ(run(0, 1, 0), 1) << "forward in reverse: neutral";
    EXPECT_EQ(run(1, -1, 0.5f), 0) << "back in neutral below 1 m/s: reverse";
    // At 2 m/s, above the 1 m/s limit, neutral is kept and reverse is not engaged.
    EXPECT_EQ(run(1, -1, 2), 1);
    EXPECT_FALSE(t.isShifting) << "the refused down-shift from neutral";
    EXPECT_EQ(t.toWheelTorque, 0) << "the neutral ratio is 0";
}

TEST_F(TransmissionTest, ShiftLockHoldsTheNextShiftUntilItEnds) {
    CarController& c = loadVehicle();
    Transmission& t = c.transmission;
    t.isShifting = true;
    // A running shift and the lock each refuse a shift on their own, so each flag is tried without
    // the other.
    EXPECT_FALSE(t.ShiftUp());
    t.isShifting = false;
    t.isDisabled = true;
    EXPECT_FALSE(t.ShiftUp());
    EXPECT_FALSE(t.ShiftDown());
    t.isDisabled = false;
    t.gear = 2;
    // Both flags are clear here, so the refusal comes from first gear being the lowest forward
    // gear.
    EXPECT_FALSE(t.ShiftDown());
    EXPECT_TRUE(t.ShiftUp());
    EXPECT_EQ(t.gear, 3);

    // Both timers start with the shift: torque back after 0.4 s, next shift after 0.7 s.
    t.gear = 2;
    // The state right after a shift, set by hand with both timers at 0 so that the steps can be
    // counted from its start.
    t.isShifting = true;
    t.isDisabled = false;
    t.shiftTimer = t.disableTimer = 0;
    c.inputs.direction = 1;
    // 4 m/s lies between the two shift speeds at any load: 2.83 to 5.46 without load, 3.77 to 7.28
    // at full load. An attempt would matter, since a refused one clears isShifting and cuts the
    // count short.
    c.speed = c.velocity = 4;  // between first gear's shift speeds: no attempt
    for (AxleInfo& a : c.axleInfos) a.axleRpm = 4 / (kRadius * 0.10472f);
    int shiftingSteps = 0, lockedSteps = 0;
    for (int i = 0; i < 60; ++i) {
        t.Main(c);
        shiftingSteps += t.isShifting;
        lockedSteps += t.isDisabled;
    }
    // One step of leeway, because adding up 0.02 s in floating point may reach the limit a step
    // early or late.
    EXPECT_NEAR(shiftingSteps, 20, 1);  // 0.4 s of 0.02 s steps
    EXPECT_NEAR(lockedSteps, 35, 1);    // 0.7 s
}

using PhysicsStepTest = VehicleLogicTest;

TEST_F(PhysicsStepTest, StandingStillCountsAsForward) {
    CarController& c = loadVehicle();
    steps(1);
    EXPECT_EQ(c.velocity, 0);
    EXPECT_EQ(c.speed, 0);
    EXPECT_EQ(c.direction, 1);
    // Velocity keeps its sign along the vehicle's forward axis, while speed is its magnitude.
    body().setVelocity({0, 0, -3});
    steps(1);
    EXPECT_EQ(c.direction, -1);
    EXPECT_FLOAT_EQ(c.speed, 3);
    // The vehicle's own frame: turned a quarter right, world +x is its forward.
    node("Car").setLocalEulerAngles({0, 90, 0});
    body().setVelocity({4, 0, 0});
    steps(1);
    EXPECT_NEAR(c.velocity, 4, 1e-4f);
}

/// First gear engaged, 300 N·m from the engine, driving forward at 5 m/s on the phone path.
class DrivePathTest : public VehicleLogicTest {
protected:
    // `car` overrides single fields of the controller before loading. The tests then change what
    // they need and run one step.
    CarController& drive(const Json& car = Json::object()) {
        CarController& c = loadVehicle(2, car);
        // On the phone path throttle and steering come from setRaceValue and setSteerValue, not
        // from the keyboard axes.
        input().setPhoneBuild(true);
        CarController::isButtons = true;
        c.setRaceValue(1);
        c.transmission.gear = 2;
        c.transmission.fromEngineTorque = 300;
        c.inputs.direction = 1;
        c.speed = c.velocity = 5;
        // The physics step takes velocity and speed from the body, so the values set on the
        // controller would be lost if the body stood still.
        body().setVelocity({0, 0, 5});
        // The front axle turns at 100 rpm and the rear at 150, so an all-wheel split gives the
        // front 150/250 and the rear 100/250.
        WheelSimAccess::setState(wheel(0, false), 100, true);
        WheelSimAccess::setState(wheel(0, true), 100, true);
        WheelSimAccess::setState(wheel(1, false), 150, true);
        WheelSimAccess::setState(wheel(1, true), 150, true);
        return c;
    }
    static constexpr float kWheelTorque = 300 * 3.7f * 7;  // N·m after first gear
};

TEST_F(DrivePathTest, AllWheelDriveGivesTheSlowerAxleMore) {
    CarController& c = drive();
    steps(1);
    // The 7770 N·m divide into 4662 for the front axle and 3108 for the rear, then evenly between
    // an axle's two equally fast wheels: 2331 and 1554 each.
    EXPECT_FLOAT_EQ(c.maxAvailableTorque, kWheelTorque);
    EXPECT_NEAR(c.axleInfos[0].torque, kWheelTorque * 0.6f, 0.05f);
    EXPECT_NEAR(c.axleInfos[1].torque, kWheelTorque * 0.4f, 0.05f);
    EXPECT_NEAR(wheel(0, false).motorTorque, kWheelTorque * 0.3f, 0.05f);
    EXPECT_NEAR(wheel(1, true).motorTorque, kWheelTorque * 0.2f, 0.05f);
    EXPECT_NEAR(c.debTorque, kWheelTorque, 0.1f);
    EXPECT_FALSE(c.wheelSlip);
    EXPECT_FALSE(c.brake);
    EXPECT_EQ(wheel(0, false).brakeTorque, 0);
}

TEST_F(DrivePathTest, AnAirborneWheelsShareIsLost) {
    CarController& c = drive();
    WheelSimAccess::setState(wheel(0, false), 100, false);
    steps(1);
    EXPECT_EQ(wheel(0, false).motorTorque, 0);
    // The wheel on the ground keeps its half of the axle's torque. It does not receive the lifted
    // wheel's half as well.
    EXPECT_NEAR(wheel(0, true).motorTorque, c.axleInfos[0].torque * 0.5f, 0.05f);
}

TEST_F(DrivePathTest, EqualSplitWithoutAllWheelDrive) {
    drive({{"awd", false}});
    steps(1);
    // A quarter each, 1942.5 N·m, although the axles turn at different speeds.
    for (int a = 0; a < 2; ++a)
        for (bool right : {false, true}) EXPECT_NEAR(wheel(a, right).motorTorque, kWheelTorque / 4, 0.05f);
}

TEST_F(DrivePathTest, ASlippingWheelGetsAFixedBackwardTorqueInBothPaths) {
    for (bool awd : {true, false}) {
        SCOPED_TRACE(awd ? "all-wheel drive" : "equal split");
        // The vehicle is loaded anew for each setting, so the slip of the first pass cannot reach
        // the second.
        CarController& c = drive({{"awd", awd}});
        WheelSimAccess::setState(wheel(1, false), 1000, true);  // 26 m/s at the tyre, threshold 10.5 m/s
        steps(1);
        EXPECT_TRUE(c.wheelSlip);
        EXPECT_TRUE(c.axleInfos[1].leftWheel.slip);
        // The -200 replaces the wheel's share whatever its size, while the other wheel on the axle
        // is still driven.
        EXPECT_EQ(wheel(1, false).motorTorque, -200);
        EXPECT_GT(wheel(1, true).motorTorque, 0);
    }
}

TEST_F(DrivePathTest, AnUndrivenAxleGetsNoMotorTorqueEvenWhenSlipping) {
    // Component 1 of the first node is the vehicle's controller. Its axle list is copied whole and
    // one field changed.
    Json axles = vehicleScene()["nodes"][0]["components"][1]["axleInfos"];
    axles[1]["motor"] = false;
    CarController& c = drive({{"axleInfos", axles}});
    WheelSimAccess::setState(wheel(1, false), 1000, true);
    steps(1);
    EXPECT_EQ(c.motorAxleCount, 1);
    EXPECT_EQ(c.axleInfos[1].torque, 0);
    // 0 rather than -200: being undriven comes before the slip rule.
    EXPECT_EQ(wheel(1, false).motorTorque, 0);
    EXPECT_EQ(wheel(1, true).motorTorque, 0);
    EXPECT_NEAR(c.axleInfos[0].torque, kWheelTorque, 0.05f) << "one driven axle takes all";
}

TEST_F(DrivePathTest, ReverseGearDrivesBackwards) {
    CarController& c = drive();
    c.setRaceValue(-1);
    c.inputs.direction = -1;
    c.transmission.gear = Transmission::kReverse;
    c.speed = c.velocity = 0;
    // Body and wheels are stopped as well, so pushing back is a start in reverse, not braking, and
    // no wheel counts as slipping.
    body().setVelocity({});
    setAllWheels(0);
    steps(1);
    // -300 × 3.7 × 6 = -6660 N·m: reverse multiplies by 6 where first gear does by 7, and the sign
    // turns the wheels backwards.
    EXPECT_FLOAT_EQ(c.maxAvailableTorque, -300 * 3.7f * 6);
    EXPECT_LT(wheel(0, false).motorTorque, 0);
}

TEST_F(DrivePathTest, SteeringLockShrinksWithSpeed) {
    CarController& c = drive();
    c.setSteerValue(1);
    steps(1);
    // The full 42° is divided by speed / 100 × 7 + 1. At 5 m/s that is 1.35, leaving 31.1°.
    EXPECT_NEAR(wheel(0, false).steerAngle, 42 / (5.0f / 100 * 7 + 1), 1e-3f);
    EXPECT_EQ(wheel(1, false).steerAngle, 0) << "the rear axle does not steer";
    // At 100/7 m/s the divisor is exactly 2, so the lock is halved to 21°.
    body().setVelocity({0, 0, 100.0f / 7});
    c.setSteerValue(-1);
    steps(1);
    EXPECT_NEAR(wheel(0, true).steerAngle, -21, 1e-3f);
}

TEST_F(DrivePathTest, PushingAgainstTheMotionBrakes) {
    // Keyboard: a full brake.
    CarController& c = drive();
    input().setPhoneBuild(false);
    input().setAxis(Axis::Vertical, -1);
    steps(1);
    EXPECT_TRUE(c.brake);
    // Each of the four wheels takes a quarter of the brake torque, 7500 N·m here.
    EXPECT_FLOAT_EQ(wheel(0, false).brakeTorque, 30000 * 0.25f);
    EXPECT_FLOAT_EQ(wheel(1, true).brakeTorque, 30000 * 0.25f);

    // Phone: only with the on-screen brake held, at its torque.
    c.setRaceValue(-1);
    input().setPhoneBuild(true);
    steps(1);
    EXPECT_FALSE(c.brake);
    EXPECT_EQ(wheel(0, false).brakeTorque, 0);
    c.ishandBrake(true);
    c.handBrake(8000);
    steps(1);
    EXPECT_TRUE(c.brake);
    // A quarter of the 8000 N·m passed to handBrake.
    EXPECT_FLOAT_EQ(wheel(0, false).brakeTorque, 2000);

    // At 0.2 m/s or less pushing back never brakes.
    c.ishandBrake(false);
    input().setPhoneBuild(false);
    // The keyboard still pushes back in full, so the low speed alone must release the brake.
    body().setVelocity({0, 0, 0.2f});
    steps(1);
    EXPECT_FALSE(c.brake);
}

TEST_F(DrivePathTest, AntiLockReleasesBothSidesAtTheSameWheelSpeed) {
    // The wheels are on both sides and the torque is read from each, so a rule that used the
    // signed or one-sided wheel speed would show here.
    CarController& c = drive();
    input().setPhoneBuild(false);
    input().setAxis(Axis::Vertical, -1);
    body().setVelocity({0, 0, 10});
    // 40 rpm at 10 m/s is a nearly locked wheel on either side.
    setAllWheels(40);
    steps(1);
    EXPECT_TRUE(c.brake);
    EXPECT_EQ(wheel(0, false).brakeTorque, 0);
    EXPECT_EQ(wheel(0, true).brakeTorque, 0);

    // Released past 18 % slip of the wheel's rolling speed: at 10 m/s a 0.4 m wheel rolls at
    // 238.7 rpm (released below 195.7), a 0.52 m wheel at 183.6 rpm (released below 150.6).
    const struct {
        bool abs;
        float speed, rpm, radius, expected;
    } cases[] = {
        {true, 10, 195.0f, 0.4f, 0},
        {true, 10, 196.5f, 0.4f, 7500},
        {true, 10, -195.0f, 0.4f, 0},     // by magnitude
        {true, 10, 150.0f, 0.52f, 0},
        {true, 10, 151.5f, 0.52f, 7500},  // a big wheel turns slower at the same slip
        {false, 10, 0, 0.4f, 7500},       // anti-lock off: always a quarter
        {true, 0.5f, 0, 0.4f, 7500},      // at a crawl the rule rests
    };
    // Fixes the full torque for the direct calls below, so a wheel that is not released gets 30000
    // / 4 = 7500.
    c.brakeTorque = 30000;
    for (auto k : cases) {
        c.abs = k.abs;
        c.speed = k.speed;
        EXPECT_FLOAT_EQ(c.wheelBrakeTorque(k.rpm, k.radius), k.expected)
            << k.speed << " m/s, " << k.rpm << " rpm, r " << k.radius;
    }
}

TEST(WheelSlip, TyreSurfaceFasterThanOneAndAHalfTimesTheVehiclePlusThree) {
    // A bare scene with one wheel is enough, because the slip check needs only the wheel and a
    // vehicle speed.
    Services services;
    Scene scene(services, "Slip", 0);
    SceneNode& n = scene.createNode("Wheel");
    WheelSim& sim = n.addComponent<WheelSim>();
    sim.radius = 0.5f;
    WheelInfo w;
    w.collider = &sim;
    // Turns a tyre surface speed into rpm for a 0.5 m wheel: 3.05 m/s is about 58.2 rpm.
    const float rpmPerMps = 1 / (0.5f * 0.10472f);
    const struct {
        float surface, speed;
        bool slips;
    } cases[] = {
        {3.05f, 0, true}, {2.95f, 0, false},     // at rest the margin is 3 m/s
        {18.1f, 10, true}, {17.9f, 10, false},   // at 10 m/s the threshold is 18 m/s
        {-3.05f, 0, true},                       // spinning backwards
    };
    for (auto k : cases) {
        WheelSimAccess::setState(sim, k.surface * rpmPerMps, true);
        EXPECT_EQ(CarController::DetectWheelSlip(w, k.speed), k.slips) << k.surface << " at " << k.speed;
        // The result is kept in the wheel as well as returned, and both must agree.
        EXPECT_EQ(w.slip, k.slips);
    }
}

using VehicleConfigTest = VehicleLogicTest;

TEST_F(VehicleConfigTest, AnIncompleteVehicleIsSwitchedOffWithOneLine) {
    Json axles = vehicleScene()["nodes"][0]["components"][1]["axleInfos"];
    Json noMotor = axles;
    // Both axles lose their motor. One driven axle would be enough for a valid vehicle.
    noMotor[0]["motor"] = noMotor[1]["motor"] = false;
    Json noCollider = axles;
    noCollider[1]["rightWheel"]["collider"] = nullptr;
    Json nineAxles = Json::array();
    // One more than the limit of eight. Each entry is a copy of a valid axle, so only their number
    // is wrong.
    for (int i = 0; i < 9; ++i) nineAxles.push_back(axles[0]);
    const struct {
        Json car;
        const char* message;
    } cases[] = {
        {{{"axleInfos", Json::array()}}, "'axleInfos' is empty"},
        {{{"axleInfos", noMotor}}, "no axle with 'motor' set"},
        {{{"axleInfos", noCollider}}, "'axleInfos/1' needs a 'collider'"},
        {{{"axleInfos", nineAxles}}, "at most 8"},
        {{{"engine", {{"powerArray", {0, 30, 60}}}}}, "'engine/powerArray'"},
        {{{"engine", {{"maxRpm", 6000}}}}, "'engine/powerArray'"},  // seven entries reach below 6000
        {{{"engine", {{"maxRpm", 3e38}}}}, "'engine/powerArray'"},
        {{{"transmission", {{"gearRatios", {-6, 0}}}}}, "'transmission/gearRatios'"},
        {{{"transmission", {{"gear", 9}}}}, "'transmission/gear'"},
        {{{"engine", {{"hasTurbine", true}, {"turbine", {{"maxRpm", 0}}}}}}, "'engine/turbine/maxRpm'"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> errors;
        logging::setSink([&](LogLevel level, std::string_view line) {
            // Only errors are collected, so lines of other levels cannot upset the count.
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        CarController& c = load(vehicleScene(2, k.car));
        // Several steps, to show that the vehicle reports once and then stays silent.
        steps(3);
        // The sink holds a reference to the local `errors`, so it is removed before the ASSERT
        // below can leave the test.
        logging::setSink(nullptr);
        ASSERT_EQ(errors.size(), 1u) << k.message;
        EXPECT_NE(errors[0].find(k.message), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("/Car"), std::string::npos) << "names the node";
        EXPECT_FALSE(c.enabled());
    }
}

using TrailerTest = VehicleLogicTest;

TEST_F(TrailerTest, TrailerWheelsBrakeExactlyWhileTheTractorBrakes) {
    Json axles = Json::array(), wheels = Json::array();
    // T names are the physics wheels and M names their models, as in T1R and M1R for the second
    // axle's right side. The axle entries refer to these nodes by name.
    for (const char* a : {"0", "1"}) {
        axles.push_back({{"leftWheel", {{"collider", std::string("T") + a + "L"}, {"visual", std::string("M") + a + "L"}}},
                         {"rightWheel", {{"collider", std::string("T") + a + "R"}, {"visual", std::string("M") + a + "R"}}}});
        for (const char* side : {"L", "R"}) {
            wheels.push_back({{"name", std::string("T") + a + side}, {"components", {{{"type", "WheelSim"}}}}});
            wheels.push_back({{"name", std::string("M") + a + side}});
        }
    }
    Json trailer = {{"name", "Trailer"},
                    {"components",
                     {{{"type", "PhysicsBody"}},
                      {{"type", "HitchJoint"}, {"connectedBody", "/Car"}},
                      {{"type", "TrailerController"}, {"trailerAxleInfos", axles}}}},
                    {"children", wheels}};
    CarController& c = load(vehicleScene(2, Json::object(), Json::array({trailer})));
    auto& tc = *node("Trailer").getComponent<TrailerController>();
    // The trailer's JSON names no tractor, only the hitch's connected body, so the link must have
    // come from there.
    EXPECT_EQ(tc.tractor.get(), &node("Car"));
    EXPECT_EQ(tc.axleNo, 4);
    WheelSim& w = *node("Trailer/T1R").getComponent<WheelSim>();
    // The pose is set by hand to a place the model could not have by chance.
    WheelSimAccess::setPose(w, {1, 2, 3}, Quat::euler({0, 30, 0}));

    steps(1);
    EXPECT_FALSE(c.brake);
    EXPECT_EQ(w.brakeTorque, 0);
    EXPECT_EQ(w.motorTorque, 5) << "rolls freely";
    EXPECT_EQ(node("Trailer/M1R").position(), (Vec3{1, 2, 3})) << "the model follows the physics wheel";

    // Space brakes the tractor without any throttle input. The trailer must follow in the same
    // step, both when the key goes down and when it is released.
    input().setKey(Key::Space, true);
    steps(1);
    EXPECT_TRUE(c.brake);
    EXPECT_EQ(w.brakeTorque, 25000);
    input().setKey(Key::Space, false);
    steps(1);
    EXPECT_EQ(w.brakeTorque, 0);
}

}  // namespace
