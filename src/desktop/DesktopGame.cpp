/*
 * Runs the game in a desktop window: it sets up SDL, OpenGL, ImGui and sound, then drives input,
 * the runtime, drawing and audio one frame at a time. `start()` has to succeed before `frame()` is
 * called, since the members it creates are used there without checks. Setting changes, whether
 * from a key or the settings screen, go through `applySettings()`, which puts them into effect and
 * saves them. Callbacks on the runtime and the scene system lead back here for links, the settings
 * screen and scene switches.
 */
#include "desktop/DesktopGame.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>

#include <GL/glew.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "desktop/AdOverlay.h"
#include "desktop/AudioDevice.h"
#include "desktop/ClearSpot.h"
#include "desktop/ControlsPage.h"
#include "desktop/DesktopSystem.h"
#include "desktop/DesktopWindow.h"
#include "desktop/HudScale.h"
#include "desktop/InputMapper.h"
#include "desktop/PictureLibrary.h"
#include "desktop/Screenshot.h"
#include "desktop/TextLayout.h"
#include "desktop/SettingsScreen.h"
#include "desktop/VehicleStage.h"
#include "engine/ads/LocalAdService.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/UiCanvas.h"

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr float kHintSeconds = 8.0f;      ///< s the key hint stays at start
constexpr float kHintMargin = 10.0f;      ///< px between the key hint and the window's edge
constexpr float kFirstFrameDelta = 1.0f / 60.0f;
constexpr float kSoftwareRenderScale = 0.5f;  ///< the 3D view's share of the window on a software rasteriser

using Ms = std::chrono::duration<float, std::milli>;


void styleImGui() {
    ImGuiStyle& s = ImGui::GetStyle();
    ImGui::StyleColorsDark(&s);
    s.WindowRounding = 8;
    s.FrameRounding = 5;
    s.GrabRounding = 5;
    s.WindowPadding = {14, 12};
    s.Colors[ImGuiCol_WindowBg] = {0.08f, 0.09f, 0.11f, 0.94f};
    s.Colors[ImGuiCol_Button] = {0.85f, 0.45f, 0.12f, 0.85f};
    s.Colors[ImGuiCol_ButtonHovered] = {0.95f, 0.55f, 0.2f, 1};
    s.Colors[ImGuiCol_ButtonActive] = {0.7f, 0.35f, 0.08f, 1};
    s.Colors[ImGuiCol_Header] = {0.85f, 0.45f, 0.12f, 0.35f};
    s.Colors[ImGuiCol_PlotHistogram] = {0.95f, 0.6f, 0.2f, 1};
}

}  // namespace

// Stores its arguments and leaves the set-up to `start()`, which can report a failure as text.
DesktopGame::DesktopGame(DesktopParts parts, DesktopOptions options) : parts_(parts), options_(std::move(options)) {}

