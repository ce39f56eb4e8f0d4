// The garage vehicles behave like their real classes, on the proving ground's real physics:
// anti-lock, logs, swerves that tip trucks, engine braking on a descent, throttle in a bend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/VehicleStats.h"
#include "platform/Input.h"
#include "platform/PhysicsBody.h"
#include "platform/SceneNode.h"
#include "vehicle/CarController.h"

namespace {

constexpr float kKmh = 3.6f;

int stepsFor(float seconds) { return static_cast<int>(seconds / 0.02f + 0.5f); }

/// Degrees the vehicle's up leans from the world's.
float lean(const SceneNode& n) { return std::acos(std::clamp((n.rotation() * Vec3::up()).y, -1.0f, 1.0f)) * kRadToDeg; }

struct Stop {
    float distance = 0;  ///< m travelled
    float aside = 0;     ///< m toward the steered side
};

/// Full brake from 50 km/h, steering at `steer`, on ground where wet strips alternate with dry.
Stop brakeOnMixedGrip(VehicleProving& proving, const char* prefab, bool antiLock, float steer) {
    Stop stop;
    if (!proving.start(prefab, {.stripGrip = 0.3f})) return stop;
    CarController& c = *proving.car();
    InputState& input = proving.game()->runtime().input();
    proving.steps(stepsFor(1), [] {});
    c.abs = antiLock;
    proving.launch(50 / kKmh);
    const Vec3 from = c.node().position();
    input.setKey(Key::Space, true);
    input.setAxis(Axis::Horizontal, steer);
    bool moving = true;
    for (int limit = stepsFor(30); moving && limit > 0; --limit) proving.steps(1, [&] { moving = c.speed > 0.05f; });
    stop.distance = distance(c.node().position(), from);
    stop.aside = c.node().position().x - from.x;
    return stop;
}

TEST(VehicleClasses, AntiLockShortensTheStopOnMixedGripAndKeepsSteering) {
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    // A truck's brakes hold it at about 0.6 g even locked, and its heavy wheels come back
    // slowly from a release: anti-lock keeps its steering but wins it no distance.
    const struct {
        const char* prefab;
        bool shorter;
    } cases[] = {{"Vehicle1_Jeep", true}, {"Vehicle5_SUV", true}, {"Vehicle3_SixWheeler", false}};
    for (auto k : cases) {
        SCOPED_TRACE(k.prefab);
        const float with = brakeOnMixedGrip(proving, k.prefab, true, 0).distance;
        ASSERT_EQ(proving.error(), "");
        const float without = brakeOnMixedGrip(proving, k.prefab, false, 0).distance;
        const float aside = brakeOnMixedGrip(proving, k.prefab, true, 0.3f).aside;
        const float lockedAside = brakeOnMixedGrip(proving, k.prefab, false, 0.3f).aside;
        std::printf("[ measured ] %s: anti-lock %.1f m, locked %.1f m; steering while braking %.1f m aside, locked %.1f m\n",
                    k.prefab, with, without, aside, lockedAside);
        if (k.shorter) EXPECT_LT(with, without * 0.95f);
        else EXPECT_LT(with, without * 1.05f);
        EXPECT_GT(aside, lockedAside + 1) << "steers while braking";
    }
}

TEST(VehicleClasses, AFifteenCentimetreLogAtFortyLiftsEveryBodyUnderThirtyCentimetres) {
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    for (const GarageVehicle& v : kGarageVehicles) {
        float lift = proving.logLift(v.prefab, 40, 0.15f);
        ASSERT_EQ(proving.error(), "") << v.prefab;
        EXPECT_GT(lift, 0.01f) << v.prefab << " does meet the log";
        EXPECT_LT(lift, 0.3f) << v.prefab;
        EXPECT_LT(lean(*proving.vehicleNode()), 10) << v.prefab << " lands on its wheels";
    }
}

/// Most lean in a lane change at full lock from `kmh`: one way, then the other.
float swerve(VehicleProving& proving, const char* prefab, float kmh) {
    if (!proving.start(prefab, {})) return -1;
    proving.steps(stepsFor(1), [] {});
    proving.launch(kmh / kKmh);
    InputState& input = proving.game()->runtime().input();
    float most = 0;
    auto watch = [&] { most = std::max(most, lean(*proving.vehicleNode())); };
    input.setAxis(Axis::Horizontal, 1);
    proving.steps(stepsFor(0.8f), watch);
    input.setAxis(Axis::Horizontal, -1);
    proving.steps(stepsFor(2.5f), watch);
    return most;
}

TEST(VehicleClasses, AFullLockSwerveTipsATruckButNotAJeepAtTheSameSpeed) {
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    const float jeep = swerve(proving, "Vehicle1_Jeep", 80);
    const float truck = swerve(proving, "Vehicle2_CargoTruck", 80);
    ASSERT_EQ(proving.error(), "");
    std::printf("[ measured ] lean in a full-lock swerve at 80 km/h: jeep %.1f deg, truck %.1f deg\n", jeep, truck);
    EXPECT_LT(jeep, 30) << "the jeep slides and stays on its wheels";
    EXPECT_GT(truck, 60) << "the truck goes over";
}

/// km/h after rolling down a 12° descent, closed throttle after a moment in first gear.
float coastDown(VehicleProving& proving, const char* prefab, bool engineBraking, float seconds) {
    if (!proving.start(prefab, {.pitch = -12})) return -1;
    CarController& c = *proving.car();
    if (!engineBraking) c.engine.brakingTorque = 0;
    InputState& input = proving.game()->runtime().input();
    input.setKey(Key::Space, true);
    proving.steps(stepsFor(1), [] {});
    input.setKey(Key::Space, false);
    proving.drive(0.3f, 0, 1);
    proving.drive(0, 0, seconds);
    return c.velocity * kKmh;
}

TEST(VehicleClasses, EngineBrakingHoldsADescentSpeedInLowGear) {
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    for (const char* prefab : {"Vehicle1_Jeep", "Vehicle6_ArmyTruck"}) {
        SCOPED_TRACE(prefab);
        const float after5 = coastDown(proving, prefab, true, 5), after10 = coastDown(proving, prefab, true, 10);
        const float free = coastDown(proving, prefab, false, 10);
        ASSERT_EQ(proving.error(), "");
        std::printf("[ measured ] %s down 12 deg: %.1f km/h after 5 s, %.1f after 10 s; %.1f freewheeling\n", prefab,
                    after5, after10, free);
        EXPECT_LT(after10, 30);
        EXPECT_LT(std::fabs(after10 - after5), 3) << "a steady speed";
        EXPECT_GT(free, 2 * after10);
    }
}

TEST(VehicleClasses, FullThrottleInABendPushesWideOrSlidesButNeverSpinsAJeep) {
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    for (const char* prefab : {"Vehicle1_Jeep", "Vehicle8_OffroadJeep"}) {
        SCOPED_TRACE(prefab);
        ASSERT_TRUE(proving.start(prefab, {}));
        CarController& c = *proving.car();
        PhysicsBody& body = *c.node().getComponent<PhysicsBody>();
        proving.steps(stepsFor(1), [] {});
        proving.launch(25 / kKmh);
        InputState& input = proving.game()->runtime().input();
        input.setAxis(Axis::Vertical, 1);
        input.setAxis(Axis::Horizontal, 0.7f);
        float worst = 0;
        proving.steps(stepsFor(4), [&] {
            Vec3 v = body.velocity(), f = c.node().rotation() * Vec3{0, 0, 1};
            if (v.length() < 2) return;
            // Body slip angle: between where the vehicle points and where it goes.
            float angle = std::acos(std::clamp(dot(v, f) / v.length(), -1.0f, 1.0f)) * kRadToDeg;
            worst = std::max(worst, angle);
        });
        std::printf("[ measured ] %s: worst body slip angle %.1f deg under full throttle in a bend\n", prefab, worst);
        EXPECT_LT(worst, 30);
    }
}

TEST(VehicleClasses, TheFirstTruckOnSaleOutClimbsTheFreeJeep) {
    // Its front axle is lightly loaded on a steep ramp; the ramp here is steeper than the
    // jeep's steepest.
    VehicleProving proving(OFFROAD_SOURCE_ASSETS);
    EXPECT_TRUE(proving.climbs("Vehicle2_CargoTruck", 30.5f));
    EXPECT_FALSE(proving.climbs("Vehicle1_Jeep", 30.5f));
    EXPECT_EQ(proving.error(), "");
}

}  // namespace
