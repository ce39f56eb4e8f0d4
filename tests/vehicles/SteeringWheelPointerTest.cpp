// The on-screen steering wheel wired to the UI: a player's pointer pressed on the wheel image
// and dragged around its centre, through the UI system's hit testing, turns the wheel and
// steers the active vehicle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "app/GameSetup.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/UiCanvas.h"
#include "support/TempAssets.h"
#include "vehicle/CarController.h"
#include "vehicle/SteeringWheel.h"

namespace {

using Json = nlohmann::json;

// Presses and drags in screen pixels through the UI system, then follows the turn from the wheel's
// angle to the image's rotation and the car's steering input.
TEST(SteeringWheelPointer, DragThroughTheUiTurnsTheWheelAndSteersTheVehicle) {
    TempAssets assets;
    // The scene names this prefab, so it must be in the temporary assets folder before the scene
    // loads.
    std::filesystem::copy_file(std::filesystem::path(OFFROAD_SOURCE_ASSETS) / "prefabs" / "Jeep4x4.json",
                               assets.dir() / "prefabs" / "Jeep4x4.json");
    // A 200 px wheel in the middle of a 1280 × 720 screen: centre (640, 360).
    Json wheel = {{"name", "Wheel"},
                  {"components", {{{"type", "UiRect"}, {"size", {200, 200}}}, {{"type", "ImageWidget"}},
                                  {{"type", "SteeringWheel"}, {"UI_Element", "."}}}}};
    Json nodes = {{{"name", "Ground"}, {"position", {0, -0.5, 0}}, {"scale", {100, 1, 100}}, {"components", {{{"type", "BoxCollider"}}}}},
                  {{"prefab", "Jeep4x4"}, {"name", "Car"}, {"position", {0, 0.7, 0}}},
                  {{"name", "Canvas"}, {"components", {{{"type", "UiCanvas"}}}}, {"children", {wheel}}}};
    assets.scene("Wheel", Json{{"nodes", nodes}}.dump());
    std::random_device rd;
    GameOptions options;
    options.assetsDir = assets.dir();
    options.dataDir = assets.dir() / ("data" + std::to_string(rd()));
    std::string error;
    std::unique_ptr<Game> game = Game::create(options, error);
    ASSERT_TRUE(game) << error;
    // Set before the scene's first frame, since the expected centre is half of this size.
    UiCanvas::setScreenSize({1280, 720});
    Runtime& runtime = game->runtime();
    ASSERT_EQ(runtime.loadSceneNow("Wheel"), "");
    runtime.frame(0.001f);
    // Switched on after the last ASSERT, so a failed load cannot leave this static flag set for
    // other tests.
    CarController::isSteer = true;

    Scene& scene = *runtime.scene();
    SteeringWheel& steering = *scene.find("Canvas/Wheel")->getComponent<SteeringWheel>();
    CarController& car = *scene.find("Car")->getComponent<CarController>();
    EXPECT_EQ(steering.centerPoint, (Vec2{640, 360})) << "taken from the image's rectangle";

    UiSystem& ui = *game->findSystem<UiSystem>();
    // 90 px above the centre and so inside the image, which reaches 100 px each way. Screen y
    // grows upwards.
    ui.pointerDown(scene, {640, 450});  // straight above the centre
    EXPECT_TRUE(steering.wheelBeingHeld);
    // From straight up, the points lie at about 13, 41, 77 and 90 degrees clockwise, and all stay
    // within the image.
    for (Vec2 p : {Vec2{660, 448}, Vec2{700, 430}, Vec2{730, 380}, Vec2{735, 360}}) ui.pointerMove(scene, p);
    // The angle, the image and the car's input are read after a frame has run on the finished
    // drag.
    runtime.frame(0.01f);
    EXPECT_NEAR(steering.wheelAngle, 90, 1e-2f) << "a quarter turn clockwise";
    // Clockwise is a negative turn about z, so -90 degrees reads as 270.
    EXPECT_NEAR(scene.find("Canvas/Wheel")->localEulerAngles().z, 270, 1e-2f) << "the image turns with it";
    EXPECT_NEAR(car.inputs.steerValue, 90.0f / 200, 1e-4f);

    ui.pointerUp(scene, {735, 360});
    // Checked with no frame in between: the release itself ends the hold.
    EXPECT_FALSE(steering.wheelBeingHeld);
    CarController::isSteer = false;
}

}  // namespace
