/*
 * Picks the folder for the player's data by trying sources in a fixed order, the first usable one
 * winning, without checking that it exists.
 */
#include "engine/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

const char* environment(const char* name) {
    // An empty variable counts as unset, so HOME="" falls through to the password database.
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path homeDir() {
    if (const char* home = environment("HOME")) return home;
    passwd entry{};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    // A user without an entry gives 0 and a null `found`. pw_dir points into `buffer`, so the
    // returned path must copy it.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path defaultDataDir(const std::filesystem::path& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
    if (const char* dir = environment("OFFROAD_DATA_DIR")) return dir;
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = environment("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "offroad";
    const std::filesystem::path home = homeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / "offroad";
}
