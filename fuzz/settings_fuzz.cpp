// Any bytes as the desktop settings file: settings, each bad value a warning of one line.
// Seed: the file the game saves with its defaults.
#include "FuzzSupport.h"

#include <cstdlib>

#include "desktop/DesktopSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const std::filesystem::path seeds = fuzz::seedFolder(); !seeds.empty()) {
        std::exit(saveDesktopSettings(seeds / "defaults.json", DesktopSettings{}).empty() ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = fuzz::privateFolder("settings") / "settings.json";
    fuzz::writeFile(file, data, size);
    const SettingsLoad load = loadDesktopSettings(file);
    for (const std::string& warning : load.warnings) fuzz::requireOneLine(warning);
    return 0;
}
