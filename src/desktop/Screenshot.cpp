/*
 * Reads the back buffer into tightly packed RGB, turns it top row first and writes it as PNG
 * through a private copy of stb_image_write.
 */
#include "desktop/Screenshot.h"

#include <algorithm>

#include <GL/glew.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

Screenshot captureFramebuffer(int width, int height) {
    Screenshot s{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 3)};
    // With the default alignment of 4, a row of 5 pixels would take 16 bytes instead of 15 and
    // overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, s.rgb.data());
    // GL's rows start at the bottom.
    size_t row = static_cast<size_t>(width) * 3;
    // Swapping stops at the middle: for height 5, rows 0-4 and 1-3 trade places and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(s.rgb.begin() + static_cast<long>(static_cast<size_t>(y) * row),
                         s.rgb.begin() + static_cast<long>(static_cast<size_t>(y + 1) * row),
                         s.rgb.begin() + static_cast<long>(static_cast<size_t>(height - 1 - y) * row));
    return s;
}

std::string savePng(const std::filesystem::path& file, const Screenshot& shot) {
    std::error_code ec;
    // The error is ignored here because a missing folder makes the write below fail.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3))
        return file.string() + ": could not write the screenshot";
    return {};
}
