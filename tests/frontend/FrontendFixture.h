#pragma once
// The front end as a player meets it: the shipped front-end scenes (FrontendAssets.h), the
// SQLite store in a throwaway folder, the UI system and the local advert service, wired as the
// game wires them. A restart keeps the data folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrontendAssets.h"
#include "engine/ads/LocalAdService.h"
#include "app/GameSetup.h"
#include "engine/core/Runtime.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/StoreTestSupport.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameComponents();  // the level cards hold the play side's par times
        writeFrontEndAssets(assets.path());
        LocalAdSettings settings;
        settings.loadSeconds = 0.5f;
        settings.unaskedGrace = settings.unaskedSpacing = 0;  // the screens' own advert calls, uncapped
        ads.setSettings(settings);
    }
    void TearDown() override { quitGame(); }

    /// Opens the store (once per launch) so a test can set earlier progress before `launch`.
    SettingsStore& progress() {
        if (!store) {
            store = std::make_unique<SqliteSettingsStore>();
            EXPECT_TRUE(store->open(data->path()).ok);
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
    /// A new installation: an empty data folder.
    void newInstallation() {
        quitGame();
        data = std::make_unique<TempDir>();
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

    std::unique_ptr<TempDir> data = std::make_unique<TempDir>();
    TempDir assets;
    UiSystem ui;
    LocalAdService ads;
    std::vector<std::string> opened;  ///< addresses the game asked to open
    std::unique_ptr<SqliteSettingsStore> store;
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;
};
