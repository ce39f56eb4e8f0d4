#pragma once
// How a label's text is laid out in its box, as the UI drawer draws it: lines broken at spaces
// to the box's width (a word wider than the box keeps a line of its own and overflows it), each
// `kTextLineSpacing` text sizes apart. The layout test measures with the same rules, so a text
// that would spill out of its box is caught before a player sees it cut.

#include <memory>
#include <span>
#include <string_view>

#include "platform/Math.h"

struct ImFont;

inline constexpr const char* kGameFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr float kGameFontSize = 64.0f;    ///< px the game font is baked at; texts scale from it
inline constexpr float kTextLineSpacing = 1.15f; ///< line pitch, in text sizes

struct TextLine {
    const char* begin;
    const char* end;  ///< trailing spaces left out
    float width;      ///< px
};

/// Lays `text` out at `size` px in a box `wrap` px wide. Returns the number of lines; the first
/// `out.size()` of them are stored.
size_t layoutText(const ImFont& font, float size, std::string_view text, float wrap, std::span<TextLine> out);

/// The game font loaded on its own, to measure texts without a window.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    bool loaded() const { return font_ != nullptr; }
    /// Width of the widest line (or of the widest word, when one is too wide for the box and
    /// would be broken) and height of all lines, px, of `text` laid out as drawn.
    Vec2 measure(std::string_view text, float size, float wrap) const;

private:
    struct Atlas;
    std::unique_ptr<Atlas> atlas_;
    ImFont* font_ = nullptr;
};
