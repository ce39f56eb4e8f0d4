#pragma once
// The real runtime with the physics world on a throwaway assets folder and an in-memory store,
// stepped one fixed step per frame.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Scene.h"
#include "support/MemoryStore.h"
#include "support/TempAssets.h"

/// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        logging::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { logging::setSink(nullptr); }
    int count(std::string_view part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

class PhysicsTest : public ::testing::Test {
protected:
    /// Loads `json` as a new scene in a fresh runtime; fails the test on a load error.
    Scene& load(const std::string& json) {
        std::string name = "Test" + std::to_string(++loads);
        assets.scene(name, json);
        runtime.reset();
        library = std::make_unique<AssetLibrary>(assets.dir());
        EXPECT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, store);
        physics.attach(*runtime);
        EXPECT_EQ(runtime->loadSceneNow(name), "");
        return *runtime->scene();
    }
    /// Runs `n` frames of exactly one fixed step each (a hair over 0.02 s: float 0.02 is below).
    void steps(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(std::nextafter(GameClock::kFixedStep, 1.0f));
    }
    Scene& scene() { return *runtime->scene(); }
    SceneNode& node(const std::string& path) {
        SceneNode* n = scene().root().findChild(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    template <class T> T& get(const std::string& path) {
        T* c = node(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    PhysicsWorld physics;  // outlives the runtime, which unloads its scene on destruction
    TempAssets assets;
    MemoryStore store;
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;
    int loads = 0;
};

/// A flat static floor whose top is at y = 0.
inline std::string floorJson(float friction = 0.8f, float rolling = 0.015f) {
    return R"({"name": "Floor", "tag": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [4000, 1, 4000], "friction": )" +
           std::to_string(friction) + R"(, "rollingResistance": )" + std::to_string(rolling) + "}]}";
}
