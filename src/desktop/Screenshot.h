#pragma once
// Screenshots: the window's picture read back from OpenGL and saved as PNG.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  ///< rows from the top, 3 bytes a pixel
};

/// Reads the current framebuffer (call before the buffer swap).
Screenshot captureFramebuffer(int width, int height);
/// Writes a PNG; empty on success, else one line.
std::string savePng(const std::filesystem::path& file, const Screenshot& shot);
