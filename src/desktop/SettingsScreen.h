#pragma once
// The desktop settings screen (F2): window size, fullscreen, vsync, volume, touch mode,
// adverts, the frame-time overlay, and the key bindings. Every change applies at once.

#include <optional>
#include <vector>

#include "desktop/DesktopSettings.h"
#include "desktop/DesktopWindow.h"

class SettingsScreen {
public:
    bool isOpen() const { return open_; }
    void toggle() { open_ = !open_; waiting_.reset(); }

    /// Draws the screen; true when `settings` changed.
    bool draw(DesktopSettings& settings, const std::vector<WindowSize>& sizes);
    /// While a binding waits for its key, takes the next key press: Escape cancels, Backspace
    /// clears the slot, F1–F3 stay the desktop's. True when the press was taken; `changed`
    /// tells whether the bindings changed.
    bool takeKey(int scancode, DesktopSettings& settings, bool& changed);
    bool waitingForKey() const { return waiting_.has_value(); }

private:
    struct Slot {
        BindAction action;
        size_t slot;
    };
    bool open_ = false;
    std::optional<Slot> waiting_;
};
