/*
 * Picks a window size, opens an SDL window with an OpenGL context and changes it while the game
 * runs. open() has to come first: it asks chooseWindowSize() for a size the desktop can hold,
 * creates window and context, loads the GL functions and then sets vsync. Later calls work on the
 * same window pointer; the size queries, setFullscreen() and resize() cope with a missing window,
 * while swap() expects one.
 */
#include "desktop/DesktopWindow.h"

#include <algorithm>

#include <GL/glew.h>
#include <SDL.h>

#include "desktop/DesktopSettings.h"
#include "platform/Log.h"

namespace {
constexpr WindowSize kPreferredSize{1280, 720};  ///< px, when nothing was saved
}

// An unknown desktop size counts as 1280 × 720. With nothing saved, a 1366 × 768 desktop gives
// 1280 × 720 and a 1024 × 600 one gives 1024 × 600. A saved size with just one side at zero takes
// the warning path, like one that is too large.
WindowSize chooseWindowSize(WindowSize saved, WindowSize desktop, std::string& warning) {
    warning.clear();
    if (desktop.width <= 0 || desktop.height <= 0) desktop = kPreferredSize;
    if (saved.width == 0 && saved.height == 0) {
        if (kPreferredSize.width <= desktop.width && kPreferredSize.height <= desktop.height) return kPreferredSize;
        return desktop;
    }
    if (saved.width > 0 && saved.height > 0 && saved.width <= desktop.width && saved.height <= desktop.height)
        return saved;
    warning = "settings: resolution " + std::to_string(saved.width) + "x" + std::to_string(saved.height) +
              " does not fit the desktop (" + std::to_string(desktop.width) + "x" + std::to_string(desktop.height) +
              "); using the desktop's";
    return desktop;
}

DesktopWindow::~DesktopWindow() {
    // The context goes before the window it was made for; either can be null after a failed
    // open().
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

std::string DesktopWindow::open(const char* title, const DesktopSettings& settings, bool fullscreen) {
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::string warning;
    WindowSize size = chooseWindowSize({settings.width, settings.height}, desktopSize(), warning);
    if (!warning.empty()) logWarning(warning);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    // An early return leaves what was already created in the members, where the destructor frees
    // it.
    if (!window_) return std::string("could not open the window: ") + SDL_GetError();
    fullscreen_ = fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return std::string("could not create an OpenGL 3.3 core context: ") + SDL_GetError();
    // GLEW needs a current context, which SDL_GL_CreateContext has just provided. Without this
    // flag, older GLEW releases can leave core-profile functions such as glGenVertexArrays null.
    glewExperimental = GL_TRUE;
    if (GLenum e = glewInit(); e != GLEW_OK)
        return std::string("could not load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(e));
    glGetError();  // GLEW's probing on a core context leaves an error behind
    setVsync(settings.vsync);
    return {};
}

WindowSize DesktopWindow::drawableSize() const {
    WindowSize s;
    if (window_) SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

WindowSize DesktopWindow::desktopSize() const {
    SDL_DisplayMode mode;
    // Before the window exists, or when SDL cannot tell (a negative index), the first display is
    // used.
    int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {};
    return {mode.w, mode.h};
}

std::vector<WindowSize> DesktopWindow::displaySizes() const {
    std::vector<WindowSize> sizes;
    int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        WindowSize s{mode.w, mode.h};
        // A display lists a size once per refresh rate, so 60 Hz and 144 Hz modes of one size
        // collapse into one entry.
        if (std::find(sizes.begin(), sizes.end(), s) == sizes.end()) sizes.push_back(s);
    }
    for (WindowSize common : {WindowSize{1920, 1080}, WindowSize{1600, 900}, WindowSize{1280, 720}, WindowSize{1024, 576}}) {
        WindowSize d = desktopSize();
        if (common.width <= d.width && common.height <= d.height &&
            std::find(sizes.begin(), sizes.end(), common) == sizes.end())
            sizes.push_back(common);
    }
    std::sort(sizes.begin(), sizes.end(), [](WindowSize a, WindowSize b) {
        return a.width * a.height > b.width * b.height;
    });
    return sizes;
}

void DesktopWindow::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    // The flag changes only when SDL succeeds, so fullscreen() keeps the old state after a
    // failure.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    else logWarning("could not ", on ? "enter" : "leave", " fullscreen: ", SDL_GetError());
}

void DesktopWindow::setVsync(bool on) {
    // Adaptive sync first, which tears rather than stalls when a frame is late.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached when adaptive sync is refused, or to switch syncing off with 0.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void DesktopWindow::resize(WindowSize size) {
    if (window_ && !fullscreen_) SDL_SetWindowSize(window_, size.width, size.height);
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }
