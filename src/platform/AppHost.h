#pragma once
// What the game may ask of the program around it.

#include <string_view>

class AppHost {
public:
    virtual ~AppHost() = default;
    /// Ends the run loop after the current frame; the store is flushed first.
    virtual void quit() = 0;
    /// Opens an http or https address in the browser; anything else is refused and logged.
    virtual void openUrl(std::string_view url) = 0;
    /// Opens the player's settings screen where the program has one (the desktop game).
    virtual void openSettings() = 0;
};
