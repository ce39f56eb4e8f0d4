// Driving allocates nothing once the vehicle runs: the drive train, the wheels, the physics
// world and the gauges all work on memory taken at load time.
#include "DriveFixture.h"
#include "platform/Input.h"
#include "support/CountingAllocator.h"

namespace {

TEST_F(DriveTest, ThousandDrivingStepsAllocateNothing) {
    Json dash = {{"name", "Dash"},
                 {"components", {{{"type", "meterObjectController"}, {"Speed", "Speed"}, {"Gear", "Gear"}, {"RpmText", "Rpm"},
                                  {"racingNeedel", "Needle"}}}},
                 {"children",
                  {{{"name", "Speed"}, {"components", {{{"type", "TextLabel"}}}}},
                   {{"name", "Gear"}, {"components", {{{"type", "TextLabel"}}}}},
                   {{"name", "Rpm"}, {"components", {{{"type", "TextLabel"}}}}},
                   {{"name", "Needle"}, {"components", {{{"type", "ImageWidget"}}}}}}}};
    Json terrain = {{"name", "Terrain"},
                    {"components", {{{"type", "HeightfieldTerrain"}, {"size", {200, 6, 200}}, {"resolution", 65}, {"seed", 3}}}}};
    start({terrain, vehicle("Jeep4x4", 8), dash});
    CarController::isButtons = true;
    input().setAxis(Axis::Vertical, 1);
    steps(200);

    long before = allocationCount();
    int step = 0;
    steps(1000, [&] {
        ++step;
        // Throttle, steering, the brake and the toggles all change along the way.
        input().setAxis(Axis::Horizontal, (step / 50) % 2 ? 0.8f : -0.6f);
        input().setAxis(Axis::Vertical, step % 300 < 250 ? 1.0f : -1.0f);
        input().setKey(Key::Space, step % 400 > 380);
        input().setKey(Key::Q, step % 333 == 0);
        input().setKey(Key::E, step % 250 == 0);
        input().setPhoneBuild(step > 500);
        car().setRaceValue(0.7f);
        car().setSteerValue(-0.4f);
    });
    long allocations = allocationCount() - before;
    CarController::isButtons = false;
    EXPECT_EQ(allocations, 0) << "heap allocations in 1000 physics steps";
    EXPECT_GT(car().speed + std::fabs(car().velocity), 0.5f) << "the vehicle did drive";
}

}  // namespace
