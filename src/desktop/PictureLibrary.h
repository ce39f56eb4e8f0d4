#pragma once
// The game's pictures, painted at first use so nothing is shipped. An `ImageWidget`'s
// `picture` names one; its colour tints it (icons are drawn white so the tint colours them).
//
// Drawn as vector shapes (crisp at any size and aspect):
//   ""  a flat colour panel    "panel"  rounded panel    "button"  rounded, lit from above
//   "level"  rounded tile
// Painted textures:
//   icons: "lock", "coin", "star", "video", "loading" (spins), "music_on", "music_off",
//     "more_apps", "badge_owned", "arrow_left", "arrow_right", "arrow_up", "arrow_down",
//     "pedal", "brake", "steering_wheel", "tilt", "buttons", "drive", "reverse", "pause",
//     "play", "camera", "restart", "home", "next", "close", "check", "settings", "timer",
//     "needle", "gauge", "checkpoint", "fuel", "circle", "ring"
//   pictures: "vehicle_1" … "vehicle_8" and "vehicle_icon_1" … "vehicle_icon_8" (the garage's
//     vehicles in order), "environment_1" … "environment_3", "slide_1" … "slide_4" (the main menu's
//     backdrops: hills, desert, snow, night),
//     "menu_background", "garage_background", "levels_background", "environment_background"
//     (any name ending in "_background" gets a background)
// An unknown name draws as a rounded panel and is reported once.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

struct Picture {
    enum class Kind { Flat, Panel, Button, Texture };
    Kind kind = Kind::Flat;
    uint32_t texture = 0;  ///< GL texture for Kind::Texture
    bool spins = false;    ///< turns with time ("loading")
    float aspect = 1;      ///< width ÷ height the picture was painted at
};

/// Straight-alpha RGBA pixels, rows from the top.
struct PaintedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
/// Paints a texture picture by name; false when the name is not a painted one. Pure, for tests.
bool paintPicture(std::string_view name, PaintedImage& out);

/// The kind of land an "environment_N" picture shows ("Hills", "Desert", "Snow"), for the
/// cards that name it; empty for any other picture.
std::string_view landscapeShown(std::string_view name);

/// Pictures drawn by someone else (the vehicles from their 3D models). It is asked on every
/// use of a name it takes, so its picture may change from frame to frame.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual bool takes(std::string_view name) = 0;
    virtual const Picture& draw(std::string_view name) = 0;
};

class PictureLibrary {
public:
    PictureLibrary() = default;
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    /// The picture for a name, painted and uploaded on first use.
    const Picture& get(const std::string& name);
    /// Names `source` takes are drawn by it instead of painted (nullptr: none).
    void setSource(PictureSource* source) { source_ = source; }
    /// A 1 × 1 white texture for flat fills.
    uint32_t white();

private:
    std::map<std::string, Picture, std::less<>> pictures_;
    uint32_t white_ = 0;
    PictureSource* source_ = nullptr;
};
