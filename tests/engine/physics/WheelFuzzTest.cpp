// An hour of game time of random driving on generated hills, for both rigs: every state stays
// finite and the chassis stays above the ground.
#include "WheelFixture.h"

#include <random>

#include "engine/physics/WheelSimAccess.h"
#include "platform/Colliders.h"

namespace {
// The game steps at 50 Hz, so the hour is 180,000 steps of 0.02 s.
constexpr int kHourOfSteps = 3600 * 50;
constexpr float kKeepWithin = 150;  ///< m from the centre; farther, the rig is put back

const char* kTerrain = R"({"name": "Terrain", "tag": "Ground", "components": [{"type": "HeightfieldTerrain",
    "size": [400, 25, 400], "resolution": 257, "seed": 7, "hillSize": 80, "friction": 0.6,
    "rollingResistance": 0.03}]})";

bool finiteState(const PhysicsBody& b, const std::vector<WheelSim*>& wheels) {
    bool ok = isFinite(b.velocity()) && isFinite(b.angularVelocity()) && isFinite(b.node().position()) &&
              isFinite(b.node().rotation());
    for (const WheelSim* w : wheels) {
        Vec3 p;
        Quat q;
        w->getWorldPose(p, q);
        ok = ok && std::isfinite(w->rpm()) && std::isfinite(WheelSimAccess::compression(*w)) && isFinite(p) && isFinite(q);
    }
    return ok;
}
}  // namespace

// The parameter picks the rig: true is truckRig(), false is jeepRig().
class WheelFuzzTest : public WheelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WheelFuzzTest, AnHourOfRandomDrivingOnHillsStaysFiniteAndAboveGround) {
    RigSpec s = GetParam() ? truckRig() : jeepRig();
    // The terrain is loaded alone first, because the rig's start height needs heightAt(0, 0)
    // before the rig can be placed. loadRig then loads kTerrain again with the rig, so the terrain
    // is looked up anew below. The fixed seed keeps the hills the same in both loads.
    load(R"({"nodes": [)" + std::string(kTerrain) + "]}");
    const float spawn = get<HeightfieldTerrain>("Terrain").heightAt(0, 0) + restHeight(s) + 1;
    s.position = {0, spawn, 0};
    loadRig(s, kTerrain);
    const HeightfieldTerrain& terrain = get<HeightfieldTerrain>("Terrain");
    // Fixed seeds give each rig its own repeatable drive, so a reported step can be reached again.
    std::mt19937 rng(GetParam() ? 11u : 5u);
    std::uniform_real_distribution<float> motor(-800, 1500), brake(0, 7500), steer(-35, 35), chance(0, 1);
    std::uniform_int_distribution<int> hold(25, 150);
    int firstBad = -1, firstBelow = -1, resets = 0;
    for (int step = 0, next = 0; step < kHourOfSteps; ++step) {
        // next starts at 0, so step 0 already draws a command. Each one is held for 25 to 150
        // steps, 0.5 to 3 s, and about three in ten brake.
        if (step == next) {
            command(motor(rng), chance(rng) < 0.3f ? brake(rng) : 0.0f, steer(rng));
            next += hold(rng);
        }
        steps(1);
        if (firstBad < 0 && !finiteState(*body, wheels)) firstBad = step;
        Vec3 com = body->worldCenterOfMass();
        // A NaN position compares false here and in the reset check, so it is firstBad that
        // catches it.
        if (firstBelow < 0 && com.y < terrain.heightAt(com.x, com.z)) firstBelow = step;
        if (std::fabs(com.x) > kKeepWithin || std::fabs(com.z) > kKeepWithin) {
            // The node is moved first, then syncFromNode carries the new pose to the body.
            rig->setPosition({0, spawn, 0});
            rig->setRotation(Quat::identity());
            body->syncFromNode();
            ++resets;
        }
    }
    EXPECT_EQ(firstBad, -1) << "first non-finite state at step " << firstBad;
    EXPECT_EQ(firstBelow, -1) << "chassis below the terrain at step " << firstBelow;
    std::printf("[ measured ] %s: %d resets to the centre in an hour\n", s.name.c_str(), resets);
}

INSTANTIATE_TEST_SUITE_P(BothRigs, WheelFuzzTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SixWheeler" : "FourWheeler"; });
