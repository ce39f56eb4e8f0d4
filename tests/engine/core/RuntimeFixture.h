#pragma once
// The real runtime on a throwaway assets folder and an in-memory store.

#include <gtest/gtest.h>

#include <memory>

#include "RecorderComponent.h"
#include "engine/core/Runtime.h"
#include "platform/Reflect.h"
#include "support/MemoryStore.h"
#include "support/TempAssets.h"

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponent<Recorder>();
        Recorder::log().clear();
    }

    /// Loads `json` as the scene "Test"; fails the test on a load error.
    Scene& load(const std::string& json) {
        assets.scene("Test", json);
        return loadNamed("Test");
    }
    Scene& loadNamed(const std::string& name) {
        library = std::make_unique<AssetLibrary>(assets.dir());
        EXPECT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, store);
        std::string error = runtime->loadSceneNow(name);
        EXPECT_EQ(error, "");
        return *runtime->scene();
    }
    /// The one-line error of loading `json`.
    std::string loadError(const std::string& json) {
        assets.scene("Bad" + std::to_string(++badCount), json);
        library = std::make_unique<AssetLibrary>(assets.dir());
        EXPECT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, store);
        return runtime->loadSceneNow("Bad" + std::to_string(badCount));
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) runtime->frame(dt);
    }
    std::vector<std::string>& log() { return Recorder::log(); }

    TempAssets assets;
    MemoryStore store;
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;
    int badCount = 0;
};
