// The parking props of the shipped levels with every roster vehicle in mind: the stops of a
// level open one after another, and the depot's lift is the driven vehicle's own.
#include "GameFixture.h"

#include "frontend/ProgressKeys.h"
#include "play/LifterHanlderScript.h"
#include "play/ParkingPositionScript.h"
#include "vehicle/CarController.h"

namespace {

// Loads a shipped level with a chosen level number and vehicle in the settings, confirms the
// objective dialog, and then moves the vehicle by teleport instead of driving it. One test follows
// the shared passenger count from a served bay to the next one, the other holds the lift button
// once for each vehicle from 1 to 8. startLevel has to run first, because the other helpers look
// their nodes up in the loaded scene.
class LevelStops : public GameTest {
protected:
    void startLevel(int level, int vehicle = 1) {
        start("Level" + std::to_string(level), {}, [&](SettingsStore& s) {
            s.setInt(kCurrentLevel, level);
            s.setInt(kSelectedBus, vehicle);
        });
        frames(2);
        click("/Canvas/Objective Dialog/OK");
        frames(30);  // the vehicle settles on its wheels
    }
    SceneNode& vehicle() { return scene().findFirstActive<CarController>()->node(); }
    void parkIn(const std::string& bay) {
        // Placed one unit above the bay's position, so the vehicle drops onto its wheels there
        // instead of starting inside the ground.
        teleport(vehicle(), node(bay).position() + Vec3{0, 1.0f, 0});
        frames(2);
    }
    // findChild is given the path without its leading slash. A bay that is served leaves the tree,
    // which this tells apart from one that is merely hidden.
    bool exists(const std::string& path) { return scene().root().findChild(path.substr(1)) != nullptr; }
};

TEST_F(LevelStops, TheSecondBayOpensOnlyOnceTheFirstIsServed) {
    startLevel(6);
    EXPECT_FALSE(shown("/Bay 2")) << "the second stop waits for the first";
    parkIn("/Bay 1");
    ASSERT_TRUE(runUntil([&] { return !exists("/Bay 1"); }, 40)) << "three passengers board at the first stop";
    ASSERT_TRUE(exists("/Bay 2")) << "the shared count did not release the second bay";
    EXPECT_TRUE(shown("/Bay 2"));
    frames(1);
    EXPECT_EQ(ParkingPositionScript::PassengerCount, 0) << "the second stop counts from 0";
    EXPECT_TRUE(node("/Passenger 21").activeSelf()) << "its passengers still wait";

    parkIn("/Bay 2");
    // The reference is good only while Bay 2 is in the scene, so the wait for its removal below
    // goes by path instead.
    auto& second = component<ParkingPositionScript>("/Bay 2");
    ASSERT_TRUE(runUntil([&] { return second.isReadyTostartParking; }, 3));
    ASSERT_TRUE(runUntil([&] { return !exists("/Bay 2"); }, 40)) << "the second stop is served too";
    EXPECT_FALSE(node("/Passenger 23").activeSelf());
}

TEST_F(LevelStops, EachRosterVehicleRaisesItsOwnLiftInTheDepotLevel) {
    for (int v = 1; v <= 8; ++v) {
        SCOPED_TRACE("vehicle " + std::to_string(v));
        startLevel(8, v);
        auto& handler = component<LifterHanlderScript>("/Lift Handler");
        SceneNode& lift = node("/Roster/Vehicle " + std::to_string(v) + "/Lift");
        EXPECT_EQ(handler.lifter.get(), &lift);
        const float before = lift.localPosition().y;
        // One second of holding raises the lift by about 0.5, and 0.45 to 0.55 passes. Only the
        // difference from the height read before counts.
        handler.TouchDownToUpLift();
        seconds(1);
        handler.TouchUpToUpLift();
        EXPECT_NEAR(lift.localPosition().y - before, 0.5f, 0.05f);
    }
}

}  // namespace
