// The chase camera and the checkpoint arrow stay with whichever roster vehicle the player chose,
// in every level and free drive.
#include "GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ProgressKeys.h"
#include "play/Autopilot.h"
#include "vehicle/CarController.h"

namespace {

constexpr float kFollowReach = 25.0f;  ///< m: the follow distance and height, with room for damping
constexpr float kDriven = 20.0f;       ///< m the vehicle must cover for the check to mean anything

class FollowEveryVehicle : public GameTest {};

TEST_F(FollowEveryVehicle, CameraAndArrowKeepUpWithEachRosterVehicle) {
    std::vector<std::string> scenes = {"FreeMode", "demo_level"};
    for (int level = 1; level <= kLevelCount; ++level) scenes.push_back("Level" + std::to_string(level));
    for (const std::string& name : scenes) {
        const bool freeDrive = name.rfind("Level", 0) != 0;
        for (int vehicle = 1; vehicle <= 8; ++vehicle) {
            SCOPED_TRACE(testing::Message() << name << ", vehicle " << vehicle);
            start(name, {}, [&](SettingsStore& s) { s.setInt(kSelectedBus, vehicle); });
            // The computer driver follows the course; on an open drive it is the throttle alone.
            if (!freeDrive) scene().createNode("Autopilot").addComponent<Autopilot>();
            frames(2);
            click("/Canvas/Objective Dialog/OK");
            runtime().input().setAxis(Axis::Vertical, freeDrive ? 1.0f : 0.0f);
            CarController* car = scene().findFirstActive<CarController>();
            ASSERT_NE(car, nullptr);
            const Vec3 from = car->node().position();
            float worstCamera = 0, worstArrow = 0;
            for (int step = 0; step < 30; ++step) {
                seconds(0.5);
                const Vec3 at = car->node().position();
                worstCamera = std::max(worstCamera, distance(node("/Main Camera").position(), at));
                worstArrow = std::max(worstArrow, distance(node("/Main Camera/PointerArrowParent").position(), at));
            }
            EXPECT_GT(distance(car->node().position(), from), kDriven);
            EXPECT_LT(worstCamera, kFollowReach);
            EXPECT_LT(worstArrow, kFollowReach);
        }
    }
}

}  // namespace
