#pragma once
// What the fuzz targets share: folders of the process's own, writing an input where the game
// reads it, and playing a scene of a whole game built on a copy of the shipped assets.
//
// Build and run them with scripts/fuzz.sh. A target given OFFROAD_FUZZ_WRITE_SEED=DIR writes
// the seed the game itself would make into DIR and exits.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

/// A fresh folder, removed when the process exits.
std::filesystem::path privateFolder(const char* name);
/// A private copy of the shipped assets, made once per process.
const std::filesystem::path& assetsCopy();
void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size);
void writeFile(const std::filesystem::path& file, std::string_view text);
/// Every log line must stay one line; anything else stops the run as a finding.
void checkLogLines();
/// Stops the run as a finding when `line` spans several lines.
void requireOneLine(const std::string& line);
/// Builds a game on `assets`, loads `scene` and plays a few frames, as the runner would.
void playScene(const std::filesystem::path& assets, const std::string& scene);
/// The folder named by OFFROAD_FUZZ_WRITE_SEED, or empty.
std::filesystem::path seedFolder();

}  // namespace fuzz
