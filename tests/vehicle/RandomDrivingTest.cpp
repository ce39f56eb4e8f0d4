// An hour of game time of random driving on walled hilly terrain, for each vehicle: the
// state stays finite and the vehicle never ends up below the ground. A few seconds of wall
// time per vehicle in an optimised build.
#include <cmath>
#include <cstdio>

#include "DriveFixture.h"
#include "platform/Colliders.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/WheelSim.h"

namespace {

using Json = nlohmann::json;

constexpr float kTerrainSize = 200;  ///< m each side
constexpr float kTerrainHeight = 14; ///< m

// Returns an array of nodes to which the caller adds the vehicle. The fixed terrain seed gives
// each run the same hills.
Json hillyArena() {
    Json nodes = Json::array();
    nodes.push_back({{"name", "Terrain"}, {"tag", "Ground"},
                     {"components", {{{"type", "HeightfieldTerrain"}, {"size", {kTerrainSize, kTerrainHeight, kTerrainSize}},
                                      {"resolution", 129}, {"seed", 7}, {"hillSize", 48}, {"friction", 0.6}}}}});
    // Walls keep the vehicle on the terrain.
    const float h = kTerrainSize / 2;
    // Each wall has its centre (x, z) on an edge of the terrain and its extent in (sx, sz), so the
    // four close the square at the corners.
    const struct {
        const char* name;
        float x, z, sx, sz;
    } walls[] = {{"WallN", 0, h, kTerrainSize, 2}, {"WallS", 0, -h, kTerrainSize, 2},
                 {"WallE", h, 0, 2, kTerrainSize}, {"WallW", -h, 0, 2, kTerrainSize}};
    // Centred at 7 m and scaled to 42 m, a unit box reaches from -14 to 28 m, well past the
    // terrain's height range at both ends.
    for (auto w : walls)
        nodes.push_back({{"name", w.name}, {"position", {w.x, kTerrainHeight / 2, w.z}}, {"scale", {w.sx, kTerrainHeight * 3, w.sz}},
                         {"components", {{{"type", "BoxCollider"}}}}});
    return nodes;
}

// Covers the drive train and each wheel; the caller checks the body's position and velocity
// itself.
bool finite(const CarController& c) {
    float values[] = {c.velocity, c.speed, c.maxAvailableTorque, c.brakeTorque, c.engine.currentRpm, c.engine.load,
                      c.engine.turbine.rpm, c.transmission.toEngineRpm, c.transmission.fromEngineTorque,
                      c.transmission.toWheelTorque, c.inputs.xAxis, c.inputs.yAxis};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    for (const AxleInfo& a : c.axleInfos)
        for (const WheelInfo* w : {&a.leftWheel, &a.rightWheel})
            if (!std::isfinite(w->collider->rpm()) || !std::isfinite(w->collider->motorTorque)) return false;
    return true;
}

class RandomDrivingTest : public DriveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RandomDrivingTest, AnHourOfRandomInputsStaysFiniteAndAboveGround) {
    // Made a std::string so that == compares the text; on two char pointers it would compare
    // addresses.
    const bool truck = std::string(GetParam()) == "SixWheeler";
    Json scene = hillyArena();
    scene.push_back(vehicle(GetParam(), kTerrainHeight + 2));
    start(scene);
    // Set down just above the hills at the centre.
    const auto& terrain = *node("Terrain").getComponent<HeightfieldTerrain>();
    // The ground height is known only once the terrain is loaded, so the vehicle starts above the
    // highest hill and is moved here.
    node("Car").setPosition({0, terrain.heightAt(0, 0) + (truck ? kTruckHeight : kJeepHeight) + 0.3f, 0});
    body().syncFromNode();

    Random random(truck ? 11 : 5);
    // This is static and would outlast the test, so it is set back after the drive.
    CarController::isButtons = true;
    int badSteps = 0, belowSteps = 0, nextChange = 0, step = 0;
    float worstBelow = 0, travelled = 0;
    Vec3 last = node("Car").position();
    steps(stepsFor(3600), [&] {
        // The first call picks a command at once, as both counters start at 0. `step` is already
        // incremented when the next change is set, so a draw of 10 there gives 11. Commands hold
        // until then.
        if (step++ == nextChange) {
            nextChange = step + random.range(10, 150);  // a new command every 0.2 … 3 s
            // Both input paths take turns.
            input().setPhoneBuild(random.unit() < 0.5f);
            input().setAxis(Axis::Vertical, random.range(-1.0f, 1.0f));
            input().setAxis(Axis::Horizontal, random.range(-1.0f, 1.0f));
            // These values go beyond ±1 on purpose of range, so the controller also meets input
            // larger than the axes give.
            car().setRaceValue(random.range(-1.2f, 1.2f));
            car().setSteerValue(random.range(-1.2f, 1.2f));
            input().setKey(Key::Space, random.unit() < 0.15f);
            car().ishandBrake(random.unit() < 0.1f);
            car().handBrake(random.range(0.0f, 30000.0f));
            input().setKey(Key::Q, random.unit() < 0.05f);
            input().setKey(Key::E, random.unit() < 0.05f);
        }
        Vec3 p = node("Car").position();
        // Sums the path step by step, because a vehicle that circles back would show little
        // distance from its start.
        travelled += distance(p, last);
        last = p;
        if (!finite(car()) || !isFinite(p) || !isFinite(body().velocity())) ++badSteps;
        // Positive when the origin is under the surface: ground at 5 m and origin at 4.8 m give
        // 0.2. A NaN position fails the comparison below and is counted in `badSteps` instead.
        float below = terrain.heightAt(p.x, p.z) - p.y;
        if (below > 0) {
            ++belowSteps;
            worstBelow = std::max(worstBelow, below);
        }
    });
    CarController::isButtons = false;
    std::printf("[ measured ] %s: an hour of random driving, %.1f km travelled\n", GetParam(), travelled / 1000);
    // 5 km in an hour averages about 1.4 m/s, enough to rule out a vehicle that was stuck for most
    // of the run.
    EXPECT_GT(travelled, 5000) << "it did drive about";
    EXPECT_EQ(badSteps, 0) << "steps with a value that is not finite";
    EXPECT_EQ(belowSteps, 0) << "steps with the vehicle's origin below the ground, worst " << worstBelow << " m";
}

INSTANTIATE_TEST_SUITE_P(BothVehicles, RandomDrivingTest, ::testing::Values("Jeep4x4", "SixWheeler"));

}  // namespace
