#pragma once
// Where the player's progress lives.

#include <filesystem>

/// The progress folder: `explicitDir` when given (the runner's --data-dir), else
/// $OFFROAD_DATA_DIR, else $XDG_DATA_HOME/offroad, else ~/.local/share/offroad.
/// Empty when there is no home folder to fall back on. Creates nothing.
std::filesystem::path defaultDataDir(const std::filesystem::path& explicitDir = {});
