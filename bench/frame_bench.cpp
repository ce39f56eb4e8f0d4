// Frame time of a level in the real window at 1280×720 on Mesa's software OpenGL (llvmpipe)
// with two rasteriser threads (unless LP_NUM_THREADS says otherwise), as a laptop without a usable GPU would run it. Each iteration
// is one whole frame: events, game logic and physics, 3D view, UI and the buffer swap.
//
//   build/bench/frame_bench [--scene NAME] [--render-scale S]
//     --scene         default: Level1, else the window tests' Drive
//     --render-scale  the 3D view's share of the window (default: the game's automatic
//                     choice, half size on a software rasteriser)
//
// In a level, the objective dialog is closed with its OK button and the throttle is held, so
// the frames measured are frames of driving.
//
// Counters: update_ms (game logic and physics), render_ms (drawing to the swap), steps,
// cpu_ms (the process's CPU time per frame, all threads: compare changes by it when the
// machine is busy), instances and terrain_tris (drawn in the last frame); with
// OFFROAD_PASS_TIMING=1 (or =cpu, in CPU time) also the 3D view's passes (setup_ms …
// upscale_ms), each finished before the next starts. LP_NUM_THREADS set beforehand chooses the rasteriser threads.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <array>
#include <cstring>
#include <ctime>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>

#include "TestDriver.h"
#include "XvfbDisplay.h"
#include "app/GameSetup.h"
#include "desktop/DesktopGame.h"
#include "desktop/DesktopSystem.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"

namespace {

constexpr int kWarmUpFrames = 60;  ///< shader compiles, first uploads, smoke building up

struct BenchGame {
    std::unique_ptr<Game> game;
    std::unique_ptr<DesktopGame> desktop;
    std::string scene;
};

const char* option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

std::string pickScene(int argc, char** argv, std::filesystem::path& assets) {
    if (const char* scene = option(argc, argv, "--scene")) return scene;
    AssetLibrary shipped(defaultAssetsDir());
    if (shipped.loadIndex().empty() && std::filesystem::exists(defaultAssetsDir() / "scenes" / "Level1.json")) return "Level1";
    assets = OFFROAD_DESKTOP_TEST_ASSETS;
    return "Drive";
}

/// The first active button named `name`, or nullptr.
SceneNode* findButton(SceneNode& node, const std::string& name) {
    for (size_t i = 0; i < node.childCount(); ++i) {
        SceneNode& c = *node.child(i);
        if (!c.activeInHierarchy()) continue;
        if (c.name() == name && c.getComponent<UiButton>()) return &c;
        if (SceneNode* hit = findButton(c, name)) return hit;
    }
    return nullptr;
}

/// CPU time of the whole process, rasteriser threads included: the work a frame costs, which
/// other programs on a shared machine do not stretch the way they stretch the wall clock.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void holdThrottle() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_UP;
    SDL_PushEvent(&e);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);   // llvmpipe's rasteriser threads, unless already chosen
    setenv("ALSOFT_DRIVERS", "null", 1);  // sound is mixed, nothing is heard
    XvfbDisplay display("1280x720x24");
    if (!display.ok()) {
        std::fprintf(stderr, "frame_bench: Xvfb did not start\n");
        return 1;
    }
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("offroad-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    const char* scale = option(argc, argv, "--render-scale");
    std::ofstream(home / "settings.json") << R"({"resolution": [1280, 720], "vsync": false, "renderScale": )"
                                          << (scale ? std::strtod(scale, nullptr) : 0.0) << "}";

    std::filesystem::path assets;
    BenchGame b;
    b.scene = pickScene(argc, argv, assets);
    registerTestDrivers();  // the window tests' "Drive" scene
    GameOptions options;
    options.assetsDir = assets;
    options.dataDir = home / "data";
    std::string error;
    b.game = Game::create(options, error);
    if (!b.game) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }
    DesktopSystem& hooks = b.game->addSystem<DesktopSystem>();
    DesktopOptions desktopOptions;
    desktopOptions.settingsFile = home / "settings.json";
    b.desktop = std::make_unique<DesktopGame>(
        DesktopParts{b.game->runtime(), hooks, b.game->findSystem<UiSystem>(),
                     dynamic_cast<LocalAdService*>(b.game->runtime().services().ads)},
        desktopOptions);
    if (std::string e = b.desktop->start(); !e.empty() || !(e = b.game->runtime().loadSceneNow(b.scene)).empty()) {
        std::fprintf(stderr, "frame_bench: %s\n", e.c_str());
        return 1;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) b.desktop->frame();
    Scene& scene = *b.game->runtime().scene();
    if (SceneNode* ok = findButton(scene.root(), "OK"); ok && b.game->findSystem<UiSystem>())
        b.game->findSystem<UiSystem>()->clickNode(scene, ok->path());
    holdThrottle();
    for (int i = 0; i < kWarmUpFrames; ++i) b.desktop->frame();

    std::string name = std::string("frame_1280x720_llvmpipe_") + std::getenv("LP_NUM_THREADS") + "threads/" + b.scene;
    benchmark::RegisterBenchmark(name.c_str(), [&b](benchmark::State& state) {
        double update = 0, render = 0, steps = 0;
        double cpuStart = processCpuMs();
        std::array<double, static_cast<size_t>(RenderPass::Count)> passes{};
        for (auto _ : state) {
            b.desktop->frame();
            const FrameStats& stats = b.desktop->frameStats();
            FrameSample last = stats.last();
            update += last.updateMs;
            render += last.renderMs;
            steps += last.steps;
            for (size_t p = 0; p < passes.size(); ++p) passes[p] += b.desktop->renderStats().passMs[p];
        }
        double n = static_cast<double>(state.iterations());
        state.counters["cpu_ms"] = (processCpuMs() - cpuStart) / n;
        state.counters["update_ms"] = update / n;
        state.counters["render_ms"] = render / n;
        state.counters["steps"] = steps / n;
        static const char* kPassNames[] = {"setup_ms", "shadow_ms", "meshes_ms", "terrain_ms", "sky_ms", "blended_ms", "upscale_ms"};
        static_assert(std::size(kPassNames) == static_cast<size_t>(RenderPass::Count));
        if (passes[static_cast<size_t>(RenderPass::Terrain)] > 0)
            for (size_t p = 0; p < passes.size(); ++p) state.counters[kPassNames[p]] = passes[p] / n;
        const RenderStats& last = b.desktop->renderStats();
        state.counters["draws"] = last.drawCalls;
        state.counters["instances"] = last.meshes;
        state.counters["terrain_tris"] = last.terrainTriangles;
    })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    b.desktop.reset();
    b.game.reset();
    std::filesystem::remove_all(home);
    return 0;
}
