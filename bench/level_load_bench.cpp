// How long a level takes to load headless, as the runner and the game load it: the scene file
// and its templates read and built, the terrain's maps decoded, the physics world filled. Each
// level is loaded cold (a new game: every template read and parsed) and warm (templates
// cached), several times; the medians are printed beside the share the JSON reading alone takes.
// With --window, the desktop game's side too, in a real window under Xvfb (software OpenGL): the
// first frame after the load builds the terrain's meshes and scatters its scenery; its cost over
// a later frame is what the 3D view adds to the load. The goal is under 100 ms for both together.
//   level_load_bench [--rounds N] [--level NAME] [--window]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/Log.h"
#ifdef OFFROAD_LEVEL_LOAD_WINDOW
#include <cstdlib>

#include "XvfbDisplay.h"
#include "desktop/DesktopGame.h"
#include "desktop/DesktopSystem.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ui/UiSystem.h"
#endif

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// The scene file and every template it reaches, as the asset library reads them.
void reachedFiles(const std::filesystem::path& assets, const nlohmann::json& node, std::set<std::string>& prefabs) {
    if (node.is_object()) {
        if (auto p = node.find("prefab"); p != node.end() && p->is_string() && prefabs.insert(p->get<std::string>()).second) {
            std::ifstream in(assets / "prefabs" / (p->get<std::string>() + ".json"));
            reachedFiles(assets, nlohmann::json::parse(in, nullptr, false), prefabs);
        }
        for (auto& [key, value] : node.items()) reachedFiles(assets, value, prefabs);
    } else if (node.is_array()) {
        for (auto& value : node) reachedFiles(assets, value, prefabs);
    }
}

/// ms to read and parse the level's files with the JSON library, nothing built.
double parseMs(const std::filesystem::path& assets, const std::string& sceneFile, size_t& bytes) {
    std::set<std::string> prefabs;
    reachedFiles(assets, nlohmann::json::parse(std::ifstream(assets / "scenes" / sceneFile), nullptr, false), prefabs);
    std::vector<std::filesystem::path> files{assets / "scenes" / sceneFile};
    for (const std::string& p : prefabs) files.push_back(assets / "prefabs" / (p + ".json"));
    bytes = 0;
    Clock::time_point t = Clock::now();
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes += text.size();
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) std::fprintf(stderr, "level_load_bench: %s does not parse\n", f.c_str());
    }
    return msSince(t);
}
#ifdef OFFROAD_LEVEL_LOAD_WINDOW
/// The 3D view's part of a load: each level loaded in a desktop game, then its first frame
/// against the median of the next few.
int windowLoads(const GameOptions& base, const std::string& only, int rounds) {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("ALSOFT_DRIVERS", "null", 1);
    XvfbDisplay display("1280x720x24");
    if (!display.ok()) {
        std::fprintf(stderr, "level_load_bench: Xvfb did not start\n");
        return 1;
    }
    GameOptions options = base;
    std::string error;
    std::unique_ptr<Game> game = Game::create(options, error);
    if (!game) return std::fprintf(stderr, "level_load_bench: %s\n", error.c_str()), 1;
    logging::setMinLevel(LogLevel::Error);
    std::filesystem::path settings = options.dataDir / "settings.json";
    std::filesystem::create_directories(options.dataDir);
    std::ofstream(settings) << R"({"resolution": [1280, 720], "vsync": false})";
    DesktopSystem& hooks = game->addSystem<DesktopSystem>();
    DesktopOptions desktopOptions;
    desktopOptions.settingsFile = settings;
    DesktopGame desktop(DesktopParts{game->runtime(), hooks, game->findSystem<UiSystem>(),
                                     dynamic_cast<LocalAdService*>(game->runtime().services().ads)},
                        desktopOptions);
    if (std::string e = desktop.start(); !e.empty()) return std::fprintf(stderr, "level_load_bench: %s\n", e.c_str()), 1;
    std::printf("\n%-8s %9s %14s %14s %12s\n", "level", "load ms", "1st frame ms", "(first time)", "later ms");
    for (int level = 1; level <= 10; ++level) {
        const std::string name = "Level" + std::to_string(level);
        if (!only.empty() && only != name) continue;
        std::vector<double> load, first, later;
        for (int r = 0; r < rounds; ++r) {
            Clock::time_point t = Clock::now();
            if (std::string e = game->runtime().loadSceneNow(name); !e.empty()) std::fprintf(stderr, "%s\n", e.c_str());
            load.push_back(msSince(t));
            t = Clock::now();
            desktop.frame();
            first.push_back(msSince(t));
            std::vector<double> next;
            for (int f = 0; f < 5; ++f) {
                t = Clock::now();
                desktop.frame();
                next.push_back(msSince(t));
            }
            later.push_back(median(next));
        }
        std::printf("%-8s %9.1f %14.1f %14.1f %12.1f\n", name.c_str(), median(load), median(first), first.front(), median(later));
    }
    return 0;
}
#endif
}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string only;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window")) window = true;
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--level") && i + 1 < argc) only = argv[++i];
    }
    logging::setMinLevel(LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "offroad-level-load-bench";
    std::filesystem::remove_all(data);
    GameOptions options;
    options.dataDir = data;
    std::string error;
    std::unique_ptr<Game> probe = Game::create(options, error);
    if (!probe) {
        std::fprintf(stderr, "level_load_bench: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path assets = probe->assets().root();
    std::printf("%-8s %9s %9s %9s %8s\n", "level", "cold ms", "warm ms", "JSON ms", "KB read");
    for (int level = 1; level <= 10; ++level) {
        const std::string name = "Level" + std::to_string(level);
        if (!only.empty() && only != name) continue;
        std::vector<double> cold, warm, parse;
        size_t bytes = 0;
        for (int r = 0; r < rounds; ++r) {
            probe.reset();
            std::unique_ptr<Game> game = Game::create(options, error);
            logging::setMinLevel(LogLevel::Error);  // the roster's notes, not the figures
            Clock::time_point t = Clock::now();
            std::string e = game->runtime().loadSceneNow(name);
            cold.push_back(msSince(t));
            t = Clock::now();
            e += game->runtime().loadSceneNow(name);
            warm.push_back(msSince(t));
            if (!e.empty()) std::fprintf(stderr, "level_load_bench: %s: %s\n", name.c_str(), e.c_str());
            parse.push_back(parseMs(assets, game->assets().scenePath(name).filename().string(), bytes));
        }
        std::printf("%-8s %9.1f %9.1f %9.1f %8zu\n", name.c_str(), median(cold), median(warm), median(parse), bytes / 1024);
    }
    int status = 0;
#ifdef OFFROAD_LEVEL_LOAD_WINDOW
    if (window) status = windowLoads(options, only, rounds);
#else
    if (window) std::fprintf(stderr, "level_load_bench: built without the desktop game; no --window\n"), status = 1;
#endif
    std::filesystem::remove_all(data);
    return status;
}
