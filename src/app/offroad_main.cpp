// offroad: the desktop game. Builds the game as every executable does (GameSetup), then runs
// it in a window until the player quits.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "desktop/DesktopGame.h"
#include "desktop/DesktopSystem.h"
#include "desktop/Screenshot.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ui/UiSystem.h"
#include "platform/Log.h"

namespace {

// Ends in its own newline, which usage() relies on to put its hint about --help on a fresh line;
// --help adds one more and so gets a blank line.
constexpr const char* kSynopsis = "usage: offroad [OPTION]...\n";
constexpr const char* kKeys = "In the game: F1 controls, F2 settings, F3 frame time, F11 fullscreen, F12 screenshot.\n";

// Filled by the command table, then completed by main: an empty scene, and settingsGiven still
// false, mean that the default is chosen later. Zero seconds means no time limit.
struct Options {
    GameOptions game;
    std::string scene;
    DesktopOptions desktop;
    bool settingsGiven = false, version = false;
    double seconds = 0;
    std::string screenshot;
};

// Each handler stores its value and returns an empty string, or says what is wrong with the value.
// A row with nullptr for the value name is a plain flag, whose handler ignores its second
// argument. The options shared with the other executables are appended at the end.
CommandTable<Options> makeTable() {
    CommandTable<Options> rows = {
        {"--scene", "NAME", "start in this scene (default: MainMenu)",
         [](Options& o, const char* v) -> std::string {
             o.scene = v;
             return *v ? "" : "needs a scene name";
         }},
        {"--windowed", nullptr, "a window even if fullscreen was saved",
         [](Options& o, const char*) -> std::string {
             o.desktop.windowed = true;
             return "";
         }},
        {"--settings", "FILE",
         "the desktop settings file (default:\n$XDG_CONFIG_HOME/offroad/settings.json, else ~/.config/offroad/...)",
         [](Options& o, const char* v) -> std::string {
             o.desktop.settingsFile = v;
             o.settingsGiven = true;
             return *v ? "" : "needs a file";
         }},
        {"--seconds", "S", "quit after S seconds of real time (scripted captures)",
         [](Options& o, const char* v) -> std::string {
             char* end = nullptr;
             o.seconds = std::strtod(v, &end);
             // Trailing text ("90s" stops at the s) and an empty value are both refused. The range
             // is written as a negated condition so that NaN, which fails both comparisons, is
             // refused too.
             return *end || end == v || !(o.seconds > 0 && o.seconds <= 86400) ? "needs a number above 0, at most 86400" : "";
         }},
        {"--screenshot", "FILE", "with --seconds: save the last frame as a PNG",
         [](Options& o, const char* v) -> std::string {
             o.screenshot = v;
             return *v ? "" : "needs a file";
         }},
        {"--version", nullptr, "prints the game's version",
         [](Options& o, const char*) -> std::string {
             o.version = true;
             return "";
         }},
    };
    addGameOptions(rows);
    return rows;
}

const CommandTable<Options>& options() {
    static const CommandTable<Options> table = makeTable();
    return table;
}

int usage(const std::string& problem) {
    std::fprintf(stderr, "offroad: %s\n%s(--help lists every option)\n", logging::escapeControl(problem).c_str(), kSynopsis);
    return 2;
}

/// -1 when the options are fine, else the exit code.
int parseOptions(int argc, char** argv, Options& o) {
    bool help = false;
    if (std::string problem = parseCommandLine(argc, argv, options(), o, help); !problem.empty()) return usage(problem);
    if (help) {
        std::printf("%s\n%s\n%s", kSynopsis, optionList(options()).c_str(), kKeys);
        return 0;
    }
    if (o.version) {
        std::printf("offroad %s\n", OFFROAD_VERSION);
        return 0;
    }
    // Derived after the whole line is parsed, so it does not matter where the phone option stood.
    o.desktop.touch = o.game.phoneBuild;
    // A rule between two options, so it can only be checked once both had their chance, in either
    // order. Help and version have already returned by then.
    if (!o.screenshot.empty() && o.seconds <= 0) return usage("--screenshot needs --seconds");
    return -1;
}

}  // namespace

// Settles the options, creates the game, opens the desktop around it, loads the first scene and
// then runs frames until the player quits or the time is up. A failed step prints its reason and
// exits with 1; usage errors exit with 2.
int main(int argc, char** argv) {
    Options o;
    if (int code = parseOptions(argc, argv, o); code >= 0) return code;
    if (!o.settingsGiven) o.desktop.settingsFile = defaultSettingsPath();

    std::string error;
    auto game = Game::create(o.game, error);
    if (!game) {
        std::fprintf(stderr, "offroad: %s\n", logging::escapeControl(error).c_str());
        return 1;
    }
    Runtime& rt = game->runtime();
    if (o.scene.empty()) {
        // The pointer is null when the index holds no scene. MainMenu is then kept as the name, so
        // the load below has something to fail on.
        const std::string* first = game->assets().sceneName(0);
        o.scene = game->assets().sceneIndex("MainMenu") >= 0 || !first ? "MainMenu" : *first;
    }
    o.desktop.screenshotDir = game->dataDir() / "screenshots";

    DesktopSystem& hooks = game->addSystem<DesktopSystem>();
    // The cast gives nullptr when the ad service is of another kind.
    DesktopParts parts{rt, hooks, game->findSystem<UiSystem>(), dynamic_cast<LocalAdService*>(rt.services().ads)};
    DesktopGame desktop(parts, o.desktop);
    if (std::string e = desktop.start(); !e.empty()) {
        std::fprintf(stderr, "offroad: %s\n", logging::escapeControl(e).c_str());
        return 1;
    }
    desktop.showLoading();
    storeLevelOfScene(game->store(), o.scene);
    if (std::string e = rt.loadSceneNow(o.scene); !e.empty()) {
        std::fprintf(stderr, "offroad: %s\n", logging::escapeControl(e).c_str());
        return 1;
    }

    // Started after the load, so loading does not eat into --seconds.
    auto start = std::chrono::steady_clock::now();
    Screenshot shot;
    bool timeUp = false;
    while (!timeUp) {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Decided before the frame, so the frame that finds the time up is still drawn and is the
        // one captured. With --seconds 2 and frames starting at 1.99 and 2.01, the second one
        // fills the shot and ends the loop.
        timeUp = o.seconds > 0 && elapsed >= o.seconds;
        if (!desktop.frame(timeUp && !o.screenshot.empty() ? &shot : nullptr)) break;
    }
    if (timeUp && !o.screenshot.empty()) {
        if (std::string e = savePng(o.screenshot, shot); !e.empty()) {
            std::fprintf(stderr, "offroad: %s\n", logging::escapeControl(e).c_str());
            return 1;
        }
    }
    return 0;
}
