#pragma once
// A whole game (SQLite store in a throwaway folder, real physics) on a test's own scenes with
// the real vehicle prefabs, stepped physics step by physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "app/GameSetup.h"
#include "platform/PhysicsBody.h"
#include "platform/Scene.h"
#include "support/TempAssets.h"
#include "vehicle/CarController.h"

class DriveTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    DriveTest() {
        std::random_device rd;
        dataDir_ = std::filesystem::temp_directory_path() / ("offroad-drive-" + std::to_string(rd()) + std::to_string(rd()));
        for (const char* prefab : {"Jeep4x4", "SixWheeler"})
            std::filesystem::copy_file(std::filesystem::path(OFFROAD_SOURCE_ASSETS) / "prefabs" / (std::string(prefab) + ".json"),
                                       assets_.dir() / "prefabs" / (std::string(prefab) + ".json"));
    }
    ~DriveTest() override {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// Flat ground of asphalt-like grip, its top at y = 0, long enough for two minutes flat out.
    static Json flatGround() {
        return {{"name", "Ground"}, {"tag", "Ground"}, {"position", {0, -0.5, 0}}, {"scale", {400, 1, 5000}},
                {"components", {{{"type", "BoxCollider"}, {"friction", 0.8}}}}};
    }
    /// A ramp rising toward +z by `degrees`, its top surface through the origin.
    static Json slope(float degrees) {
        Vec3 centre = Quat::euler({-degrees, 0, 0}) * Vec3{0, -0.5f, 0};
        return {{"name", "Ground"}, {"tag", "Ground"}, {"position", {centre.x, centre.y, centre.z}},
                {"rotation", {-degrees, 0, 0}}, {"scale", {60, 1, 400}},
                {"components", {{{"type", "BoxCollider"}, {"friction", 0.8}}}}};
    }
    /// A vehicle from its prefab, named "Car", standing `height` m above the ground's surface
    /// at the origin of a surface tilted by `pitch` degrees (nose uphill).
    static Json vehicle(const char* prefab, float height, float pitch = 0) {
        Vec3 p = Quat::euler({-pitch, 0, 0}) * Vec3{0, height, 0};
        return {{"prefab", prefab}, {"name", "Car"}, {"position", {p.x, p.y, p.z}}, {"rotation", {-pitch, 0, 0}}};
    }
    static constexpr float kJeepHeight = 0.7f;   ///< m, root above ground, a little above rest
    static constexpr float kTruckHeight = 0.8f;

    /// Loads a scene of `nodes` and runs its first frame.
    Scene& start(const Json& nodes, bool phoneBuild = false) {
        std::string name = "Drive" + std::to_string(++scenes_);
        assets_.scene(name, Json{{"nodes", nodes}}.dump());
        game_.reset();
        GameOptions options;
        options.assetsDir = assets_.dir();
        options.dataDir = dataDir_;
        options.phoneBuild = phoneBuild;
        std::string error;
        game_ = Game::create(options, error);
        EXPECT_TRUE(game_) << error;
        EXPECT_EQ(game_->runtime().loadSceneNow(name), "");
        runtime().frame(0.001f);
        return *runtime().scene();
    }
    Runtime& runtime() { return game_->runtime(); }
    InputState& input() { return runtime().input(); }
    SceneNode& node(const std::string& path) { return *runtime().scene()->find(path); }
    CarController& car() { return *node("Car").getComponent<CarController>(); }
    PhysicsBody& body(const std::string& path = "Car") { return *node(path).getComponent<PhysicsBody>(); }

    /// Runs frames until exactly `n` physics steps have run, calling `each` after every step.
    template <class Fn> void steps(int n, Fn&& each) {
        for (int done = 0; done < n;) {
            runtime().frame(0.01f);
            if (runtime().lastFrameSteps() > 0) {
                ++done;
                each();
            }
        }
    }
    void steps(int n) { steps(n, [] {}); }
    static int stepsFor(double seconds) { return static_cast<int>(seconds / 0.02 + 0.5); }

private:
    TempAssets assets_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Game> game_;
    int scenes_ = 0;
};
