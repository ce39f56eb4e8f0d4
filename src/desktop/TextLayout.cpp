/*
 * Breaks text into lines and measures it. layoutText walks the string once, asking ImGui where
 * each line must wrap; TextMeasure bakes the font into an atlas of its own and runs the same walk
 * to size a text without a window.
 */
#include "desktop/TextLayout.h"

#include <algorithm>
#include <cfloat>

#include <imgui.h>

size_t layoutText(const ImFont& font, float size, std::string_view text, float wrap, std::span<TextLine> out) {
    const char* s = text.data();
    const char* end = s + text.size();
    const float scale = size / font.FontSize;
    size_t count = 0;
    while (s < end) {
        const char* nl = std::find(s, end, '\n');
        const char* e = font.CalcWordWrapPositionA(scale, s, nl, wrap);
        // On an empty line the wrap position is `s` itself; taking one character anyway keeps the
        // loop from running forever.
        if (e == s) e = std::min(s + 1, end);
        const char* trimmed = e;
        while (trimmed > s && trimmed[-1] == ' ') --trimmed;
        // Lines past the end of `out` are still counted, so measure() gets the full height of a
        // text longer than its 16 stored lines.
        if (count < out.size()) out[count] = {s, trimmed, font.CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x};
        ++count;
        s = e;
        while (s < end && *s == ' ') ++s;
        if (s < end && *s == '\n') ++s;
    }
    return count;
}

struct TextMeasure::Atlas {
    ImFontAtlas fonts;
};

TextMeasure::TextMeasure() : atlas_(std::make_unique<Atlas>()) {
    ImFontConfig config;
    config.OversampleH = 2;  // as the window bakes it
    font_ = atlas_->fonts.AddFontFromFileTTF(kGameFontFile, kGameFontSize, &config, atlas_->fonts.GetGlyphRangesDefault());
    if (font_ && !atlas_->fonts.Build()) font_ = nullptr;
}

TextMeasure::~TextMeasure() = default;

Vec2 TextMeasure::measure(std::string_view text, float size, float wrap) const {
    if (!font_) return {};
    TextLine lines[16];
    size_t n = layoutText(*font_, size, text, wrap, lines);
    float width = 0;
    for (size_t i = 0; i < std::min(n, std::size(lines)); ++i) width = std::max(width, lines[i].width);
    // A word too wide for the box is broken inside, which reads as cut: it counts whole.
    for (size_t at = 0; at < text.size();) {
        size_t wordEnd = std::min(text.find_first_of(" \n", at), text.size());
        width = std::max(width, font_->CalcTextSizeA(size, FLT_MAX, 0, text.data() + at, text.data() + wordEnd).x);
        at = wordEnd + 1;
    }
    // Height uses the uncapped count: three lines at size 20 give 20 * 1.15 * 3 = 69 px.
    return {width, size * kTextLineSpacing * static_cast<float>(n)};
}
