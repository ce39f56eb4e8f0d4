// The ground under each wheel: a terrain's surface map and its table set the grip and rolling
// resistance the wheel model works with, scaled by the vehicle's tyres.
#include "WheelFixture.h"

#include "platform/Surfaces.h"

namespace {
// A flat terrain, 3 × 3 samples of one id, and a table of three surfaces: firm, soft and slick
// (the slick one punishes road tyres).
std::string mappedFloor(const char* surfaceMap) {
    return R"({"name": "Floor", "tag": "Ground", "components": [{"type": "HeightfieldTerrain",
      "size": [400, 1, 400], "resolution": 3, "heights": [0, 0, 0, 0, 0, 0, 0, 0, 0], "friction": 0.8,
      "rollingResistance": 0.015, "surfaceMap": ")" +
           std::string(surfaceMap) + R"(", "surfaceTable": "Surfaces"}],
      "children": [{"name": "Surfaces", "components": [{"type": "SurfaceTable", "surfaces": [
        {"name": "firm", "grip": 0.8, "rollingResistance": 0.01},
        {"name": "soft", "grip": 0.4, "rollingResistance": 0.04},
        {"name": "slick", "grip": 0.8, "rollingResistance": 0.01, "tyreGrip": [0.5, 1, 1]}]}]}]})";
}
const char* kAllFirm = "AAAAAAAAAAAA";
const char* kAllSoft = "AQEBAQEBAQEB";
const char* kAllSlick = "AgICAgICAgIC";

RigSpec onFlat() {
    RigSpec s = jeepRig();
    s.dampingRate = 0;
    s.position = {0, restHeight(s), 0};
    return s;
}
}  // namespace

class SurfaceTest : public WheelTest {
protected:
    /// m/s² the jeep loses coasting at 12 m/s for 10 s (it would leave the floor before it stops).
    float coastDeceleration() {
        body->setVelocity({0, 0, 12});
        spinAll(12 / wheels[0]->radius);
        steps(500);
        return (12 - forwardSpeed()) / 10;
    }
    /// Metres to stop from `v` m/s with every wheel locked.
    float lockedStop(float v, TyreKind tyre = TyreKind::AllTerrain) {
        for (WheelSim* w : wheels) w->tyreKind = tyre;
        body->setVelocity({0, 0, v});
        command(0, 20000);
        const Vec3 start = rig->position();
        for (int i = 0; i < 2000 && speed() > 0.01f; ++i) steps(1);
        return distance(rig->position(), start);
    }
};

TEST_F(SurfaceTest, CoastingTimeFollowsTheRollingResistanceOfTheMappedSurface) {
    const RigSpec s = onFlat();
    const float wheelMass = 4 * 0.7f * s.wheelMass;
    for (auto [map, name, crr] : {std::tuple{kAllFirm, "firm", 0.01f}, std::tuple{kAllSoft, "soft", 0.04f}}) {
        loadRig(s, mappedFloor(map));
        const float expected = crr * s.mass * PhysicsScene::kGravity / (s.mass + wheelMass);
        EXPECT_NEAR(coastDeceleration(), expected, 0.06f * expected) << name;
        for (WheelSim* w : wheels) {
            ASSERT_NE(w->contactSurface(), nullptr) << name;
            EXPECT_EQ(w->contactSurface()->name, name);
        }
    }
}

TEST_F(SurfaceTest, LockedWheelsStopInADistanceThatFollowsGripAndTyres) {
    loadRig(onFlat(), mappedFloor(kAllFirm));
    const float firm = lockedStop(15);
    loadRig(onFlat(), mappedFloor(kAllSoft));
    const float soft = lockedStop(15);
    EXPECT_NEAR(soft / firm, 2.0f, 0.25f) << "half the grip, twice the distance";
    loadRig(onFlat(), mappedFloor(kAllSlick));
    const float allTerrain = lockedStop(15);
    loadRig(onFlat(), mappedFloor(kAllSlick));
    const float road = lockedStop(15, TyreKind::Road);
    EXPECT_NEAR(allTerrain / firm, 1.0f, 0.1f);
    EXPECT_NEAR(road / allTerrain, 2.0f, 0.25f) << "road tyres keep half their grip on it";
}

TEST_F(SurfaceTest, ABadTableIsLoggedOnceAndTheTerrainKeepsItsOneSurface) {
    LogCapture log;
    std::string floor = mappedFloor(kAllSoft);
    floor.replace(floor.find("\"grip\": 0.4"), 11, "\"grip\": -1 ");
    loadRig(onFlat(), floor);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "scenes/scene0.json: /Floor/Surfaces: SurfaceTable/surfaces[1].grip: expected a number "
                            "from 0 to 2 (its terrains keep one surface)");
    steps(2);
    EXPECT_EQ(wheels[0]->contactSurface(), nullptr);
    const RigSpec s = onFlat();
    const float expected = 0.015f * s.mass * PhysicsScene::kGravity / (s.mass + 4 * 0.7f * s.wheelMass);
    EXPECT_NEAR(coastDeceleration(), expected, 0.06f * expected) << "the terrain's own C_rr";
}
