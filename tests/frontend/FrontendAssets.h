#pragma once
// An assets folder with the shipped front-end scenes, the templates they use and the shipped
// scene index, in which every other scene (levels, driving scenes) is empty, so front-end tests
// do not depend on the levels' content.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

inline const std::set<std::string>& frontEndScenes() {
    static const std::set<std::string> names{"MainMenu", "Evnironment Selection", "Environment Selection",
                                             "BusSelection", "LevelSelection", "LevelSelectionScroll",
                                             "BusSelectionNew", "TestBusSelection"};
    return names;
}

inline void writeFrontEndAssets(const std::filesystem::path& to) {
    std::filesystem::path from = std::filesystem::path(OFFROAD_ASSETS_DIR) / "scenes";
    std::filesystem::create_directories(to / "scenes");
    std::filesystem::create_directories(to / "prefabs");
    for (const char* prefab : {"VehicleStats.json", "ParTimes.json"})
        std::filesystem::copy_file(from.parent_path() / "prefabs" / prefab, to / "prefabs" / prefab);
    std::filesystem::copy_file(from / "index.json", to / "scenes" / "index.json");
    nlohmann::json index = nlohmann::json::parse(std::ifstream(from / "index.json"));
    for (auto& entry : index["scenes"]) {
        std::string file = entry["file"];
        if (frontEndScenes().count(entry["name"].get<std::string>())) std::filesystem::copy_file(from / file, to / "scenes" / file);
        else std::ofstream(to / "scenes" / file) << R"({"nodes": []})";
    }
}
