// The wheel model's checks (docs/PHYSICS.md) on real Bullet with the 4- and 6-wheel rigs.
#include "WheelFixture.h"

#include <algorithm>

#include "engine/physics/WheelSimAccess.h"

namespace {
RigSpec onFlat(RigSpec s) {
    s.position = {0, restHeight(s), 0};
    return s;
}
RigSpec onSlope(RigSpec s, float degrees) {
    s.position = slopeNormal(degrees) * restHeight(s);
    s.rotation = {degrees, 0, 0};
    return s;
}
float inertia(const RigSpec& s) { return 0.7f * s.wheelMass * s.radius * s.radius; }
}  // namespace

// --- spin ------------------------------------------------------------------------------------

struct SpinCase {
    const char* name;
    float brake, motor;  ///< N·m per wheel
    bool motorWins;      ///< the motor, not the brake, may turn the wheel backwards
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class BrakeSpinTest : public WheelTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(BrakeSpinTest, BrakeNeverReversesTheSpinOfAWheelInTheAir) {
    const SpinCase& c = GetParam();
    RigSpec s = jeepRig();
    s.position = {0, 50, 0};
    loadRig(s, floorJson());
    body->setKinematic(true);  // held in the air
    spinAll(10);
    command(c.motor, c.brake);
    bool flipped = false;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        for (WheelSim* w : wheels) {
            EXPECT_FALSE(w->isGrounded());
            flipped = flipped || WheelSimAccess::spin(*w) < 0;
        }
    }
    EXPECT_EQ(flipped, c.motorWins) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BrakeSpinTest,
                         ::testing::Values(
                             // Brake alone stops the wheel and holds it at 0.
                             SpinCase{"full brake", 7500, 0, false}, SpinCase{"light brake", 20, 0, false},
                             // A forward motor against the brake never turns it backwards.
                             SpinCase{"brake over forward motor", 7500, 500, false},
                             // A reverse motor weaker than the brake is held at 0.
                             SpinCase{"brake holds reverse motor", 7500, -200, false},
                             // A reverse motor stronger than the brake reverses: that is the motor.
                             SpinCase{"reverse motor beats brake", 50, -200, true},
                             SpinCase{"reverse motor, no brake", 0, -200, true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             std::replace(n.begin(), n.end(), ',', '_');
                             return n;
                         });

TEST_F(WheelTest, ReverseMotorTorqueSlowsAForwardSpinAtTorqueOverInertiaAndReversesIt) {
    RigSpec s = jeepRig();
    s.position = {0, 50, 0};
    s.dampingRate = 0;
    loadRig(s, floorJson());
    body->setKinematic(true);
    spinAll(20);
    command(-200, 0);
    const float rate = 200 / inertia(s);  // rad/s²
    for (int i = 1; i <= 50; ++i) {
        steps(1);
        EXPECT_NEAR(WheelSimAccess::spin(*wheels[0]), 20 - rate * 0.02f * float(i), 1e-3f) << "step " << i;
    }
    EXPECT_LT(wheels[0]->rpm(), 0);
    EXPECT_NEAR(wheels[0]->rpm(), WheelSimAccess::spin(*wheels[0]) * 60 / (2 * kPi), 1e-3f);
}

// --- standing, resting, holding ---------------------------------------------------------------

TEST_F(WheelTest, StandingStillOnFlatGroundDoesNotJitterForFourAndSixWheels) {
    for (RigSpec s : {jeepRig(), truckRig()}) {
        loadRig(onFlat(s), floorJson());
        int airborne = 0;
        for (int i = 0; i < 50; ++i) {
            steps(1);
            for (WheelSim* w : wheels) airborne += !w->isGrounded();
        }
        EXPECT_EQ(airborne, 0) << s.name;
        EXPECT_LT(speed(), 0.001f) << s.name;
        EXPECT_LT(body->angularVelocity().length(), 0.001f) << s.name;
    }
}

TEST_F(WheelTest, EveryWheelRestsAtItsTargetWithAnOffsetCentreOfMass) {
    for (RigSpec s : {jeepRig(), truckRig()}) {
        s.centerOfMass = {0.15f, 0.1f, 0.5f};
        loadRig(onFlat(s), floorJson());
        steps(250);
        for (WheelSim* w : wheels)
            EXPECT_NEAR(WheelSimAccess::compression(*w), s.target * s.travel, 0.002f) << s.name << " " << w->node().name();
    }
}

TEST_F(WheelTest, FullBrakeHoldsTheJeepOnA25DegreeSlope) {
    RigSpec s = onSlope(jeepRig(), 25);
    loadRig(s, slopeJson(25, 0.8f));
    command(0, 30000 / 4.0f);
    steps(50);
    Vec3 start = rig->position();
    steps(500);
    EXPECT_LT(distance(rig->position(), start), 0.01f);
}

struct SlideCase {
    const char* name;
    float friction, brake;
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }
class SlopeSlideTest : public WheelTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlopeSlideTest, TooLittleGripOrBrakeLetsTheJeepSlideDownA25DegreeSlope) {
    RigSpec s = onSlope(jeepRig(), 25);
    loadRig(s, slopeJson(25, GetParam().friction));
    command(0, GetParam().brake);
    Vec3 start = rig->position();
    steps(500);
    EXPECT_GT(distance(rig->position(), start), 1.0f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, SlopeSlideTest,
                         ::testing::Values(SlideCase{"slippery", 0.4f, 7500},  // μ below tan 25°
                                           SlideCase{"weakBrake", 0.8f, 100}),  // grip, but 4 × 100 N·m
                         [](const auto& info) { return std::string(info.param.name); });

// --- rolling ---------------------------------------------------------------------------------

TEST_F(WheelTest, CoastingFrom20MetresPerSecondStopsInTheRollingResistanceTime) {
    RigSpec s = onFlat(jeepRig());
    s.dampingRate = 0;
    loadRig(s, floorJson(0.8f, 0.02f));
    body->setVelocity({0, 0, 20});
    spinAll(20 / s.radius);
    int step = 0;
    while (forwardSpeed() > 0.01f && step < 20000) {
        steps(1);
        ++step;
    }
    const float wheelMass = float(wheels.size()) * inertia(s) / (s.radius * s.radius);
    const float expected = 20 * (s.mass + wheelMass) / (0.02f * s.mass * PhysicsScene::kGravity);
    EXPECT_NEAR(float(step) * 0.02f, expected, 0.05f * expected);
}

struct Runs {
    float brakingDistance = 0;  ///< m from 15 m/s under full brake
    float accelerationTime = 0; ///< s from 0 to 10 m/s
};

class SubStepTest : public WheelTest {
protected:
    Runs run(int subSteps) {
        RigSpec s = onFlat(jeepRig());
        s.subSteps = subSteps;
        Runs r;
        loadRig(s, floorJson());
        command(600, 0);
        int n = 0;
        while (forwardSpeed() < 10 && n < 2000) steps(1), ++n;
        r.accelerationTime = float(n) * 0.02f;
        loadRig(s, floorJson());
        body->setVelocity({0, 0, 15});
        spinAll(15 / s.radius);
        command(0, 30000 / 4.0f);
        Vec3 start = rig->position();
        while (forwardSpeed() > 0.01f && n < 10000) steps(1), ++n;
        r.brakingDistance = distance(rig->position(), start);
        return r;
    }
};

TEST_F(SubStepTest, BrakingDistanceAndAccelerationHardlyDependOnTheSubSteps) {
    Runs base = run(20);
    EXPECT_GT(base.brakingDistance, 5.0f);
    EXPECT_GT(base.accelerationTime, 1.0f);
    for (int n : {5, 40}) {
        Runs r = run(n);
        EXPECT_NEAR(r.brakingDistance, base.brakingDistance, 0.02f * base.brakingDistance) << n << " sub-steps";
        EXPECT_NEAR(r.accelerationTime, base.accelerationTime, 0.02f * base.accelerationTime) << n << " sub-steps";
    }
}

TEST_F(WheelTest, SteeringRightAt5MetresPerSecondTurnsOnTheGeometricRadius) {
    RigSpec s = onFlat(jeepRig());
    loadRig(s, floorJson());
    body->setVelocity({0, 0, 5});
    spinAll(5 / s.radius);
    float yawRate = 0;
    for (int i = 0; i < 500; ++i) {
        float drive = std::clamp(400 * (5 - forwardSpeed()), -300.0f, 300.0f);
        command(drive, 0, 20);
        steps(1);
        yawRate = body->angularVelocity().y;
    }
    const float wheelbase = s.axles.front() - s.axles.back();
    EXPECT_GT(yawRate, 0);  // +y turns +z toward +x: to the right
    EXPECT_NEAR(speed() / yawRate, wheelbase / std::tan(20 * kDegToRad), 0.1f * wheelbase / std::tan(20 * kDegToRad));
}

// --- hard landings ---------------------------------------------------------------------------

class SinkingTest : public WheelTest {
protected:
    /// Runs `n` steps; fails if a wheel compresses past its travel by more than 1 cm or the
    /// chassis goes below `groundAt(z)`.
    template <class Ground> void watch(const RigSpec& s, int n, Ground groundAt) {
        float worst = 0, lowest = 1e9f;
        for (int i = 0; i < n; ++i) {
            steps(1);
            for (WheelSim* w : wheels) worst = std::max(worst, WheelSimAccess::compression(*w));
            Vec3 p = rig->position();
            lowest = std::min(lowest, p.y - 0.5f * s.chassis.y - groundAt(p.z));
        }
        EXPECT_LE(worst, s.travel + 0.01f) << s.name;
        EXPECT_GT(lowest, 0.0f) << s.name << ": chassis below the ground";
    }
};

TEST_F(SinkingTest, TruckDroppedOneMetreStopsOnItsBumpStops) {
    RigSpec s = truckRig();
    s.position = {0, restHeight(s) + 1, 0};
    loadRig(s, floorJson());
    watch(s, 150, [](float) { return 0.0f; });
}

// A rigid wheel meeting a step this high at this speed is thrown up hard; what matters is that
// the bump stops and the sweep keep it out of the kerb.
TEST_F(SinkingTest, KerbOf20CentimetresAt15MetresPerSecondDoesNotSinkTheWheels) {
    // A platform 0.2 m high whose edge lies across the road at z = 10.
    const std::string kerb =
        R"(, {"name": "Kerb", "position": [0, 0.1, 40], "components": [{"type": "BoxCollider", "size": [20, 0.2, 60]}]})";
    for (RigSpec s : {jeepRig(), truckRig()}) {
        s = onFlat(s);
        loadRig(s, floorJson(), kerb);
        body->setVelocity({0, 0, 15});
        spinAll(15 / s.radius);
        watch(s, 100, [](float z) { return z > 10 ? 0.2f : 0.0f; });
        EXPECT_GT(rig->position().z, 10) << s.name << " reached the kerb";
    }
}

// --- the visual pose -------------------------------------------------------------------------

TEST_F(WheelTest, WorldPoseCarriesTravelSteerAndSpin) {
    RigSpec s = onFlat(jeepRig());
    loadRig(s, floorJson());
    steps(20);
    WheelSim& front = *wheels[0];
    Vec3 p;
    Quat q;
    front.getWorldPose(p, q);
    // At rest the centre is one radius above the ground, right below the hard point.
    EXPECT_NEAR(p.y, s.radius, 0.003f);
    EXPECT_NEAR(p.x, front.node().position().x, 1e-4f);
    front.steerAngle = 30;
    front.setSpin(10);
    steps(1);
    front.getWorldPose(p, q);
    Vec3 axle = q * Vec3::right(), rolling = q * Vec3::forward();
    // Steered right: the axle turns with the wheel about up; the spin turns the rolling axis.
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * kRadToDeg, 30, 0.5f);
    EXPECT_NEAR(WheelSimAccess::spinAngle(front), std::fmod(WheelSimAccess::spin(front) * 0.02f * kRadToDeg, 360.0f), 1.0f);
    EXPECT_LT(rolling.y, -0.01f);  // positive spin tips the forward axis down, as a wheel rolling forward
}
