#pragma once
// A level's content as the simulation sees it: the scene file and every template it reaches
// (the vehicles, the terrain, the props), but not its UI canvases, whose layout cannot change
// how a run drives. A recording whose level hashes differently is not offered or verified.

#include <cstdint>
#include <string>
#include <string_view>

class AssetLibrary;

/// 0 with `error` set when the scene or one of its templates cannot be read.
uint64_t levelContentHash(AssetLibrary& assets, std::string_view scene, std::string& error);