DesktopGame::~DesktopGame() {
    // The callbacks are removed first, because several capture `this` and the parts they hang on
    // are not owned here.
    parts_.system.onSceneSwitch = nullptr;
    parts_.system.onSceneLoaded = nullptr;
    parts_.runtime.urlOpener = nullptr;
    parts_.runtime.settingsOpener = nullptr;
    // Without a window `start()` stopped early, and none of what follows was created.
    if (!window_) return;
    // A fullscreen size is not the player's window size, so it is not stored.
    if (!options_.settingsFile.empty() && window_->sdlWindow() && !window_->fullscreen() && settings_.width != 0) {
        // The player's last window size comes back next time.
        WindowSize now{};
        SDL_GetWindowSize(window_->sdlWindow(), &now.width, &now.height);
        if (now.width != settings_.width || now.height != settings_.height) {
            settings_.width = now.width;
            settings_.height = now.height;
            saveSettings();
        }
    }
    // Users go before what they use: the drawers hold the pictures, the pictures draw on the
    // vehicle stage, and the stage holds the renderer. The window, and the OpenGL context with it,
    // stays until these are gone.
    audio_.reset();
    uiDrawer_.reset();
    adOverlay_.reset();
    pictures_.reset();
    vehicleStage_.reset();
    renderer_.reset();
    // `start()` can fail after opening SDL but before ImGui is up, hence the flag.
    if (imguiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    input_.reset();
    window_.reset();
    SDL_Quit();
}

// Returns an empty string on success, or the reason for the failure. The order matters: the window
// brings the OpenGL context that ImGui's back end and the renderer need. After a failure the
// object is half built, which the destructor allows for.
std::string DesktopGame::start() {
    SettingsLoad loaded = loadDesktopSettings(options_.settingsFile);
    for (const std::string& w : loaded.warnings) logWarning(w);
    // `applied_` holds the values last put into effect; `updateScreens()` compares against it
    // after a change on the settings screen.
    settings_ = applied_ = loaded.settings;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return std::string("could not start SDL: ") + SDL_GetError();
    window_ = std::make_unique<DesktopWindow>();
    // `options_.windowed` overrides a saved fullscreen setting for this run and leaves the setting
    // itself alone.
    if (std::string e = window_->open(options_.title, settings_, settings_.fullscreen && !options_.windowed); !e.empty())
        return e;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the desktop keeps no window layout file
    styleImGui();
    // Fonts are added before the first ImGui frame, which needs the finished font atlas.
    loadFonts();
    ImGui_ImplSDL2_InitForOpenGL(window_->sdlWindow(), window_->glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imguiReady_ = true;

    renderer_ = std::make_unique<SceneRenderer>(parts_.runtime.assets().root() / "models");
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The name may be null, so it is tested before the searches. The result picks the default
    // render scale in `applyRenderScale()`.
    softwareGl_ = gl && (std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe") || std::strstr(gl, "Software"));
    logInfo("desktop: OpenGL renderer ", gl ? gl : "unknown", softwareGl_ ? " (software: the 3D view is drawn at half size)" : "");
    applyRenderScale();
    pictures_ = std::make_unique<PictureLibrary>();
    vehicleStage_ = std::make_unique<VehicleStage>(parts_.runtime.assets(), *renderer_);
    pictures_->setSource(vehicleStage_.get());
    uiDrawer_ = std::make_unique<UiDrawer>(*pictures_, uiFont_);
    adOverlay_ = std::make_unique<AdOverlay>(*pictures_);
    settingsScreen_ = std::make_unique<SettingsScreen>(settings_, [this] { return window_->displaySizes(); });
    controlsPage_ = std::make_unique<ControlsPage>();
    audio_ = std::make_unique<AudioDevice>();
    audio_->setMasterVolume(settings_.masterVolume);
    renderer_->cameraShake = settings_.cameraShake;
    renderer_->colourBlindSafe = settings_.colourBlindSafe;
    parts_.runtime.input().setColourBlindSafe(settings_.colourBlindSafe);
    input_ = std::make_unique<InputMapper>(parts_.runtime.input());
    input_->setBindings(settings_.bindings);
    input_->setPad(settings_.pad, settings_.stick);
    input_->setTouchMode(settings_.touchMode || options_.touch);
    input_->start();
    if (parts_.ads) parts_.ads->setAdvertsOff(!settings_.adverts);
    parts_.runtime.setGameSpeed(settings_.gameSpeed);
    if (!parts_.ui) logWarning("desktop: no UI system; widgets are not drawn and take no clicks");

    // Store links open in the browser (SDL starts it without a shell; the runtime has already
    // refused anything but a plain http or https address).
    parts_.runtime.urlOpener = [](std::string_view url) {
        std::string u(url);
        if (SDL_OpenURL(u.c_str()) != 0) logWarning("could not open ", u, ": ", SDL_GetError());
    };
    // `toggleScreen()` would close a page that is already open, so an open one is left as it is.
    parts_.runtime.settingsOpener = [this] {
        if (!settingsScreen_->isOpen()) toggleScreen(true);
    };
    parts_.system.onSceneSwitch = [this] { showLoading(); };
    // Whatever refers to the old scene is dropped here: the held pointer, both pages, the cached
    // vehicle body and the jolt history. The renderer and the audio device are told as well.
    parts_.system.onSceneLoaded = [this] {
        renderer_->sceneChanged();
        audio_->sceneChanged();
        pointer_.held = false;
        // The screens' nodes went with the old scene.
        controlsPage_->close();
        settingsScreen_->close();
        screenPause_.forget();
        vehicleBody_.reset();
        jolts_.reset();
    };
    // The canvas gets its size now, so that it is known before the first `frame()` sets it again.
    WindowSize size = window_->drawableSize();
    UiCanvas::setScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
    started_ = lastFrame_ = Clock::now();
    return {};
}

void DesktopGame::loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    std::string regular = std::string(kFontDir) + "DejaVuSans.ttf", bold = kGameFontFile;
    ImFontConfig config;
    config.OversampleH = 2;
    // The first font added becomes ImGui's default, so the key hint and the store warning are
    // drawn in it.
    ImFont* window = io.Fonts->AddFontFromFileTTF(regular.c_str(), kWindowFontSize, &config, io.Fonts->GetGlyphRangesDefault());
    if (!window) {
        // On this path `uiFont_` stays null, which is why `showLoading()` has a fallback of its
        // own.
        logWarning("font ", regular, ": not found (install fonts-dejavu-core); using the built-in font");
        io.Fonts->AddFontDefault();
        return;
    }
    uiFont_ = io.Fonts->AddFontFromFileTTF(bold.c_str(), kGameFontSize, &config, io.Fonts->GetGlyphRangesDefault());
    if (!uiFont_) {
        logWarning("font ", bold, ": not found; game texts use ", regular);
        uiFont_ = window;
    }
}

Vec2 DesktopGame::toScreen(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
    // SDL counts y from the top and the UI from the bottom: in a window 720 high, y = 100 becomes
    // 620.
    return {static_cast<float>(x), static_cast<float>(h - y)};
}

// Returns true when the key is used up here, so that the game does not see it as well. The keys
// that change a setting fall through to `applySettings()`; the others return at once.
bool DesktopGame::handleDesktopKey(int scancode, bool alt) {
    // The copy is taken before the switch, so that `applySettings()` can tell what changed.
    DesktopSettings before = settings_;
    switch (scancode) {
    case SDL_SCANCODE_F1: toggleScreen(false); return true;
    case SDL_SCANCODE_F2: toggleScreen(true); return true;
    case SDL_SCANCODE_F3: settings_.frameStats = !settings_.frameStats; break;
    case SDL_SCANCODE_F11: settings_.fullscreen = !settings_.fullscreen; break;
    case SDL_SCANCODE_F12: screenshotWanted_ = true; return true;
    case SDL_SCANCODE_RETURN:
        // Enter without Alt is left to the game; with Alt it acts like F11.
        if (!alt) return false;
        settings_.fullscreen = !settings_.fullscreen;
        break;
    default: return false;
    }
    applySettings(before);
    return true;
}

// Passes one SDL event down a chain: ImGui, a binding capture in progress, the desktop keys, the
// input mapper and last the UI pointer. An early return keeps the event from the later stages.
void DesktopGame::handleEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    bool mouseFree = !io.WantCaptureMouse;
    bool keysFree = !io.WantCaptureKeyboard && !settingsScreen_->waitingForKey();
    switch (e.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        break;
    case SDL_KEYDOWN:
        // A held key counts as one press; its repeats would otherwise flip fullscreen or a page
        // again and again.
        if (e.key.repeat) return;
        // This comes before the desktop keys, so a press of F1 during a capture goes to the
        // settings screen and does not open the controls page.
        if (settingsScreen_->waitingForKey()) {
            settingsScreen_->takeKey(e.key.keysym.scancode);
            return;
        }
        if (handleDesktopKey(e.key.keysym.scancode, (e.key.keysym.mod & KMOD_ALT) != 0)) return;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
        // During a capture all button presses and axis motions stop here, including those that
        // give no usable input, and the wait goes on.
        if (settingsScreen_->waitingForPad()) {
            if (std::optional<PadInput> in = InputMapper::capturedInput(e)) {
                settingsScreen_->takePad(*in);
                input_->holdBackPressedPad();  // the press that rebinds drives nothing else
            }
            return;
        }
        // The controller's Back opens the settings, as F2 does.
        if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && !settingsScreen_->isOpen()) {
            toggleScreen(true);
            return;
        }
        break;
    default: break;
    }
    input_->handle(e, keysFree, mouseFree);

    Scene* scene = parts_.runtime.scene();
    UiSystem* ui = parts_.ui;
    // Mouse or touch use is reported to the UI; `frame()` calls the counterpart,
    // `showHighlight()`, when keys or a controller navigate.
    if (ui && (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) ui->pointerUsed();
    if (e.type == SDL_MOUSEMOTION) {
        pointer_.position = toScreen(e.motion.x, e.motion.y);
        // Motion is passed on during a press; at other times the stored position is enough for
        // `drawUi()`.
        if (ui && scene && ui->pointerHeld()) ui->pointerMove(*scene, pointer_.position);
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && mouseFree) {
        pointer_.position = pointer_.pressedAt = toScreen(e.button.x, e.button.y);
        pointer_.held = true;
        if (ui && scene) ui->pointerDown(*scene, pointer_.position);
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        pointer_.position = toScreen(e.button.x, e.button.y);
        pointer_.held = false;
        // A release always reaches the UI, so no press is left hanging under a window.
        if (ui && scene && ui->pointerHeld()) ui->pointerUp(*scene, pointer_.position);
    }
}

void DesktopGame::applyRenderScale() {
    // A setting above 0 wins. At 0 the scale is chosen by the renderer found at start: 0.5 for a
    // software one, otherwise 1.
    renderer_->setRenderScale(settings_.renderScale > 0 ? settings_.renderScale : softwareGl_ ? kSoftwareRenderScale : 1.0f);
    renderer_->setViewAdjust({settings_.cameraDistance, settings_.cameraHeight, settings_.fovOffset});
}

// `before` holds the settings in effect until now. Fullscreen, vsync and window size are touched
// when they differ from it; the other values are simply set again.
void DesktopGame::applySettings(const DesktopSettings& before) {
    applyRenderScale();
    if (settings_.fullscreen != before.fullscreen) window_->setFullscreen(settings_.fullscreen);
    if (settings_.vsync != before.vsync) window_->setVsync(settings_.vsync);
    // In fullscreen a new size is saved but the window is not resized.
    if ((settings_.width != before.width || settings_.height != before.height) && !settings_.fullscreen) {
        std::string warning;
        window_->resize(chooseWindowSize({settings_.width, settings_.height}, window_->desktopSize(), warning));
        if (!warning.empty()) logWarning(warning);
    }
    audio_->setMasterVolume(settings_.masterVolume);
    renderer_->cameraShake = settings_.cameraShake;
    renderer_->colourBlindSafe = settings_.colourBlindSafe;
    parts_.runtime.input().setColourBlindSafe(settings_.colourBlindSafe);
    input_->setBindings(settings_.bindings);
    input_->setPad(settings_.pad, settings_.stick);
    // `options_.touch` keeps touch mode on for this run even when the setting is off.
    input_->setTouchMode(settings_.touchMode || options_.touch);
    if (parts_.ads) parts_.ads->setAdvertsOff(!settings_.adverts);
    parts_.runtime.setGameSpeed(settings_.gameSpeed);
    // This has to stay after the comparisons: `updateScreens()` passes `applied_` itself as
    // `before`, so an earlier assignment would hide each change.
    applied_ = settings_;
    saveSettings();
}

void DesktopGame::saveSettings() {
    // An empty path means that settings are not kept.
    if (options_.settingsFile.empty()) return;
    if (std::string e = saveDesktopSettings(options_.settingsFile, settings_); !e.empty()) logWarning(e);
}

// Draws and swaps a complete frame of its own. `frame()` opens its ImGui frame after the runtime's
// step, so a scene switch during that step does not nest one ImGui frame in another.
void DesktopGame::showLoading() {
    if (!imguiReady_) return;
    WindowSize size = window_->drawableSize();
    glViewport(0, 0, size.width, size.height);
    glClearColor(0.06f, 0.07f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    ImVec2 c{static_cast<float>(size.width) * 0.5f, static_cast<float>(size.height) * 0.5f};
    // Pixels per canvas unit, so the ring and the text grow with the window's height.
    float unit = static_cast<float>(size.height) / UiCanvas::kReferenceHeight;
    // The start angle turns by 5 radians a second; the arc covers 4.2 radians, about 241 degrees,
    // and leaves a gap that shows the turning between calls.
    float a = static_cast<float>(std::chrono::duration<double>(Clock::now() - started_).count() * 5.0);
    list.PathArcTo(c, 28 * unit, a, a + 4.2f, 32);
    list.PathStroke(IM_COL32(240, 150, 50, 255), 0, 6 * unit);
    const char* text = "Loading...";
    ImFont* font = uiFont_ ? uiFont_ : ImGui::GetFont();
    float fontSize = 30 * unit;
    ImVec2 ts = font->CalcTextSizeA(fontSize, 1e9f, 0, text);
    list.AddText(font, fontSize, {c.x - ts.x * 0.5f, c.y + 48 * unit}, IM_COL32(235, 235, 235, 255), text);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    window_->swap();
}

void DesktopGame::toggleScreen(bool settings) {
    Scene* scene = parts_.runtime.scene();
    if (!scene || !parts_.ui) return;
    // Read before both pages close, since closing would lose the answer. Closing both also keeps
    // the two pages from being open together.
    bool wasOpen = settings ? settingsScreen_->isOpen() : controlsPage_->isOpen();
    controlsPage_->close();
    settingsScreen_->close();
    if (!wasOpen) {
        if (settings) settingsScreen_->open(*scene);
        else controlsPage_->open(*scene, settings_);
    }
    // Called at once, so the pause follows the page without waiting for the next frame.
    updateScreens();
}

// Feeds the vehicle's velocity to `jolts_` and plays the pulses that come back. It does nothing
// without a controller or with rumble at 0.
void DesktopGame::rumbleJolts(Scene& scene, float dt) {
    if (!input_->hasController() || settings_.rumble <= 0) return;
    SceneNode* body = vehicleBody_.get();
    // The body is looked up again when the cached one is gone or inactive. The search starts at
    // the node tagged "Player" and climbs to the nearest one that has a `PhysicsBody`.
    if (!body || !body->activeInHierarchy()) {
        body = scene.findWithTag("Player");
        while (body && !body->getComponent<PhysicsBody>()) body = body->parent();
        vehicleBody_ = body;
        // A fresh history keeps the old body's velocity from being compared with the new one's.
        jolts_.reset();
        if (!body) return;
    }
    // While time stands still the history is dropped, so play resumes without a pulse from before
    // the pause.
    if (parts_.runtime.clock().timeScale() == 0) {
        jolts_.reset();
        return;
    }
    if (std::optional<RumblePulse> p = jolts_.update(body->getComponent<PhysicsBody>()->velocity(), dt))
        input_->rumble(p->strength * settings_.rumble, p->ms);
}

void DesktopGame::updateScreens() {
    // `padSteering()` fills `raw` and returns the steering, so the settings screen receives both
    // values.
    float raw = 0, steering = input_->padSteering(raw);
    settingsScreen_->update(raw, steering);
    // The screen's changes are already in `settings_`; `applied_` serves as the state before them.
    if (settingsScreen_->takeChanged()) applySettings(applied_);
    // Every frame: a level loaded since brings a fresh HUD at its own size.
    if (Scene* scene = parts_.runtime.scene()) scaleLevelHud(*scene, settings_.hudScale);
    screenPause_.update(parts_.runtime.clock(), settingsScreen_->isOpen() || controlsPage_->isOpen());
}

void DesktopGame::drawUi(float realTime) {
    Scene* scene = parts_.runtime.scene();
    if (scene) scaleLevelHud(*scene, settings_.hudScale);  // and a level loaded this frame
    // The game's UI goes on the background list and the store warning and key hint on the
    // foreground list, so those two lie over everything ImGui draws between them.
    if (scene && parts_.ui) uiDrawer_->draw(*scene, *parts_.ui, *ImGui::GetBackgroundDrawList(), pointer_, realTime);
    if (parts_.ads) adOverlay_->draw(*parts_.ads, realTime);
    if (settings_.frameStats) frameStats_.draw(renderer_->stats());
    drawStoreTrouble();
    if (realTime < kHintSeconds) drawKeyHint(realTime);
}

void DesktopGame::drawKeyHint(float realTime) {
    // Over nothing the screen shows, or not at all: it is only a reminder.
    bool covered = settingsScreen_->isOpen() || controlsPage_->isOpen() || (parts_.ads && parts_.ads->showing());
    Scene* scene = parts_.runtime.scene();
    if (covered || !scene || !parts_.ui) return;
    const ImVec2 ds = ImGui::GetIO().DisplaySize, ts = ImGui::CalcTextSize(kKeyHint);
    const Vec2 screen{ds.x, ds.y};
    // `drawnBoxes()` appends, so last frame's boxes have to go first.
    hintTaken_.clear();
    drawnBoxes(*scene, *parts_.ui, screen, hintTaken_);
    if (parts_.ads && parts_.ads->bannerVisible()) {
        UiBox banner = AdOverlay::bannerCanvasBox();
        hintTaken_.push_back({UiCanvas::toScreen(banner.min), UiCanvas::toScreen(banner.max)});
    }
    // The warning strip lies along the top, which is the high end of y in these boxes. The 12 px
    // must match the strip's padding in `drawStoreTrouble()`.
    if (!parts_.runtime.store().trouble().empty()) hintTaken_.push_back({{0, ds.y - ts.y - 12}, {ds.x, ds.y}});
    std::optional<UiBox> spot = clearSpot({ts.x, ts.y}, screen, hintTaken_, kHintMargin);
    if (!spot) return;
    // Full strength until one second before the end, then a fade: at 7.5 s the alpha is 100
    // instead of 200.
    int alpha = static_cast<int>(200 * std::min(1.0f, kHintSeconds - realTime));
    // ImGui counts y from the top, so the box's upper edge is flipped back: 30 px from the bottom
    // of a 720 px window is y = 690.
    ImGui::GetForegroundDrawList()->AddText({spot->min.x, ds.y - spot->max.y}, IM_COL32(255, 255, 255, alpha), kKeyHint);
}

void DesktopGame::drawStoreTrouble() {
    // The player must know at once when progress is not being kept, not only the terminal.
    const std::string_view trouble = parts_.runtime.store().trouble();
    if (trouble.empty()) return;
    // A string view need not end in a zero, so both ends are handed to ImGui.
    const char *begin = trouble.data(), *end = begin + trouble.size();
    const ImVec2 ds = ImGui::GetIO().DisplaySize, ts = ImGui::CalcTextSize(begin, end);
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled({0, 0}, {ds.x, ts.y + 12}, IM_COL32(150, 20, 20, 230));
    // A message wider than the window starts at 8 px, so its beginning stays readable.
    list.AddText({std::max(8.0f, (ds.x - ts.x) * 0.5f), 6}, IM_COL32(255, 255, 255, 255), begin, end);
}

void DesktopGame::saveScreenshot() {
    // Cleared before anything can fail, so one key press makes one attempt and not one per frame.
    screenshotWanted_ = false;
    if (options_.screenshotDir.empty()) return;
    WindowSize size = window_->drawableSize();
    std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof name, "offroad-%Y%m%d-%H%M%S.png", std::localtime(&now));
    std::filesystem::path file = options_.screenshotDir / name;
    if (std::string e = savePng(file, captureFramebuffer(size.width, size.height)); !e.empty()) logWarning(e);
    else logInfo("screenshot ", file.string());
}

// Runs one frame: events, input, pages, the runtime's step, the 3D view, the UI over it, sound,
// then the swap. Returns false once the game should end. A non-null `capture` receives the
// finished picture.
bool DesktopGame::frame(Screenshot* capture) {
    Clock::time_point frameStart = Clock::now();
    // The first frame has no earlier one to measure from, so it takes a nominal 1/60 s.
    float dt = firstFrame_ ? kFirstFrameDelta : std::chrono::duration<float>(frameStart - lastFrame_).count();
    firstFrame_ = false;
    lastFrame_ = frameStart;
    float realTime = std::chrono::duration<float>(frameStart - started_).count();

    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (quit_) return false;

    // Read after the events, because F11 or a resize may just have changed it.
    WindowSize size = window_->drawableSize();
    UiCanvas::setScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
    input_->update(dt, size.width, size.height, parts_.ui && parts_.ui->focused());
    if (parts_.ui && input_->takeNavDeviceUsed()) parts_.ui->showHighlight();

    updateScreens();
    Runtime& rt = parts_.runtime;
    Clock::time_point updateStart = Clock::now();
    parts_.system.beginFrame();
    rt.frame(dt);
    Clock::time_point updated = Clock::now();
    // The frame is still finished and shown; the return value at the end reports the quit.
    if (rt.quitRequested()) quit_ = true;

    // Fetched after the runtime's step, which may have switched scenes.
    Scene* scene = rt.scene();
    if (scene) rumbleJolts(*scene, dt);
    // Updated between the step and the drawing, so the renderer gets the blend for the current
    // clock time.
    parts_.system.stepBlend().update(rt.clock().time());
    if (scene) renderer_->render(*scene, parts_.system.stepBlend().blend(), size, rt.clock().deltaTime());

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    drawUi(realTime);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    Vec3 ear;
    Quat facing;
    // Asked after `render()`, so the listener stands where this frame's picture was taken from.
    renderer_->lastCamera(ear, facing);
    if (scene) audio_->update(*scene, ear, facing);
    // Both captures read the framebuffer before the swap, after which the back buffer's content is
    // undefined.
    if (screenshotWanted_) saveScreenshot();
    if (capture) *capture = captureFramebuffer(size.width, size.height);
    window_->swap();

    Clock::time_point done = Clock::now();
    FrameSample sample;
    sample.frameMs = dt * 1000.0f;
    sample.updateMs = Ms(updated - updateStart).count();
    sample.physicsMs = static_cast<float>(parts_.system.physicsMilliseconds());
    // Runs from the end of the update to after the swap, so it includes the UI, audio, captures
    // and any wait for vsync. Event handling comes before `updateStart` and shows up in neither
    // this nor `updateMs`.
    sample.renderMs = Ms(done - updated).count();
    sample.steps = rt.lastFrameSteps();
    sample.drawCalls = renderer_->stats().drawCalls;
    frameStats_.add(sample);
    return !quit_;
}

// Needs the renderer that `start()` creates.
const RenderStats& DesktopGame::renderStats() const { return renderer_->stats(); }
