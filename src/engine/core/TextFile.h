#pragma once
// Reading a whole file the game was pointed at (scenes, templates, the index, runner scripts,
// settings). Only a regular file of a sane size is read: a FIFO would block the start, and a
// device such as /dev/zero would never end.

#include <cstddef>
#include <filesystem>
#include <string>

constexpr size_t kMaxTextFileBytes = size_t{16} << 20;

/// Reads `path` into `text`. Empty string on success, else one line "<shownName>: expected …".
std::string readTextFile(const std::filesystem::path& path, const std::string& shownName, std::string& text,
                         size_t maxBytes = kMaxTextFileBytes);
