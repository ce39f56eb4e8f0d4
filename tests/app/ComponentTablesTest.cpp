// Scene files create components from the registry, which each library's table fills. A class
// left out of its table is "unknown" to every scene file that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/GameSetup.h"
#include "platform/TypeInfo.h"

TEST(ComponentTables, EveryComponentClassTheGameDefinesIsRegisteredOnceAGameExists) {
    std::random_device rd;
    GameOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / ("offroad-tables-" + std::to_string(rd()));
    std::string error;
    auto game = Game::create(options, error);
    ASSERT_TRUE(game) << error;

    const std::string reflected = "OFFROAD_REFLECT(";
    int classes = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(OFFROAD_SOURCE_DIR "/src")) {
        const std::filesystem::path& file = entry.path();
        // The desktop's screens are built in code and never named by a scene file.
        if (file.extension() != ".cpp" || file.parent_path().filename() == "desktop") continue;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // A line "OFFROAD_REFLECT(Name)" (no std::regex: GCC 12 warns inside it under the sanitizers).
            if (line.rfind(reflected, 0) != 0 || line.back() != ')') continue;
            const std::string name = line.substr(reflected.size(), line.size() - reflected.size() - 1);
            ++classes;
            EXPECT_NE(ComponentRegistry::instance().find(name), nullptr)
                << name << " (" << file.filename().string() << ") is in no table of components";
        }
    }
    EXPECT_GT(classes, 0) << "no component classes found under " OFFROAD_SOURCE_DIR "/src";
    game.reset();
    std::filesystem::remove_all(options.dataDir);
}
