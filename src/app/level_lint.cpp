// offroad-lint: loads every scene of the index headless and checks what the loader cannot: the
// scene rules of LintRules.cpp on each scene, then the flow between the scenes (LintFlow.h).
// One line per problem, "scene: node: field: what is wrong"; exit 1 if any.
//
//   offroad-lint [--assets DIR] [--rules]

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/GameSetup.h"
#include "app/LintFlow.h"
#include "app/LintRules.h"
#include "engine/core/LogSink.h"
#include "platform/Scene.h"
#include "play/TouchControls.h"

namespace {
// Scenes for trying one prop on its own, which no menu leads to.
const std::vector<std::string> kTestBeds = {"ParkingTest"};
/// The rules marked for it, on a phone build, over the scenes with on-screen controls, shown as
/// they are while a level runs; the lines name the scene "NAME (touch)".
int checkTouchLayout(GameOptions options, const std::vector<std::string>& scenes) {
    options.phoneBuild = true;
    options.dataDir = std::filesystem::temp_directory_path() / ("offroad-lint-touch-" + std::to_string(::getpid()));
    std::string error;
    std::unique_ptr<Game> game = Game::create(options, error);
    if (!game) {
        std::fprintf(stderr, "offroad-lint: %s\n", error.c_str());
        return 1;
    }
    int problems = 0;
    for (const std::string& name : scenes) {
        if (!game->runtime().loadSceneNow(name).empty()) continue;
        LintProblems p{name + " (touch)"};
        LintScene s{{}, &scenes, {}};
        collectNodes(game->runtime().scene()->root(), s.nodes);
        bool touch = false;  // only screens with on-screen controls look different on a phone
        for (SceneNode* n : s.nodes)
            if (n->getComponent<TouchControls>()) {
                n->setActive(true);
                touch = true;
            }
        if (!touch) continue;
        for (const LintRule& rule : lintRules())
            if (rule.touchToo) rule.check(s, p);
        problems += p.count;
    }
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            options.assetsDir = argv[++i];
        } else if (arg == "--rules") {
            for (const LintRule& rule : lintRules()) std::printf("%s\n", rule.name);
            std::printf("flow: every scene reachable from MainMenu and leading back to it\n");
            return 0;
        } else {
            std::fprintf(stderr, "usage: offroad-lint [--assets DIR] [--rules]\n");
            return 2;
        }
    }
    std::error_code ec;
    const auto dataDir = std::filesystem::temp_directory_path() / ("offroad-lint-" + std::to_string(::getpid()));
    options.dataDir = dataDir;
    std::string error;
    std::unique_ptr<Game> game = Game::create(options, error);
    if (!game) {
        std::fprintf(stderr, "offroad-lint: %s\n", error.c_str());
        return 1;
    }
    // The scenes' own lines while their buttons are played; what matters is reported by the rules.
    logging::setSink([](LogLevel, std::string_view) {});
    std::vector<std::string> scenes;
    for (size_t i = 0; i < game->assets().sceneCount(); ++i) scenes.push_back(*game->assets().sceneName(int(i)));

    int problems = 0;
    std::vector<std::string> loadable;
    for (const std::string& name : scenes) {
        LintProblems p{name};
        if (std::string failed = game->runtime().loadSceneNow(name); !failed.empty()) {
            p.report(nullptr, "load", failed);
        } else if (Scene* scene = game->runtime().scene()) {
            loadable.push_back(name);
            LintScene s{{}, &scenes, options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir};
            collectNodes(scene->root(), s.nodes);
            for (const LintRule& rule : lintRules()) rule.check(s, p);
        }
        problems += p.count;
    }
    problems += checkFlow(game->runtime(), loadable, kTestBeds);
    game.reset();
    std::filesystem::remove_all(dataDir, ec);
    problems += checkTouchLayout(options, loadable);
    std::printf("offroad-lint: %zu scenes, %d problem%s\n", scenes.size(), problems, problems == 1 ? "" : "s");
    return problems ? 1 : 0;
}
