// offroad: the desktop game. Builds the game as every executable does (GameSetup), then runs
// it in a window until the player quits.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameSetup.h"
#include "desktop/DesktopGame.h"
#include "desktop/DesktopSystem.h"
#include "desktop/Screenshot.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ui/UiSystem.h"
#include "platform/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: offroad [--scene NAME] [--data-dir DIR] [--touch] [--windowed]\n"
    "               [--settings FILE] [--assets DIR] [--seconds S --screenshot FILE]\n"
    "               [--debug-log] [--help] [--version]\n"
    "\n"
    "  --scene NAME       start in this scene (default: MainMenu)\n"
    "  --data-dir DIR     where the progress is kept (default: $OFFROAD_DATA_DIR, else\n"
    "                     $XDG_DATA_HOME/offroad, else ~/.local/share/offroad)\n"
    "  --touch            touch mode: on-screen controls and emulated tilt, as on a phone\n"
    "  --windowed         a window even if fullscreen was saved\n"
    "  --settings FILE    the desktop settings file (default:\n"
    "                     $XDG_CONFIG_HOME/offroad/settings.json, else ~/.config/offroad/...)\n"
    "  --assets DIR       another assets folder\n"
    "  --seconds S        quit after S seconds of real time (scripted captures)\n"
    "  --screenshot FILE  with --seconds: save the last frame as a PNG\n"
    "  --debug-log        also print the debug-level lines (contacts, internal steps)\n"
    "\n"
    "In the game: F1 controls, F2 settings, F3 frame time, F11 fullscreen, F12 screenshot.";

struct Options {
    GameOptions game;
    std::string scene;
    DesktopOptions desktop;
    bool settingsGiven = false;
    double seconds = 0;
    std::string screenshot;
};

int usage(const std::string& problem) {
    std::fprintf(stderr, "offroad: %s\n%s\n", logging::escapeControl(problem).c_str(), kUsage);
    return 2;
}

/// -1 when the options are fine, else the exit code.
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        bool missing = false;
        if (takeGameOption(argc, argv, i, o.game, missing)) {
            if (missing) return usage(a + " needs a folder");
        } else if (a == "--help" || a == "-h") {
            std::printf("%s\n", kUsage);
            return 0;
        } else if (a == "--version") {
            std::printf("offroad %s\n", OFFROAD_VERSION);
            return 0;
        } else if (a == "--scene") {
            if (!value(v)) return usage("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--settings") {
            if (!value(v)) return usage("--settings needs a file");
            o.desktop.settingsFile = v;
            o.settingsGiven = true;
        } else if (a == "--windowed") {
            o.desktop.windowed = true;
        } else if (a == "--seconds") {
            char* end = nullptr;
            if (!value(v)) return usage("--seconds needs a number");
            o.seconds = std::strtod(v, &end);
            if (*end || end == v || !(o.seconds > 0 && o.seconds <= 86400)) return usage("--seconds needs a number above 0, at most 86400");
        } else if (a == "--screenshot") {
            if (!value(v)) return usage("--screenshot needs a file");
            o.screenshot = v;
        } else {
            return usage("unknown option \"" + a + "\"");
        }
    }
    o.desktop.touch = o.game.phoneBuild;
    if (!o.screenshot.empty() && o.seconds <= 0) return usage("--screenshot needs --seconds");
    return -1;
}

}  // namespace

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
        const std::string* first = game->assets().sceneName(0);
        o.scene = game->assets().sceneIndex("MainMenu") >= 0 || !first ? "MainMenu" : *first;
    }
    o.desktop.screenshotDir = game->dataDir() / "screenshots";

    DesktopSystem& hooks = game->addSystem<DesktopSystem>();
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

    auto start = std::chrono::steady_clock::now();
    Screenshot shot;
    bool timeUp = false;
    while (!timeUp) {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
