// Driving allocates nothing once the vehicle runs: the drive train, the wheels, the physics
// world and the gauges all work on memory taken at load time.
#include <atomic>
#include <cstdlib>
#include <new>

#include "DriveFixture.h"
#include "platform/Input.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

TEST_F(DriveTest, ThousandDrivingStepsAllocateNothing) {
    Json dash = {{"name", "Dash"},
                 {"components", {{{"type", "meterObjectController"}, {"Speed", "Speed"}, {"Gear", "Gear"}, {"RpmText", "Rpm"}}}},
                 {"children",
                  {{{"name", "Speed"}, {"components", {{{"type", "TextLabel"}}}}},
                   {{"name", "Gear"}, {"components", {{{"type", "TextLabel"}}}}},
                   {{"name", "Rpm"}, {"components", {{{"type", "TextLabel"}}}}}}}};
    Json terrain = {{"name", "Terrain"},
                    {"components", {{{"type", "HeightfieldTerrain"}, {"size", {200, 6, 200}}, {"resolution", 65}, {"seed", 3}}}}};
    start({terrain, vehicle("Jeep4x4", 8), dash});
    CarController::isButtons = true;
    input().setAxis(Axis::Vertical, 1);
    steps(200);

    long before = gAllocations.load();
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
    long allocations = gAllocations.load() - before;
    CarController::isButtons = false;
    EXPECT_EQ(allocations, 0) << "heap allocations in 1000 physics steps";
    EXPECT_GT(car().speed + std::fabs(car().velocity), 0.5f) << "the vehicle did drive";
}

}  // namespace
