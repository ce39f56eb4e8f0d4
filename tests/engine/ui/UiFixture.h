#pragma once
// The real runtime with the UI system on a throwaway assets folder, and a component that
// records the calls UI events make.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"
#include "support/MemoryStore.h"
#include "support/TempAssets.h"

class CallLog : public Component {
    OFFROAD_COMPONENT(CallLog)
public:
    static std::vector<std::string>& calls();
    std::string label;
    bool watchEscape = false;     ///< records "esc" when game code would see an Esc press
    Handle<SceneNode> escapeShows;  ///< shown when game code sees an Esc press (a menu's exit dialog)
    void onFrame() override;
    void Hit() { calls().push_back(label); }
    void HitLevel(int level) { calls().push_back(label + ":" + std::to_string(level)); }
    void HitScale(float scale) { calls().push_back(label + ":" + std::to_string(scale)); }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponent<CallLog>();
        CallLog::calls().clear();
    }

    Scene& load(const std::string& json) {
        assets.scene("Test" + std::to_string(++count), json);
        library = std::make_unique<AssetLibrary>(assets.dir());
        EXPECT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, store);
        runtime->addSystem(ui);
        EXPECT_EQ(runtime->loadSceneNow("Test" + std::to_string(count)), "");
        return *runtime->scene();
    }
    // Returns the loader's message instead of expecting success, and adds no UI system.
    std::string loadError(const std::string& json) {
        assets.scene("Bad" + std::to_string(++count), json);
        library = std::make_unique<AssetLibrary>(assets.dir());
        EXPECT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, store);
        return runtime->loadSceneNow("Bad" + std::to_string(count));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
    }
    Scene& scene() { return *runtime->scene(); }
    std::vector<std::string>& calls() { return CallLog::calls(); }

    TempAssets assets;
    MemoryStore store;
    UiSystem ui;  // outlives the runtime, which calls it while it shuts down
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;
    int count = 0;
};
