// A game's lifetime as the runner and the tests see it: what it installs goes with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/GameSetup.h"
#include "app/ScriptUi.h"

namespace {
std::unique_ptr<Game> startGame(const std::filesystem::path& data) {
    GameOptions options;
    options.dataDir = data;
    std::string error;
    auto game = Game::create(options, error);
    EXPECT_TRUE(game) << error;
    if (game) {
        EXPECT_EQ(game->runtime().loadSceneNow("MainMenu"), "");
    }
    return game;
}
}  // namespace

// The UI driver used to outlive its game, pointing into the freed UI system.
TEST(GameLifetime, AnEndedGameTakesItsUiDriverWithItAndTheNextGameGetsItsOwn) {
    std::random_device rd;
    auto data = std::filesystem::temp_directory_path() / ("offroad-lifetime-" + std::to_string(rd()));
    auto first = startGame(data);
    ASSERT_TRUE(first);
    ASSERT_NE(scriptUi(), nullptr);
    first.reset();
    EXPECT_EQ(scriptUi(), nullptr);

    auto second = startGame(data);
    ASSERT_TRUE(second);
    ASSERT_NE(scriptUi(), nullptr);
    EXPECT_EQ(scriptUi()->click(*second->runtime().scene(), "/Canvas/Menu Buttons/Quit"), "");
    second.reset();
    std::filesystem::remove_all(data);
}
