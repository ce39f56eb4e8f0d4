// libFuzzer target: any bytes as a scene file must give a scene or one error line, never a
// crash, a hang or a leak.
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DOFFROAD_FUZZ=ON
//   cmake --build build-fuzz --target scene_file_fuzz && build-fuzz/fuzz/scene_file_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AssetLibrary.h"
#include "engine/core/PlatformComponents.h"
#include "engine/core/Scheduler.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {
std::filesystem::path setUp() {
    auto dir = std::filesystem::temp_directory_path() / "offroad-scene-fuzz";
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": [{"name": "F", "file": "f.json"}]})";
    std::ofstream(dir / "prefabs" / "Box.json")
        << R"({"name": "Box", "components": [{"type": "MeshRenderer", "shape": "box"}], "children": [{"name": "Lid"}]})";
    registerPlatformComponents();
    logging::setMinLevel(LogLevel::Error);
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = setUp();
    std::ofstream(dir / "scenes" / "f.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
    AssetLibrary assets(dir);
    if (!assets.loadIndex().empty()) return 0;
    Scheduler scheduler;
    Random random;
    Services services;
    services.resources = &assets;
    services.scheduler = &scheduler;
    services.random = &random;
    Scene scene(services, "F", 0);
    std::string error = assets.buildScene(scene, "F");
    if (!error.empty() && error.find('\n') != std::string::npos) __builtin_trap();  // one line only
    return 0;
}
