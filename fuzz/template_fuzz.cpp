// Any bytes as a template that a scene places, beside the shipped templates it may name.
// Seeds: the shipped templates.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        fuzz::checkLogLines();
        const std::filesystem::path& copy = fuzz::assetsCopy();
        fuzz::writeFile(copy / "scenes" / "Level1.json",
                        R"({"nodes": [{"prefab": "FuzzTemplate"}, {"prefab": "FuzzTemplate", "name": "Second"}]})");
        return copy;
    }();
    fuzz::writeFile(assets / "prefabs" / "FuzzTemplate.json", data, size);
    fuzz::playScene(assets, "Level1");
    return 0;
}
