#pragma once
// A whole game as the player gets it (SQLite store in a throwaway data folder, physics, UI,
// adverts), on the real assets or on a test's own assets folder, run frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "app/ScriptUi.h"
#include "engine/ads/LocalAdService.h"
#include "platform/PhysicsBody.h"
#include "platform/Scene.h"
#include "support/TempAssets.h"

class GameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;  ///< s, the runner's default frame

    GameTest() {
        std::random_device rd;
        dataDir_ = std::filesystem::temp_directory_path() / ("offroad-data-" + std::to_string(rd()) + std::to_string(rd()));
    }
    ~GameTest() override {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        for (auto& dir : copies_) std::filesystem::remove_all(dir, ec);
    }

    /// A copy of the game's assets in a throwaway folder, with an empty scene standing in for
    /// each listed scene whose file is not written yet (so every scene change lands somewhere).
    /// `extraScenes` are added to the index as {name, JSON}.
    std::filesystem::path copyAssets(const std::vector<std::pair<std::string, std::string>>& extraScenes = {});

    /// Starts a game on `assetsDir` (empty: the real assets), lets `prepare` write progress
    /// first, and loads `sceneName`.
    Scene& start(const std::string& sceneName, const std::filesystem::path& assetsDir = {},
                 const std::function<void(SettingsStore&)>& prepare = {}, bool phoneBuild = false) {
        game_.reset();
        GameOptions options;
        options.assetsDir = assetsDir;
        options.dataDir = dataDir_;
        options.phoneBuild = phoneBuild;
        std::string error;
        game_ = Game::create(options, error);
        EXPECT_TRUE(game_) << error;
        if (prepare) prepare(game_->store());
        EXPECT_EQ(game_->runtime().loadSceneNow(sceneName), "");
        return scene();
    }
    Scene& scene() { return *game_->runtime().scene(); }
    Runtime& runtime() { return game_->runtime(); }
    RuntimeStore& store() { return game_->store(); }
    LocalAdService& ads() { return *dynamic_cast<LocalAdService*>(runtime().services().ads); }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime().frame(dt);
    }
    /// Runs real time; game time follows the time scale.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    /// Runs frames until `done` holds or `limit` s of real time pass; true when it held.
    bool runUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            runtime().frame(kFrame);
        }
        return done();
    }

    /// Clicks the button at `path` through the UI's hit testing; fails the test if it cannot.
    void click(const std::string& path) {
        ASSERT_NE(scriptUi(), nullptr);
        EXPECT_EQ(scriptUi()->click(scene(), path), "") << path;
    }
    /// The node at `path` from the scene root (inactive ones too); a missing one ends the test.
    SceneNode& node(const std::string& path) {
        SceneNode* n = scene().root().findChild(path.front() == '/' ? path.substr(1) : path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    template <class T> T& component(const std::string& path) {
        T* c = node(path).getComponent<T>();
        if (!c) throw std::runtime_error(std::string("no ") + T::kTypeName + " on " + path);
        return *c;
    }
    bool shown(const std::string& path) { return node(path).activeInHierarchy(); }
    /// Puts a body's node at `position` (keeping its heading) and the body with it, at rest.
    void teleport(SceneNode& body, Vec3 position) {
        body.setPosition(position);
        if (auto* b = body.getComponent<PhysicsBody>()) b->syncFromNode();
    }

private:
    std::filesystem::path dataDir_;
    std::vector<std::filesystem::path> copies_;
    std::unique_ptr<Game> game_;
};
