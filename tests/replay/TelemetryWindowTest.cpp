// The telemetry page in the real window: the first level driven to its finish by keys, then
// the page opened from the complete dialog draws this run's plots in orange; Back returns.
#include "KeyDriver.h"

#include "platform/UiRect.h"

class TelemetryWindowTest : public KeyDrivingTest {};

TEST_F(TelemetryWindowTest, ThePageDrawsTheRunJustDriven) {
    SceneNode* vehicle = startFirstLevel();
    ASSERT_TRUE(vehicle);
    std::string trail = driveToTheEnd(*vehicle, 120.0);
    ASSERT_TRUE(shown("/Canvas/Complete Dialog")) << trail;
    LocalAdService& ads = *dynamic_cast<LocalAdService*>(game->runtime().services().ads);
    for (int i = 0; i < 2000 && ads.showing() && !ads.canSkip(); ++i) frames(1);
    if (ads.showing()) {
        frames(1);
        skipAdvert();
    }
    frames(5);
    click(centre("/Canvas/Complete Dialog/Telemetry"));
    frames(5);
    ASSERT_TRUE(shown("/Canvas/Telemetry/Page"));
    Screenshot shot = shoot();
    keep(shot, "telemetry");
    // The speed plot, top row: this run's columns in their orange.
    const SceneNode& plots = *UiSystem::nodeAt(scene(), "/Canvas/Telemetry/Page/Plots");
    UiBox box = plots.getComponent<UiRect>()->screenRect();
    Region top{static_cast<int>(box.min.x), 0, static_cast<int>(box.max.x), shot.height / 3};
    EXPECT_GT(shareNear(shot, top, {1.0f, 0.62f, 0.15f, 1}), 0.01);
    click(centre("/Canvas/Telemetry/Page/Back"));
    EXPECT_TRUE(shown("/Canvas/Complete Dialog"));
}
