/*
 * Makes a test its own copy of the real assets, fills gaps in the scene index with empty scenes,
 * and records the folder for the fixture's destructor to delete.
 */
#include "GameFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

std::filesystem::path GameTest::copyAssets(const std::vector<std::pair<std::string, std::string>>& extraScenes) {
    namespace fs = std::filesystem;
    fs::path dir = dataDir_.string() + "-assets";
    // The path is the same for each call in a test, so an earlier copy has to go first.
    fs::remove_all(dir);
    fs::copy(defaultAssetsDir(), dir, fs::copy_options::recursive);
    nlohmann::json index;
    std::ifstream(dir / "scenes" / "index.json") >> index;
    for (auto& entry : index["scenes"]) {
        fs::path file = dir / "scenes" / entry["file"].get<std::string>();
        if (!fs::exists(file)) std::ofstream(file) << R"({"nodes": []})";
    }
    for (auto& [name, json] : extraScenes) {
        // The index grows with each addition, so the names differ: with 12 scenes listed, extra_12
        // and then extra_13.
        std::string file = "extra_" + std::to_string(index["scenes"].size()) + ".json";
        std::ofstream(dir / "scenes" / file) << json;
        index["scenes"].push_back({{"name", name}, {"file", file}});
    }
    std::ofstream(dir / "scenes" / "index.json") << index.dump(1);
    copies_.push_back(dir);
    return dir;
}
