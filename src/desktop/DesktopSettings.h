#pragma once
// The desktop's own settings (window, sound, keys, controller), kept apart from the player's progress in
// $XDG_CONFIG_HOME/offroad/settings.json (~/.config/offroad/settings.json without it).
//
// A bad value in the file is reported in one line naming the file and field and falls back to
// its default; the rest of the file still counts. Saving writes a temporary file and renames
// it, so a crash mid-save never leaves a half-written file.

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/KeyBindings.h"
#include "desktop/PadBindings.h"

struct DesktopSettings {
    int width = 0, height = 0;   ///< px, window size; 0 × 0: the desktop's size (less a margin)
    bool fullscreen = false;
    bool vsync = true;
    float masterVolume = 0.8f;   ///< 0 … 1
    float cameraShake = 1.0f;    ///< 0 … 1, how much a landing shakes the view
    bool touchMode = false;      ///< on-screen controls and emulated tilt, as on a phone
    bool adverts = true;         ///< house adverts between runs
    bool frameStats = false;     ///< the frame-time overlay (F3)
    float gameSpeed = 1;         ///< 0.5 … 1: game time slower than real time; below 1 a run is assisted
    float renderScale = 0;       ///< share of the window's resolution the 3D view is drawn at, 0.25 … 1; 0: automatic
    KeyBindings bindings = KeyBindings::defaults();
    PadBindings pad = PadBindings::defaults();  ///< the game controller's buttons and axes
    StickShape stick;                           ///< steering from the controller's stick
    float cameraDistance = 0;                   ///< m further back than the game's chase camera, −2 … 8
    float cameraHeight = 0;                     ///< m higher than the game's chase camera, −1 … 4
    float fovOffset = 0;                        ///< degrees added to the field of view, −10 … 30
    float rumble = 1.0f;                        ///< controller rumble on knocks, landings and crashes, 0 … 1
    float hudScale = 1.0f;                      ///< the level HUD's size, 0.75 … 1.5; menus keep theirs
    bool colourBlindSafe = false;               ///< sky blue and orange for the arrow and split times

    bool operator==(const DesktopSettings&) const = default;
};

/// Where the settings live; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path defaultSettingsPath();

struct SettingsLoad {
    DesktopSettings settings;
    std::vector<std::string> warnings;  ///< one line each, "file: field: expected …"
};
/// Reads the file; a missing file gives the defaults without a warning.
SettingsLoad loadDesktopSettings(const std::filesystem::path& file);
/// Writes the file (creating its folder); empty on success, else one line.
std::string saveDesktopSettings(const std::filesystem::path& file, const DesktopSettings& settings);
