#pragma once
// The game window and its OpenGL 3.3 core context (SDL2 + GLEW).

#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
struct DesktopSettings;

struct WindowSize {
    int width = 0, height = 0;  ///< px
    bool operator==(const WindowSize&) const = default;
};

/// The window size to open with: the saved one when it fits the desktop, else the desktop's
/// (with a warning for a saved size that does not fit). Pure, for tests.
WindowSize chooseWindowSize(WindowSize saved, WindowSize desktop, std::string& warning);

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Opens the window; empty on success, else one line. `fullscreen` as the player chose it.
    std::string open(const char* title, const DesktopSettings& settings, bool fullscreen);

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    WindowSize drawableSize() const;
    WindowSize desktopSize() const;
    /// Window sizes the display offers, largest first, without repeats.
    std::vector<WindowSize> displaySizes() const;

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void setVsync(bool on);
    void resize(WindowSize size);
    void swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};
