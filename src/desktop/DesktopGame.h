#pragma once
// The desktop game around a runtime: window, 3D view, UI drawing, sound and input. One call
// of `frame` is one frame: SDL events into the input state and the UI's pointer, the
// runtime's frame, then the 3D view, the UI (with the desktop's own screens: F1 controls, F2
// settings), the adverts, the F3 frame time, sound, and the buffer swap.
//
// The desktop only draws the scene and feeds input and pointer events in; everything the
// game decides happens in the runtime, exactly as headless.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopSettings.h"
#include "desktop/FrameStats.h"
#include "desktop/JoltRumble.h"
#include "desktop/ScreenPause.h"
#include "desktop/SceneRenderer.h"
#include "desktop/UiDrawer.h"
#include "platform/UiCanvas.h"
#include "platform/Handle.h"

class AdOverlay;
class AudioDevice;
class ControlsPage;
class DesktopSystem;
class DesktopWindow;
class InputMapper;
class LocalAdService;
class PictureLibrary;
class Runtime;
class Scene;
class SceneNode;
class SettingsScreen;
class VehicleStage;
class UiSystem;
struct Screenshot;
union SDL_Event;

/// The runtime and the systems the desktop works with. `system` must be registered with the
/// runtime (the game owns it); `ui` and `ads` may be absent.
struct DesktopParts {
    Runtime& runtime;
    DesktopSystem& system;
    UiSystem* ui = nullptr;
    LocalAdService* ads = nullptr;
};

struct DesktopOptions {
    std::filesystem::path settingsFile;   ///< empty: defaults, nothing saved
    std::filesystem::path screenshotDir;  ///< where F12 saves; empty: F12 does nothing
    bool windowed = false;                ///< a window whatever the saved fullscreen
    bool touch = false;                   ///< touch mode whatever the saved setting
    const char* title = "Offroad";
};

class DesktopGame {
public:
    /// Shown for the first seconds, where it covers nothing of the screen.
    static constexpr const char* kKeyHint = "F1 controls   F2 settings   F3 frame time";
    static constexpr float kWindowFontSize = 17.0f;  ///< px, the desktop's own texts

    DesktopGame(DesktopParts parts, DesktopOptions options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    /// Opens the window and the devices; empty on success, else one line.
    std::string start();
    /// Runs one frame; false once the player or the game has quit. With `capture`, the
    /// finished picture is read back before it is shown.
    bool frame(Screenshot* capture = nullptr);
    /// Shows the loading screen at once (before a slow load).
    void showLoading();

    const DesktopSettings& settings() const { return settings_; }
    const FrameStats& frameStats() const { return frameStats_; }
    const RenderStats& renderStats() const;
    /// Model files and nodes the 3D view could not draw so far (each said once in the log).
    size_t modelFailures() const { return renderer_ ? renderer_->modelFailures() : 0; }

private:
    using Clock = std::chrono::steady_clock;
    void loadFonts();
    void handleEvent(const SDL_Event& e);
    bool handleDesktopKey(int scancode, bool alt);
    void applySettings(const DesktopSettings& before);
    void applyRenderScale();
    void saveSettings();
    void drawUi(float realTime);
    void drawStoreTrouble();
    void drawKeyHint(float realTime);
    /// Opens or closes the controls page or the settings screen, holding the game meanwhile.
    void toggleScreen(bool settings);
    void updateScreens();
    void rumbleJolts(Scene& scene, float dt);
    void saveScreenshot();
    Vec2 toScreen(int x, int y) const;

    DesktopParts parts_;
    DesktopOptions options_;
    DesktopSettings settings_;
    DesktopSettings applied_;  ///< what the window, sound and input were last set to
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<PictureLibrary> pictures_;
    std::unique_ptr<VehicleStage> vehicleStage_;
    std::unique_ptr<UiDrawer> uiDrawer_;
    std::unique_ptr<AdOverlay> adOverlay_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<InputMapper> input_;
    std::unique_ptr<SettingsScreen> settingsScreen_;
    std::unique_ptr<ControlsPage> controlsPage_;
    ScreenPause screenPause_;
    JoltRumble jolts_;
    Handle<SceneNode> vehicleBody_;  ///< the player's vehicle, whose jolts rumble the controller
    FrameStats frameStats_;
    std::vector<UiBox> hintTaken_;  ///< what the key hint must not cover, kept to spare allocations
    PointerView pointer_;
    ImFont* uiFont_ = nullptr;
    bool softwareGl_ = false;  ///< Mesa's CPU rasteriser: every pixel costs
    bool imguiReady_ = false, quit_ = false, screenshotWanted_ = false;
    Clock::time_point started_{}, lastFrame_{};
    bool firstFrame_ = true;
};
