// Physics steps allocate nothing once a scene runs: bodies, wheels, triggers, contacts and ray
// casts all work on memory taken at load. Counts every operator new of this binary and every
// allocation Bullet makes, so it stands alone. (Bullet itself takes a few small blocks when a
// compound body first comes near another object, for the pair's collision algorithm; in steady
// driving it takes none.)
#include <cstdlib>

#include "WheelFixture.h"
#include "platform/PhysicsQueries.h"
#include "platform/Reflect.h"
#include "support/CountingAllocator.h"

namespace {
long gBulletAllocations = 0;
void* countedAlloc(size_t size) {
    ++gBulletAllocations;
    return std::malloc(size);
}
void* countedAlignedAlloc(size_t size, int alignment) {
    ++gBulletAllocations;
    void* p = nullptr;
    return posix_memalign(&p, std::max<size_t>(size_t(alignment), sizeof(void*)), size) == 0 ? p : nullptr;
}
// Installed before main, so every block Bullet ever frees came from these.
[[maybe_unused]] const bool kCounting = [] {
    btAlignedAllocSetCustom(countedAlloc, std::free);
    btAlignedAllocSetCustomAligned(countedAlignedAlloc, std::free);
    return true;
}();
}  // namespace

/// Casts a ray each physics step, as a camera or an autopilot would.
class RayProbe : public Component {
    OFFROAD_COMPONENT(RayProbe)
public:
    void onPhysicsStep() override {
        RaycastHit hit;
        if (services().physics->raycast(node().position(), {0, -1, 0}, 100, hit)) hits += hit.node ? 1 : 0;
    }
    int hits = 0;
};
void RayProbe::reflect(TypeBuilder<RayProbe>&) {}
OFFROAD_REFLECT(RayProbe)

namespace {
const char* kTerrain = R"({"name": "Terrain", "components": [{"type": "HeightfieldTerrain", "size": [200, 4, 200],
    "resolution": 129, "seed": 2}]})";
}

TEST_F(WheelTest, ThousandStepsOfDrivingThroughTriggersAndContactsAllocateNothing) {
    registerComponent<RayProbe>();
    RigSpec s = jeepRig();
    s.position = {0, 8, 0};
    loadRig(s, kTerrain, R"(, {"name": "Gate", "position": [0, 3, 7], "components": [
                 {"type": "BoxCollider", "size": [6, 6, 2], "isTrigger": true}]},
               {"name": "Crate", "position": [30, 8, 30], "components": [{"type": "PhysicsBody", "mass": 50},
                 {"type": "BoxCollider"}]},
               {"name": "Lift", "position": [-30, 6, 0], "components": [{"type": "PhysicsBody", "isKinematic": true},
                 {"type": "BoxCollider", "size": [3, 0.3, 3]}, {"type": "RayProbe"}]})");
    command(300, 0, 20);  // circles through the gate
    steps(300);
    long before = allocationCount();
    for (int i = 0; i < 1000; ++i) {
        node("Lift").setPosition({-30, 6 + 0.002f * float(i % 500), 0});
        command(i % 200 < 150 ? 300.0f : -100.0f, i % 200 > 180 ? 2000.0f : 0.0f, 20);
        steps(1);
    }
    EXPECT_EQ(allocationCount() - before, 0) << "operator new";
    EXPECT_GT(get<RayProbe>("Lift").hits, 900);
    EXPECT_GT(speed(), 0.5f);
}

TEST_F(WheelTest, SteadyDrivingOnTerrainMakesBulletAllocateNothingEither) {
    registerComponent<RayProbe>();
    RigSpec s = jeepRig();
    s.position = {0, 8, 0};
    loadRig(s, kTerrain, R"(, {"name": "Probe", "position": [0, 20, 0], "components": [{"type": "RayProbe"}]})");
    command(300, 0, 20);
    steps(300);
    long before = allocationCount(), bulletBefore = gBulletAllocations;
    for (int i = 0; i < 1000; ++i) {
        command(i % 200 < 150 ? 300.0f : -100.0f, i % 200 > 180 ? 2000.0f : 0.0f, i % 300 < 150 ? 20.0f : -15.0f);
        steps(1);
    }
    EXPECT_EQ(allocationCount() - before, 0) << "operator new";
    EXPECT_EQ(gBulletAllocations - bulletBefore, 0) << "Bullet";
    EXPECT_GT(get<RayProbe>("Probe").hits, 900);
}
