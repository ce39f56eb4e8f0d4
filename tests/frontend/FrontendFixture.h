#pragma once
// The front end as a player meets it: the real front-end scene files (the level and driving
// scenes replaced by empty ones), the SQLite store in a throwaway folder, the UI system and
// the local advert service, wired as the game wires them. A restart keeps the data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalAdService.h"
#include "engine/core/Runtime.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/StoreTestSupport.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"

class FrontendTest : public ::testing::Test {
protected:
    /// The scenes this test suite exercises as they ship; every other scene is empty here.
    static inline const std::set<std::string> kFrontEnd{
        "MainMenu", "Evnironment Selection", "Environment Selection", "BusSelection", "LevelSelection",
        "LevelSelectionScroll", "BusSelectionNew", "TestBusSelection"};

    void SetUp() override {
        std::filesystem::path from = std::filesystem::path(OFFROAD_ASSETS_DIR) / "scenes";
        std::filesystem::create_directories(assets / "scenes");
        std::filesystem::copy_file(from / "index.json", assets / "scenes" / "index.json");
        nlohmann::json index = nlohmann::json::parse(std::ifstream(from / "index.json"));
        for (auto& entry : index["scenes"]) {
            std::string file = entry["file"];
            if (kFrontEnd.count(entry["name"].get<std::string>())) std::filesystem::copy_file(from / file, assets / "scenes" / file);
            else std::ofstream(assets / "scenes" / file) << R"({"nodes": []})";
        }
        LocalAdSettings settings;
        settings.loadSeconds = 0.5f;
        ads.setSettings(settings);
    }
    void TearDown() override { quitGame(); }

    /// Opens the store (once per launch) so a test can set earlier progress before `launch`.
    SettingsStore& progress() {
        if (!store) {
            store = std::make_unique<SqliteSettingsStore>();
            EXPECT_TRUE(store->open(data.path()).ok);
        }
        return *store;
    }
    void launch(const std::string& scene) {
        progress();
        library = std::make_unique<AssetLibrary>(assets.path());
        ASSERT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, *store);
        runtime->addSystem(ui);
        runtime->addSystem(ads);
        runtime->services().ads = &ads;
        runtime->urlOpener = [this](std::string_view url) { opened.emplace_back(url); };
        ASSERT_EQ(runtime->loadSceneNow(scene), "");
    }
    /// Ends the game as the player closing it would: the scene goes, the store flushes.
    void quitGame() {
        runtime.reset();
        store.reset();
    }
    void restart(const std::string& scene) {
        quitGame();
        launch(scene);
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    Scene& scene() { return *runtime->scene(); }
    const std::string& sceneName() { return runtime->currentSceneName(); }

    /// Clicks through hit testing; the empty string, or what stood in the way.
    std::string click(const std::string& path) { return ui.clickNode(scene(), path); }
    std::string text(const std::string& path) {
        const std::string* t = UiSystem::textAt(scene(), path);
        return t ? *t : "<no text at " + path + ">";
    }
    bool shown(const std::string& path) {
        SceneNode* n = UiSystem::nodeAt(scene(), path);
        return n && n->activeInHierarchy();
    }
    int stored(std::string_view key, int def = 0) { return progress().getInt(key, def); }

    TempDir data, assets;
    UiSystem ui;
    LocalAdService ads;
    std::vector<std::string> opened;  ///< addresses the game asked to open
    std::unique_ptr<SqliteSettingsStore> store;
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;
};
