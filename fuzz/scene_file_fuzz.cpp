// Any bytes as a level's scene file: a scene that plays, or one error line; never a crash,
// a hang or a leak. Seeds: the shipped scenes.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        fuzz::checkLogLines();
        return fuzz::assetsCopy();
    }();
    fuzz::writeFile(assets / "scenes" / "Level1.json", data, size);
    fuzz::playScene(assets, "Level1");
    return 0;
}
