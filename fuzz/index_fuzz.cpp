// Any bytes as the scene index; what it lists first is played. Seed: the shipped index.
#include "FuzzSupport.h"

#include "engine/core/AssetLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        fuzz::checkLogLines();
        return fuzz::assetsCopy();
    }();
    fuzz::writeFile(assets / "scenes" / "index.json", data, size);
    AssetLibrary library(assets);
    const std::string error = library.loadIndex();
    fuzz::requireOneLine(error);
    if (error.empty() && library.sceneCount() > 0) fuzz::playScene(assets, *library.sceneName(0));
    return 0;
}
