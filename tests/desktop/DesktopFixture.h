#pragma once
// The real desktop game on a private X display (Mesa's software OpenGL): a game on the
// window tests' own assets, a throwaway data and settings folder, and helpers to press keys,
// click and read the picture back.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include <SDL.h>

#include "XvfbDisplay.h"
#include "app/GameSetup.h"
#include "desktop/DesktopGame.h"
#include "desktop/DesktopSystem.h"
#include "desktop/Screenshot.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ui/UiSystem.h"
#include "platform/PhysicsBody.h"
#include "platform/Scene.h"
#include "platform/UiRect.h"

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = std::make_unique<XvfbDisplay>();
        ASSERT_TRUE(display->ok()) << "Xvfb did not start";
        setenv("ALSOFT_DRIVERS", "null", 1);  // a working audio device without a sound card
        std::random_device rd;
        home = std::filesystem::temp_directory_path() / ("offroad-desktop-" + std::to_string(rd()));
        std::filesystem::create_directories(home);
    }
    void TearDown() override {
        desktop.reset();
        game.reset();
        display.reset();
        std::filesystem::remove_all(home);
    }

    /// Starts the game on `scene` of the window tests' assets (or `assetsDir`); `currentLevel`
    /// is stored first when above 0, as the level selection would.
    void start(const std::string& scene, DesktopOptions options = {}, std::filesystem::path assetsDir = OFFROAD_DESKTOP_TEST_ASSETS,
               int currentLevel = 0) {
        GameOptions g;
        g.assetsDir = assetsDir;
        g.dataDir = home / "data";
        g.phoneBuild = options.touch;
        std::string error;
        game = Game::create(g, error);
        ASSERT_TRUE(game) << error;
        DesktopSystem& hooks = game->addSystem<DesktopSystem>();
        DesktopParts parts{game->runtime(), hooks, game->findSystem<UiSystem>(),
                           dynamic_cast<LocalAdService*>(game->runtime().services().ads)};
        if (options.settingsFile.empty()) options.settingsFile = home / "settings.json";
        desktop = std::make_unique<DesktopGame>(parts, options);
        ASSERT_EQ(desktop->start(), "");
        if (currentLevel > 0) game->runtime().store().setInt("CurrentLevel", currentLevel);
        ASSERT_EQ(game->runtime().loadSceneNow(scene), "");
    }
    Scene& scene() { return *game->runtime().scene(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(desktop->frame());
    }
    /// Runs frames for `seconds` of real time.
    void runFor(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) ASSERT_TRUE(desktop->frame());
    }
    Screenshot shoot() {
        Screenshot shot;
        EXPECT_TRUE(desktop->frame(&shot));
        return shot;
    }
    /// Keeps the picture for a look after the run (build/tests/desktop/screenshots/).
    void keep(const Screenshot& shot, const std::string& name) {
        savePng(std::filesystem::path(OFFROAD_DESKTOP_TEST_OUTPUT) / (name + ".png"), shot);
    }

    // Input as SDL delivers it from a player.
    void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    }
    /// A mouse button at screen point `p` (pixels, origin bottom left as the UI has it). The
    /// X pointer really moves there too, since Dear ImGui's windows read it from the system.
    void mouse(Vec2 p, Uint8 button, bool down) {
        int h = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), nullptr, &h);
        int x = static_cast<int>(p.x), y = h - static_cast<int>(p.y);
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
        SDL_PumpEvents();
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        move.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&move);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = move.motion.windowID;
        SDL_PushEvent(&e);
    }
    void click(Vec2 p) {
        mouse(p, SDL_BUTTON_LEFT, true);
        frames(2);
        mouse(p, SDL_BUTTON_LEFT, false);
        frames(2);
    }
    /// The screen centre of the UI node at `path`.
    Vec2 centre(const char* path) {
        return UiSystem::nodeAt(scene(), path)->getComponent<UiRect>()->screenRect().center();
    }
    /// Starts the shipped first level and confirms its objective with the OK button, as a player
    /// does; returns the node of the vehicle's body (nullptr when there is none).
    SceneNode* startFirstLevel(const DesktopOptions& options = {}) { return startLevel(1, options); }
    /// The same for shipped level `n`.
    SceneNode* startLevel(int n, const DesktopOptions& options = {}) {
        start("Level" + std::to_string(n), options, OFFROAD_SHIPPED_ASSETS, n);
        frames(10);
        SceneNode* ok = UiSystem::nodeAt(scene(), "/Canvas/Objective Dialog/OK");
        EXPECT_TRUE(ok && ok->activeInHierarchy());
        if (ok) click(centre("/Canvas/Objective Dialog/OK"));
        EXPECT_FALSE(UiSystem::nodeAt(scene(), "/Canvas/Objective Dialog")->activeInHierarchy());
        SceneNode* vehicle = scene().findWithTag("Player");
        while (vehicle && !vehicle->getComponent<PhysicsBody>()) vehicle = vehicle->parent();
        return vehicle;
    }

    std::unique_ptr<XvfbDisplay> display;
    std::filesystem::path home;
    std::unique_ptr<Game> game;
    std::unique_ptr<DesktopGame> desktop;
};

/// Colour statistics of a region of a screenshot (rows from the top).
struct Region {
    int x0, y0, x1, y1;
};
inline double luminanceSpread(const Screenshot& s, Region r) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* p = &s.rgb[static_cast<size_t>((y * s.width + x) * 3)];
            double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l;
            sq += l * l;
            ++n;
        }
    double mean = sum / n;
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
}
/// Share of the region's pixels within `tolerance` of colour `c` (0 … 255 per channel).
inline double shareNear(const Screenshot& s, Region r, Color c, int tolerance = 40) {
    int hits = 0, n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* p = &s.rgb[static_cast<size_t>((y * s.width + x) * 3)];
            hits += std::abs(p[0] - c.r * 255) <= tolerance && std::abs(p[1] - c.g * 255) <= tolerance &&
                    std::abs(p[2] - c.b * 255) <= tolerance;
            ++n;
        }
    return n ? static_cast<double>(hits) / n : 0;
}
