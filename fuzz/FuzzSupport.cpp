/*
 * Keeps the disk state of a fuzz process and drives a whole game over it. privateFolder records
 * each temporary folder in one list, which an exit handler walks to delete them; assetsCopy and
 * playScene hold theirs in function statics, so later inputs in the same process reuse them. Text
 * that breaks the one-line rule ends in a trap, whether it comes from the log, a failed setup or a
 * scene.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/LogSink.h"

namespace fuzz {

namespace {
std::vector<std::filesystem::path>& folders() {
    static std::vector<std::filesystem::path> list;
    return list;
}
void removeFolders() {
    std::error_code ignored;
    for (const auto& folder : folders()) std::filesystem::remove_all(folder, ignored);
}
}  // namespace

std::filesystem::path privateFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("offroad-fuzz-") + name + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) std::abort();
    // The list is empty only for the first folder, so the handler is registered once. Calling
    // folders() first also builds the static list before the registration, so at exit the handler
    // runs before the list is destroyed.
    if (folders().empty()) std::atexit(removeFolders);
    folders().push_back(pattern);
    return pattern;
}

const std::filesystem::path& assetsCopy() {
    static const std::filesystem::path copy = [] {
        std::filesystem::path folder = privateFolder("assets");
        std::filesystem::copy(defaultAssetsDir(), folder, std::filesystem::copy_options::recursive);
        return folder;
    }();
    return copy;
}

void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
}

void writeFile(const std::filesystem::path& file, std::string_view text) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a caller opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void requireOneLine(const std::string& line) {
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) __builtin_trap();
}

void checkLogLines() {
    logging::setSink([](LogLevel, std::string_view line) { requireOneLine(std::string(line)); });
}

void playScene(const std::filesystem::path& assets, const std::string& scene) {
    static const std::filesystem::path data = privateFolder("data");
    GameOptions options;
    options.assetsDir = assets;
    options.dataDir = data;
    std::string error;
    auto game = Game::create(options, error);
    if (!game) {
        requireOneLine(error);
        return;
    }
    Runtime& runtime = game->runtime();
    error = runtime.loadSceneNow(scene);
    requireOneLine(error);
    if (!error.empty()) return;
    for (int frame = 0; frame < 5 && runtime.sceneError().empty(); ++frame) runtime.frame(1.0f / 60.0f);
    requireOneLine(runtime.sceneError());
}

std::filesystem::path seedFolder() {
    const char* folder = std::getenv("OFFROAD_FUZZ_WRITE_SEED");
    return folder && *folder ? folder : std::filesystem::path();
}

}  // namespace fuzz
