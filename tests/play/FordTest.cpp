// Water across the road on real physics: a shallow ford holds the vehicle back but lets it
// through; water above the vehicle's wading depth drowns the engine and fails the run.
#include "GameFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetLibrary.h"
#include "frontend/ProgressKeys.h"
#include "platform/Widgets.h"
#include "platform/WheelSim.h"
#include "play/Ford.h"
#include "vehicle/CarController.h"

namespace {
class FordTest : public GameTest {
protected:
    /// Level 2 with a ford, 40 m square, parked far below the course until a test moves it.
    void startWithFord() {
        nlohmann::json level;
        std::ifstream(defaultAssetsDir() / "scenes" / "Level2.json") >> level;
        level["nodes"].push_back({{"name", "Ford"}, {"position", {0, -100, 0}}, {"scale", {40, 4, 40}},
                                  {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "Ford"}}}}});
        if (assets_.empty()) assets_ = copyAssets({{"FordLevel", level.dump()}});
        start("FordLevel", assets_, [](SettingsStore& s) { s.setInt(kCurrentLevel, 2); });
        frames(2);
        click("/Canvas/Objective Dialog/OK");
        seconds(1.5);  // settled on its wheels
    }
    CarController& car() { return *scene().findFirstActive<CarController>(); }
    /// Floods the ground round the vehicle `depth` m deep (none: the ford stays away).
    void flood(float depth) {
        float ground = 0;
        int n = 0;
        for (AxleInfo& axle : car().axleInfos)
            for (WheelInfo* w : {&axle.leftWheel, &axle.rightWheel}) ground += w->collider->contactPoint().y, ++n;
        const Vec3 at = car().node().position();
        if (depth > 0) node("/Ford").setPosition({at.x, ground / float(n) + depth - 2, at.z});
    }
    /// m/s left of 10 m/s after 1.5 s of coasting.
    float speedAfterCoasting() {
        PhysicsBody& body = *car().node().getComponent<PhysicsBody>();
        body.setVelocity(car().node().forward() * 10);
        seconds(1.5);
        return body.velocity().length();
    }
    std::filesystem::path assets_;
};
}  // namespace

TEST_F(FordTest, AShallowFordSlowsTheVehicleButDoesNotFailTheRun) {
    startWithFord();
    const float dry = speedAfterCoasting();
    startWithFord();
    flood(0.3f);
    const float wet = speedAfterCoasting();
    EXPECT_GT(component<Ford>("/Ford").depth(), 0.1f);
    EXPECT_LT(wet, dry - 1.0f) << "the water holds it back";
    EXPECT_GT(wet, 2.0f) << "but it drives on";
    seconds(3);
    EXPECT_FALSE(shown("/Canvas/Fail Dialog"));
    EXPECT_FALSE(car().engineStalled);
}

TEST_F(FordTest, WaterAboveTheWadingDepthFloodsTheEngineAndFailsTheRun) {
    startWithFord();
    flood(car().wadingDepth + 0.5f);
    ASSERT_TRUE(runUntil([&] { return shown("/Canvas/Fail Dialog"); }, 3));
    EXPECT_EQ(component<TextLabel>("/Canvas/Fail Dialog/Reason").text, "The engine flooded: the water was too deep");
    EXPECT_TRUE(car().engineStalled);
}

TEST_F(FordTest, TheWheelsInTheWaterKnowItsDepthForTheSplashesAndDryOffWhenItGoes) {
    startWithFord();
    flood(0.3f);
    frames(2);
    std::vector<WheelSim*> wheels;
    for (AxleInfo& axle : car().axleInfos)
        for (WheelInfo* w : {&axle.leftWheel, &axle.rightWheel}) wheels.push_back(w->collider.get());
    for (WheelSim* w : wheels) EXPECT_NEAR(w->waterDepth(), 0.3f, 0.1f);
    node("/Ford").setPosition({0, -100, 0});
    frames(2);
    for (WheelSim* w : wheels) EXPECT_EQ(w->waterDepth(), 0.0f);
}
