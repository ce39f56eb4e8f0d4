#pragma once
// A small vehicle on the real runtime with the physics stand-in: the test sets body velocity
// and wheel state and checks what the drive train makes of them.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "PhysicsStandIn.h"
#include "engine/core/Runtime.h"
#include "engine/physics/WheelSimAccess.h"
#include "platform/PhysicsBody.h"
#include "platform/WheelSim.h"
#include "support/MemoryStore.h"
#include "support/TempAssets.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleComponents.h"

class VehicleLogicTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        registerVehicleComponents();
        registerPhysicsStandIns();
    }
    void TearDown() override {
        CarController::isButtons = CarController::isSteer = CarController::isTilt = false;
    }

    /// Wheel radius of the test vehicle, m.
    static constexpr float kRadius = 0.5f;

    /// A vehicle "Car" with `axles` axles (all driven, the first steers), the drive-mode
    /// buttons "/Forward" and "/Reverse"; `car` fields are merged over the defaults and
    /// `extraNodes` are added at the top level.
    Json vehicleScene(int axles = 2, const Json& car = Json::object(), const Json& extraNodes = Json::array()) {
        Json axleList = Json::array(), children = Json::array();
        for (int i = 0; i < axles; ++i) {
            std::string a = std::to_string(i);
            axleList.push_back({{"leftWheel", {{"collider", "W" + a + "L"}, {"visual", "V" + a + "L"}}},
                                {"rightWheel", {{"collider", "W" + a + "R"}, {"visual", "V" + a + "R"}}},
                                {"motor", true},
                                {"steering", i == 0},
                                {"steerCoeff", i == 0 ? 1.0 : 0.0}});
            for (const char* side : {"L", "R"}) {
                children.push_back({{"name", "W" + a + side}, {"components", {{{"type", "WheelSim"}, {"radius", kRadius}}}}});
                children.push_back({{"name", "V" + a + side}});
            }
        }
        Json controller = {{"type", "CarController"}, {"axleInfos", axleList}, {"Reverse", "/Reverse"}, {"Forward", "/Forward"}};
        controller.merge_patch(car);
        Json nodes = {{{"name", "Car"},
                       {"components", {{{"type", "PhysicsBody"}, {"mass", 1500}}, controller}},
                       {"children", children}},
                      {{"name", "Forward"}},
                      {{"name", "Reverse"}}};
        for (auto& n : extraNodes) nodes.push_back(n);
        return {{"nodes", nodes}};
    }

    /// Loads `scene` and runs the first frame (no physics step yet).
    CarController& load(const Json& scene) {
        std::string name = "Test" + std::to_string(++loads_);
        assets.scene(name, scene.dump());
        runtime.reset();
        library = std::make_unique<AssetLibrary>(assets.dir());
        EXPECT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, store);
        EXPECT_EQ(runtime->loadSceneNow(name), "");
        runtime->frame(0.001f);
        CarController* c = runtime->scene()->find("Car")->getComponent<CarController>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    CarController& loadVehicle(int axles = 2, const Json& car = Json::object()) { return load(vehicleScene(axles, car)); }

    /// Runs frames until exactly `n` physics steps have run.
    void steps(int n) {
        for (int done = 0; done < n;) {
            runtime->frame(0.01f);
            done += runtime->lastFrameSteps();
        }
    }
    SceneNode& node(const std::string& path) { return *runtime->scene()->find(path); }
    WheelSim& wheel(int axle, bool right) {
        return *node("Car/W" + std::to_string(axle) + (right ? "R" : "L")).getComponent<WheelSim>();
    }
    void setAllWheels(float rpm, bool grounded = true) {
        for (int a = 0; a < axleCount(); ++a)
            for (bool right : {false, true}) WheelSimAccess::setState(wheel(a, right), rpm, grounded);
    }
    int axleCount() { return static_cast<int>(car().axleInfos.size()); }
    CarController& car() { return *node("Car").getComponent<CarController>(); }
    PhysicsBody& body() { return *node("Car").getComponent<PhysicsBody>(); }
    InputState& input() { return runtime->input(); }

    TempAssets assets;
    MemoryStore store;
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;

private:
    int loads_ = 0;
};
