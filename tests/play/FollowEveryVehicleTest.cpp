// The chase camera and the checkpoint arrow stay with whichever roster vehicle the player chose,
// in the hand-built first level and in a generated one.
#include "GameFixture.h"

#include <algorithm>

#include "frontend/ProgressKeys.h"
#include "play/Autopilot.h"
#include "vehicle/CarController.h"

namespace {

constexpr float kFollowReach = 25.0f;  ///< m: the follow distance and height, with room for damping
constexpr float kDriven = 20.0f;       ///< m the vehicle must cover for the check to mean anything

class FollowEveryVehicle : public GameTest {};

TEST_F(FollowEveryVehicle, CameraAndArrowKeepUpWithEachRosterVehicle) {
    for (int level : {1, 8}) {
        for (int vehicle = 1; vehicle <= 8; ++vehicle) {
            SCOPED_TRACE(testing::Message() << "Level" << level << ", vehicle " << vehicle);
            start("Level" + std::to_string(level), {}, [&](SettingsStore& s) {
                s.setInt(kSelectedBus, vehicle);
                s.setInt(kCurrentLevel, level);
            });
            scene().createNode("Autopilot").addComponent<Autopilot>();
            frames(2);
            click("/Canvas/Objective Dialog/OK");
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
