/*
 * Paints the game's pictures on the CPU from signed-distance shapes and hands them out as OpenGL
 * textures kept by name. A request goes to the optional source first, then to the cache, and
 * otherwise to paintPicture, which picks a canvas size and a drawing function. That function lays
 * shapes over one another on a Painter, so the order of its fills is the stacking order, and the
 * float pixels become bytes only at the end. The painting part makes no OpenGL calls; the
 * PictureLibrary methods that create or delete textures need a current context.
 */
#include "desktop/PictureLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <GL/glew.h>

#include "platform/Log.h"

namespace {

// Painting works in units where the picture is 1 high and `aspect` wide, y down, so shapes
// are described once whatever the pixel size. Each shape is a signed distance (negative
// inside); coverage from the distance gives anti-aliased edges for free.
using Sdf = std::function<float(Vec2)>;

float len(Vec2 v) { return v.length(); }

Sdf circle(Vec2 c, float r) { return [=](Vec2 p) { return len(p - c) - r; }; }
// `width` is the whole thickness, centred on `r`: radius 0.40 with width 0.11 covers distances
// 0.345 to 0.455 from the centre.
Sdf ring(Vec2 c, float r, float width) { return [=](Vec2 p) { return std::fabs(len(p - c) - r) - width * 0.5f; }; }
// `half` reaches the outer edge with the rounding included, so a larger `radius` rounds the
// corners without growing the box. A radius equal to the smaller half extent gives fully round
// ends.
Sdf box(Vec2 c, Vec2 half, float radius = 0) {
    return [=](Vec2 p) {
        Vec2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        // Outside, the first term is the distance and the second is 0; inside, the first is 0 and
        // the second is the negative depth to the nearest edge.
        return len(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}
// A stroke with round ends, `r` being half its thickness. The ends must differ, because their
// squared distance is a divisor.
Sdf segment(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // How far along the stroke the nearest point lies, held to 0..1 so that points past an end
        // measure to that end and get a round cap.
        float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
        return len(pa - ba * h) - r;
    };
}
/// A convex polygon, corners in either order.
Sdf polygon(std::vector<Vec2> v) {
    // Needs at least one corner, since v[0] seeds the search. Distances stay squared through the
    // loop, so one root at the end is enough.
    return [v = std::move(v)](Vec2 p) {
        float d = len(p - v[0]) * len(p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            float h = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
            Vec2 b = w - e * h;
            d = std::min(d, b.x * b.x + b.y * b.y);
            // Flips the sign for each edge crossed at p's height on one side of p; an odd number
            // of crossings means inside. Pairing >= with < counts a corner shared by two edges
            // once.
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
// Both operands are copied into the result, so a shape can be grown in a loop by assigning it to
// itself, as gearIcon and starIcon do. Overlaps are covered once, which matters for translucent
// colours.
Sdf unite(Sdf a, Sdf b) { return [=](Vec2 p) { return std::min(a(p), b(p)); }; }
Sdf subtract(Sdf a, Sdf b) { return [=](Vec2 p) { return std::max(a(p), -b(p)); }; }

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShade{0.75f, 0.75f, 0.78f, 1};  ///< second tone of tinted icons

Color mixColor(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A float RGBA canvas that starts fully transparent. Colour is kept straight, not multiplied by
// alpha, and each fill is composited over what is already there.
class Painter {
public:
    // Pixels per unit come from the height alone and serve both axes, so circles stay round at any
    // aspect.
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<float>(h)), pixels_(static_cast<size_t>(w * h * 4), 0.0f) {}
    float aspect() const { return static_cast<float>(w_) / static_cast<float>(h_); }

    void fill(const Sdf& shape, Color c) { fill(shape, [c](Vec2) { return c; }); }
    void fill(const Sdf& shape, const std::function<Color(Vec2)>& color) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Samples at the pixel's centre, hence the half.
                Vec2 p{(static_cast<float>(x) + 0.5f) / px_, (static_cast<float>(y) + 0.5f) / px_};
                // The distance in pixels becomes coverage over a band one pixel wide: 0.5 on the
                // edge, 1 from half a pixel inside. At height 128 a point 0.002 outside is 0.256
                // pixels away and gets 0.244.
                float cover = std::clamp(0.5f - shape(p) * px_, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color c = color(p);
                blend(x, y, c, c.a * cover);
            }
    }
    // A constant distance of -1 counts as fully inside, so every pixel is covered and only the
    // colour varies with height.
    void gradient(Color top, Color bottom) {
        fill([](Vec2) { return -1.0f; }, [=](Vec2 p) { return mixColor(top, bottom, p.y); });
    }
    PaintedImage finish() const {
        PaintedImage img{w_, h_, std::vector<uint8_t>(pixels_.size())};
        for (size_t i = 0; i < pixels_.size(); ++i)
            img.rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i], 0.0f, 1.0f) * 255));
        return img;
    }

private:
    // Source-over compositing. `a` already holds the colour's alpha times the coverage, so c.a is
    // not read here. Over an empty pixel, a = 0.25 keeps the full colour and stores alpha 0.25,
    // which avoids dark fringes around icons.
    void blend(int x, int y, Color c, float a) {
        float* d = &pixels_[static_cast<size_t>((y * w_ + x) * 4)];
        float outA = a + d[3] * (1 - a);
        // Nothing is visible in either layer, and outA is the divisor below.
        if (outA <= 0) return;
        d[0] = (c.r * a + d[0] * d[3] * (1 - a)) / outA;
        d[1] = (c.g * a + d[1] * d[3] * (1 - a)) / outA;
        d[2] = (c.b * a + d[2] * d[3] * (1 - a)) / outA;
        d[3] = outA;
    }
    int w_, h_;
    float px_;
    std::vector<float> pixels_;
};

// Icons: 128 × 128, white with a light second tone, centred at (0.5, 0.5).
constexpr int kIconSize = 128;

// Points right at 0 degrees. With y down, positive angles turn clockwise: at 90 the tip moves from
// (0.82, 0.5) to (0.5, 0.82), which is down.
void arrow(Painter& p, float angleDeg) {
    float a = angleDeg * kDegToRad;
    auto rot = [&](Vec2 v) {
        Vec2 d = v - Vec2{0.5f, 0.5f};
        return Vec2{0.5f + d.x * std::cos(a) - d.y * std::sin(a), 0.5f + d.x * std::sin(a) + d.y * std::cos(a)};
    };
    p.fill(unite(polygon({rot({0.82f, 0.5f}), rot({0.45f, 0.15f}), rot({0.45f, 0.85f})}),
                 segment(rot({0.2f, 0.5f}), rot({0.5f, 0.5f}), 0.11f)),
           kWhite);
}

void steeringWheel(Painter& p) {
    Vec2 c{0.5f, 0.5f};
    p.fill(ring(c, 0.40f, 0.11f), kWhite);
    p.fill(circle(c, 0.11f), kWhite);
    p.fill(unite(unite(segment(c, {0.14f, 0.5f}, 0.045f), segment(c, {0.86f, 0.5f}, 0.045f)),
                 segment(c, {0.5f, 0.88f}, 0.045f)),
           kWhite);
    p.fill(box({0.5f, 0.11f}, {0.025f, 0.05f}, 0.01f), kShade);  // the top mark shows the turn
}

void gearIcon(Painter& p) {
    Vec2 c{0.5f, 0.5f};
    Sdf teeth = circle(c, 0.30f);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4;
        Vec2 d{std::cos(a), std::sin(a)};
        // Each tooth starts at 0.28, within the 0.30 disc, so it joins without a gap; its round
        // tip ends at 0.40 + 0.07 = 0.47, just inside the picture.
        teeth = unite(teeth, segment(c + d * 0.28f, c + d * 0.40f, 0.07f));
    }
    p.fill(subtract(teeth, circle(c, 0.13f)), kWhite);
}

// Paints from back to front: shadow, body, cab, window, bed, sill, wheels, headlight. Horizontal
// positions scale with the aspect, while heights are fixed fractions of the picture.
void vehicle(Painter& p, int index, bool withGround) {
    // Shape per garage slot: jeeps short, trucks long with a load bed, six-wheelers with a third axle.
    constexpr Color kBody[8] = {{0.85f, 0.25f, 0.15f}, {0.2f, 0.4f, 0.8f},   {0.95f, 0.75f, 0.1f}, {0.9f, 0.9f, 0.92f},
                                {0.6f, 0.62f, 0.66f},  {0.35f, 0.42f, 0.22f}, {0.62f, 0.55f, 0.38f}, {0.15f, 0.35f, 0.2f}};
    // Slots count from 1, the table from 0; a slot out of range takes the nearest end. Slots 2, 3,
    // 4, 6 and 7 are therefore the trucks, and 3 and 7 have three axles.
    int i = std::clamp(index, 1, 8) - 1;
    bool truck = i == 1 || i == 2 || i == 3 || i == 5 || i == 6;
    bool threeAxles = i == 2 || i == 6;
    float w = p.aspect();
    float left = w * (truck ? 0.08f : 0.18f), right = w * (truck ? 0.92f : 0.82f);
    float ground = 0.78f, wheelR = truck ? 0.11f : 0.12f;
    Color body = kBody[i], dark{body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1};
    if (withGround) p.fill(box({w * 0.5f, ground + 0.03f}, {(right - left) * 0.55f, 0.025f}, 0.025f), Color{0, 0, 0, 0.35f});
    // Heights are built up from the ground line, so smaller values are higher: for a truck 0.78 -
    // 0.11 - 0.16 = 0.51.
    float bodyTop = ground - wheelR - 0.16f;
    p.fill(box({(left + right) * 0.5f, bodyTop + 0.08f}, {(right - left) * 0.5f, 0.09f}, 0.03f), body);
    // Cab at the front (right), bed or roof behind it.
    float cabLeft = truck ? right - (right - left) * 0.32f : left + (right - left) * 0.25f;
    p.fill(box({(cabLeft + right - 0.03f) * 0.5f, bodyTop - 0.07f}, {(right - 0.03f - cabLeft) * 0.5f, 0.1f}, 0.03f), body);
    p.fill(box({(cabLeft + right - 0.03f) * 0.5f + 0.01f, bodyTop - 0.08f}, {(right - 0.03f - cabLeft) * 0.38f, 0.055f}, 0.015f),
           Color{0.7f, 0.85f, 0.95f, 1});
    if (truck) p.fill(box({(left + cabLeft) * 0.5f - 0.01f, bodyTop - 0.02f}, {(cabLeft - left) * 0.47f, 0.05f}, 0.01f), dark);
    p.fill(box({(left + right) * 0.5f, bodyTop + 0.15f}, {(right - left) * 0.5f, 0.015f}, 0.01f), dark);
    int axles = threeAxles ? 3 : 2;
    // With two axles the second entry is already the front wheel and the third is not read. A
    // six-wheeler at aspect 1.5 has left 0.12 and right 1.38, which puts its wheels at 0.263,
    // 0.516 and 1.237.
    float xs[3] = {left + wheelR * 1.3f, threeAxles ? left + wheelR * 3.6f : right - wheelR * 1.3f, right - wheelR * 1.3f};
    for (int a = 0; a < axles; ++a) {
        // One radius above the ground line, so the tyre just touches it.
        Vec2 c{xs[a], ground - wheelR};
        p.fill(circle(c, wheelR), Color{0.12f, 0.12f, 0.12f, 1});
        p.fill(circle(c, wheelR * 0.45f), Color{0.7f, 0.7f, 0.72f, 1});
    }
    p.fill(circle({right - 0.02f, bodyTop + 0.03f}, 0.02f), Color{1, 0.95f, 0.7f, 1});  // headlight
}

// One palette: the sky fades from skyTop down to skyLow, and `far` and `near` colour the two lines
// of hills.
struct Landscape {
    const char* name;  ///< what the player sees: cards showing it are labelled so
    Color skyTop, skyLow, far, near, sun;
};
// The order is relied on elsewhere: picture names count into it from 1, and landscape() tests the
// index itself for the treeless desert, the snow's tree colour and the night's thin clouds.
constexpr Landscape kLandscapes[4] = {
    {"Hills", {0.35f, 0.6f, 0.95f}, {0.75f, 0.88f, 1.0f}, {0.45f, 0.62f, 0.4f}, {0.3f, 0.5f, 0.2f}, {1, 0.95f, 0.7f}},
    {"Desert", {0.95f, 0.55f, 0.3f}, {1.0f, 0.85f, 0.55f}, {0.85f, 0.62f, 0.38f}, {0.76f, 0.55f, 0.3f}, {1, 0.9f, 0.5f}},
    {"Snow", {0.5f, 0.65f, 0.85f}, {0.88f, 0.92f, 0.98f}, {0.78f, 0.82f, 0.9f}, {0.95f, 0.96f, 1.0f}, {1, 1, 0.95f}},
    {"Night", {0.15f, 0.2f, 0.4f}, {0.5f, 0.45f, 0.6f}, {0.25f, 0.3f, 0.35f}, {0.2f, 0.28f, 0.18f}, {0.95f, 0.95f, 0.85f}},
};

// Works from the back forward, each layer hiding the foot of the one before: sky, sun, clouds, far
// hills, trees, near hills.
void landscape(Painter& p, int variant) {
    const Landscape& t = kLandscapes[std::clamp(variant, 0, 3)];
    float w = p.aspect();
    p.gradient(t.skyTop, t.skyLow);
    p.fill(circle({w * 0.78f, 0.22f}, 0.08f), t.sun);
    // Clouds as in the level's sky: soft white heaps, thinner at night.
    Color cloud{1, 1, 1, variant == 3 ? 0.25f : 0.8f};
    for (Vec2 c : {Vec2{0.18f, 0.16f}, Vec2{0.52f, 0.1f}, Vec2{1.05f, 0.3f}, Vec2{1.3f, 0.08f}}) {
        // The cloud positions are given for a picture 1.78 wide and scaled to this one. At 4 : 3
        // the third moves from 1.05 to about 0.79.
        Vec2 at{c.x * w / 1.78f, c.y};
        // The puffs are united before filling because the colour is translucent; filled one by
        // one, their overlaps would show as denser patches.
        p.fill(unite(unite(circle(at, 0.045f), circle(at + Vec2{0.05f, 0.012f}, 0.035f)),
                     unite(circle(at - Vec2{0.05f, -0.015f}, 0.03f), box(at + Vec2{0, 0.03f}, {0.085f, 0.014f}, 0.014f))),
               cloud);
    }
    // Below each outline is hill: the distance is how far above the outline a point lies.
    auto outline = [](float base, float amp, float freq, float phase) {
        // Both waves stay within -1..1, so the crest keeps within `amp` of `base`: the far hills
        // run between 0.59 and 0.73. The slower cosine makes neighbouring peaks differ.
        return [=](float x) { return base - amp * std::sin(x * freq + phase) * std::cos(x * freq * 0.37f); };
    };
    auto hills = [&](auto crest, Color c) {
        // This is the vertical gap, not the shortest distance, so the softened edge is a little
        // thinner on slopes.
        p.fill([=](Vec2 q) { return crest(q.x) - q.y; },
               [=](Vec2 q) { return mixColor(c, Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1}, (q.y - crest(q.x)) * 2); });
    };
    // Shifts the waves for each variant, so the landscapes differ in outline as well as in colour.
    float phase = static_cast<float>(variant);
    hills(outline(0.66f, 0.07f, 4.0f, 0.4f + phase), mixColor(t.far, t.skyLow, 0.35f));  // hazed by distance
    auto nearCrest = outline(0.78f, 0.06f, 8.0f, 1.3f + phase);
    // A treeline along the near crest, as the scenery rings a level (none in the desert).
    if (variant != 1) {
        Color tree{t.near.r * 0.55f, t.near.g * 0.65f, t.near.b * 0.55f, 1};
        if (variant == 2) tree = {0.2f, 0.32f, 0.25f, 1};
        // Steps vary between 0.047 and 0.077. The unevenness comes from x itself, not from a
        // random generator, so a picture comes out the same each time.
        for (float x = 0.03f; x < w; x += 0.047f + 0.03f * std::fabs(std::sin(x * 13.0f))) {
            float h = 0.05f + 0.03f * std::fabs(std::sin(x * 7.0f + phase));
            // Sinks the tree's base slightly below the crest; the near hills, painted afterwards,
            // cover it, so no gap shows under a tree.
            float ground = nearCrest(x) + 0.01f;
            p.fill(polygon({{x, ground - h}, {x - h * 0.38f, ground}, {x + h * 0.38f, ground}}), tree);
        }
    }
    hills(nearCrest, t.near);
}

// Icons: each paints itself on a square picture, centre (0.5, 0.5).
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kDark{0.3f, 0.3f, 0.35f, 1};  ///< keyholes, lenses, doors

void lockIcon(Painter& p) {
    // Painted first so that the body hides the lower part of the ring and leaves a shackle.
    p.fill(ring({0.5f, 0.38f}, 0.17f, 0.08f), kShade);
    p.fill(box({0.5f, 0.64f}, {0.27f, 0.21f}, 0.05f), kWhite);
    p.fill(unite(circle({0.5f, 0.6f}, 0.05f), segment({0.5f, 0.6f}, {0.5f, 0.72f}, 0.025f)), kDark);
}
void coinIcon(Painter& p) {
    p.fill(circle(kCentre, 0.42f), Color{0.95f, 0.75f, 0.15f, 1});
    p.fill(ring(kCentre, 0.33f, 0.04f), Color{1, 0.9f, 0.45f, 1});
    p.fill(box(kCentre, {0.05f, 0.17f}, 0.02f), Color{0.85f, 0.6f, 0.1f, 1});
}
void starIcon(Painter& p) {
    const Vec2 c = kCentre;
    Sdf star = circle(c, 0.17f);
    for (int i = 0; i < 5; ++i) {
        // Starts straight up, as y points down, and steps by 72 degrees. Neighbouring points share
        // base corners 36 degrees to either side, and the disc fills the middle between the
        // triangles.
        float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        float a1 = a - kPi / 5, a2 = a + kPi / 5;
        star = unite(star, polygon({c + Vec2{std::cos(a), std::sin(a)} * 0.45f, c + Vec2{std::cos(a1), std::sin(a1)} * 0.18f,
                                    c + Vec2{std::cos(a2), std::sin(a2)} * 0.18f}));
    }
    p.fill(star, kWhite);
}
Sdf playMark() { return polygon({{0.38f, 0.3f}, {0.7f, 0.5f}, {0.38f, 0.7f}}); }
void playIcon(Painter& p) { p.fill(playMark(), kWhite); }
// The video buttons carry a white label over the icon: a dark face and a muted mark keep it readable.
void videoIcon(Painter& p) {
    p.fill(box(kCentre, {0.42f, 0.3f}, 0.08f), Color{0.16f, 0.36f, 0.62f, 1});
    p.fill(playMark(), Color{0.3f, 0.46f, 0.72f, 1});
}
void loadingIcon(Painter& p) {
    const Vec2 c = kCentre;
    p.fill([=](Vec2 q) { return ring(c, 0.36f, 0.1f)(q); },
           [=](Vec2 q) {
               // Maps the angle to 0..1, so opacity climbs clockwise from 0.15 to 1 and drops back
               // at the left. The right side, at angle 0, gets 0.575. Turned with time, this reads
               // as a spinner.
               float a = std::atan2(q.y - c.y, q.x - c.x) / (2 * kPi) + 0.5f;
               return Color{1, 1, 1, 0.15f + 0.85f * a};
           });
}
void musicOnIcon(Painter& p) {
    p.fill(unite(unite(circle({0.33f, 0.7f}, 0.1f), circle({0.68f, 0.62f}, 0.1f)),
                 unite(unite(segment({0.42f, 0.7f}, {0.42f, 0.25f}, 0.03f), segment({0.77f, 0.62f}, {0.77f, 0.17f}, 0.03f)),
                       segment({0.42f, 0.25f}, {0.77f, 0.17f}, 0.05f))),
           kWhite);
}
void musicOffIcon(Painter& p) {
    musicOnIcon(p);
    p.fill(segment({0.15f, 0.15f}, {0.85f, 0.85f}, 0.05f), Color{0.9f, 0.2f, 0.2f, 1});
}
void moreAppsIcon(Painter& p) {
    // Comparing floats with == is exact here because both loops use the same literals; the tiles
    // on one diagonal come out white, the others shaded.
    for (float y : {0.3f, 0.7f})
        for (float x : {0.3f, 0.7f}) p.fill(box({x, y}, {0.15f, 0.15f}, 0.05f), x == y ? kWhite : kShade);
}
void checkIcon(Painter& p) {
    p.fill(unite(segment({0.27f, 0.52f}, {0.43f, 0.68f}, 0.06f), segment({0.43f, 0.68f}, {0.74f, 0.34f}, 0.06f)), kWhite);
}
void badgeOwnedIcon(Painter& p) {
    p.fill(circle(kCentre, 0.45f), Color{0.2f, 0.7f, 0.3f, 1});
    checkIcon(p);
}
void nextIcon(Painter& p) {
    arrow(p, 0);
    p.fill(box({0.86f, 0.5f}, {0.04f, 0.3f}, 0.02f), kWhite);
}
void pedalIcon(Painter& p) {
    p.fill(polygon({{0.3f, 0.12f}, {0.7f, 0.12f}, {0.78f, 0.88f}, {0.22f, 0.88f}}), kWhite);
    for (float y : {0.3f, 0.45f, 0.6f, 0.75f}) p.fill(box({0.5f, y}, {0.2f, 0.025f}, 0.02f), kShade);
}
void brakeIcon(Painter& p) {
    p.fill(box(kCentre, {0.36f, 0.26f}, 0.08f), kWhite);
    for (float x : {0.32f, 0.5f, 0.68f}) p.fill(box({x, 0.5f}, {0.04f, 0.16f}, 0.02f), kShade);
}
void tiltIcon(Painter& p) {
    const Vec2 c = kCentre;
    // About 20 degrees, clockwise. The phone is made of polygons because box() is always aligned
    // with the axes.
    float a = 0.35f;
    auto rot = [&](Vec2 v) {
        Vec2 d = v - c;
        return Vec2{c.x + d.x * std::cos(a) - d.y * std::sin(a), c.y + d.x * std::sin(a) + d.y * std::cos(a)};
    };
    p.fill(polygon({rot({0.3f, 0.15f}), rot({0.7f, 0.15f}), rot({0.7f, 0.85f}), rot({0.3f, 0.85f})}), kWhite);
    p.fill(polygon({rot({0.35f, 0.22f}), rot({0.65f, 0.22f}), rot({0.65f, 0.75f}), rot({0.35f, 0.75f})}), kShade);
}
void buttonsIcon(Painter& p) {
    p.fill(polygon({{0.08f, 0.5f}, {0.38f, 0.25f}, {0.38f, 0.75f}}), kWhite);
    p.fill(polygon({{0.92f, 0.5f}, {0.62f, 0.25f}, {0.62f, 0.75f}}), kWhite);
}
/// A bold D or R from strokes on a disc.
void gearLetterIcon(Painter& p, bool drive) {
    p.fill(circle(kCentre, 0.42f), kShade);
    Sdf stem = segment({0.38f, 0.27f}, {0.38f, 0.73f}, 0.055f);
    // Each box ends at x = 0.42, short of the stem's right edge at 0.38 + 0.055 = 0.435, so the
    // curved stroke it cuts from the ring still overlaps the stem.
    Sdf letter = drive ? unite(stem, subtract(ring({0.42f, 0.5f}, 0.2f, 0.11f), box({0.3f, 0.5f}, {0.12f, 0.3f})))
                       : unite(unite(stem, subtract(ring({0.44f, 0.38f}, 0.11f, 0.1f), box({0.32f, 0.38f}, {0.1f, 0.2f}))),
                               segment({0.46f, 0.5f}, {0.64f, 0.73f}, 0.055f));
    p.fill(letter, kWhite);
}
void pauseIcon(Painter& p) {
    p.fill(unite(box({0.36f, 0.5f}, {0.08f, 0.28f}, 0.03f), box({0.64f, 0.5f}, {0.08f, 0.28f}, 0.03f)), kWhite);
}
void cameraIcon(Painter& p) {
    p.fill(box({0.5f, 0.56f}, {0.38f, 0.26f}, 0.06f), kWhite);
    p.fill(box({0.5f, 0.28f}, {0.13f, 0.06f}, 0.03f), kWhite);
    p.fill(ring({0.5f, 0.56f}, 0.14f, 0.06f), kDark);
}
void restartIcon(Painter& p) {
    // The wedge removes the eighth of the ring just above the right-hand side; the arrowhead then
    // sits on the gap's upper end.
    p.fill(subtract(ring(kCentre, 0.3f, 0.1f), polygon({{0.5f, 0.5f}, {0.95f, 0.05f}, {0.95f, 0.5f}})), kWhite);
    p.fill(polygon({{0.68f, 0.12f}, {0.9f, 0.32f}, {0.62f, 0.4f}}), kWhite);
}
void homeIcon(Painter& p) {
    p.fill(polygon({{0.5f, 0.12f}, {0.9f, 0.5f}, {0.1f, 0.5f}}), kWhite);
    p.fill(box({0.5f, 0.66f}, {0.28f, 0.2f}, 0.02f), kWhite);
    p.fill(box({0.5f, 0.74f}, {0.07f, 0.12f}, 0.02f), kDark);
}
void closeIcon(Painter& p) {
    p.fill(unite(segment({0.25f, 0.25f}, {0.75f, 0.75f}, 0.07f), segment({0.75f, 0.25f}, {0.25f, 0.75f}, 0.07f)), kWhite);
}
void timerIcon(Painter& p) {
    p.fill(ring({0.5f, 0.55f}, 0.33f, 0.08f), kWhite);
    p.fill(box({0.5f, 0.12f}, {0.08f, 0.04f}, 0.02f), kWhite);
    p.fill(segment({0.5f, 0.55f}, {0.5f, 0.35f}, 0.035f), kWhite);
}
// Points straight up with its hub at the picture's centre, so turning the whole picture about its
// middle swings the needle around the hub.
void needleIcon(Painter& p) {
    p.fill(polygon({{0.5f, 0.04f}, {0.55f, 0.5f}, {0.5f, 0.56f}, {0.45f, 0.5f}}), Color{0.95f, 0.2f, 0.15f, 1});
    p.fill(circle(kCentre, 0.06f), kWhite);
}
void gaugeIcon(Painter& p) {
    const Vec2 c = kCentre;
    p.fill(circle(c, 0.47f), Color{0.08f, 0.08f, 0.1f, 0.85f});
    p.fill(ring(c, 0.45f, 0.03f), kWhite);
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks, 27 degrees apart, run from the lower left over the top to the lower right.
        // Tick 5 lands at 1.5 pi, straight up, and ticks 0, 5 and 10 are thicker.
        float a = kPi * (0.75f + 1.5f * static_cast<float>(i) / 10);
        Vec2 d{std::cos(a), std::sin(a)};
        p.fill(segment(c + d * 0.33f, c + d * 0.41f, i % 5 == 0 ? 0.02f : 0.01f), kWhite);
    }
}
void fuelIcon(Painter& p) {
    p.fill(box({0.42f, 0.55f}, {0.2f, 0.3f}, 0.04f), kWhite);
    p.fill(segment({0.62f, 0.4f}, {0.78f, 0.55f}, 0.035f), kWhite);
}

struct Icon {
    std::string_view name;  ///< the picture name scenes use
    // A plain function pointer is enough, since the table's lambdas capture nothing, and it lets
    // the table be constexpr.
    void (*paint)(Painter&);
};
constexpr Icon kIcons[] = {
    {"lock", lockIcon},
    {"coin", coinIcon},
    {"star", starIcon},
    {"video", videoIcon},
    {"play", playIcon},
    {"loading", loadingIcon},
    {"music_on", musicOnIcon},
    {"music_off", musicOffIcon},
    {"more_apps", moreAppsIcon},
    {"badge_owned", badgeOwnedIcon},
    {"check", checkIcon},
    {"arrow_right", [](Painter& p) { arrow(p, 0); }},
    {"arrow_down", [](Painter& p) { arrow(p, 90); }},
    {"arrow_left", [](Painter& p) { arrow(p, 180); }},
    {"arrow_up", [](Painter& p) { arrow(p, 270); }},
    {"checkpoint", [](Painter& p) { arrow(p, 270); }},
    {"next", nextIcon},
    {"pedal", pedalIcon},
    {"brake", brakeIcon},
    {"steering_wheel", steeringWheel},
    {"tilt", tiltIcon},
    {"buttons", buttonsIcon},
    {"drive", [](Painter& p) { gearLetterIcon(p, true); }},
    {"reverse", [](Painter& p) { gearLetterIcon(p, false); }},
    {"pause", pauseIcon},
    {"camera", cameraIcon},
    {"restart", restartIcon},
    {"home", homeIcon},
    {"close", closeIcon},
    {"settings", gearIcon},
    {"timer", timerIcon},
    {"needle", needleIcon},
    {"gauge", gaugeIcon},
    {"fuel", fuelIcon},
    {"circle", [](Painter& p) { p.fill(circle(kCentre, 0.48f), kWhite); }},
    {"ring", [](Painter& p) { p.fill(ring(kCentre, 0.42f, 0.1f), kWhite); }},
};

/// Paints the icon called `name`; false when there is none.
bool paintIcon(std::string_view name, Painter& p) {
    for (const Icon& icon : kIcons)
        if (icon.name == name) {
            icon.paint(p);
            return true;
        }
    return false;
}

bool hasSuffix(std::string_view s, std::string_view suffix) {
    // The length test must come first: with a shorter `s` the unsigned subtraction would wrap and
    // substr would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

/// The number after `prefix` ("vehicle_3" → 3), or 0.
int numbered(std::string_view name, std::string_view prefix) {
    // 0 stands for no match, so callers accept numbers from 1 up. The bare prefix gives 0 too.
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) return 0;
    int n = 0;
    for (char ch : name.substr(prefix.size())) {
        // One non-digit rejects the whole name, so "vehicle_icon_3" tested against "vehicle_"
        // gives 0 rather than 3.
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

void background(Painter& p, std::string_view name) {
    // Light so the widget's tint sets the colour; a soft pattern keeps large areas alive.
    p.gradient(Color{1, 1, 1, 1}, Color{0.78f, 0.78f, 0.8f, 1});
    // Gives each name its own ring centre. A remainder of 37 makes the seed 3.7, whose fraction
    // 0.7 puts the centre at 0.64 of the width. The hash is the standard library's, so another
    // library may place it elsewhere.
    float seed = static_cast<float>(std::hash<std::string_view>{}(name) % 97) * 0.1f;
    float w = p.aspect();
    for (int i = 0; i < 7; ++i) {
        float r = 0.25f + 0.18f * static_cast<float>(i);
        // The centre lies just below the bottom edge, so the rings show as arcs, with radii from
        // 0.25 to 1.33.
        p.fill(ring({w * (0.15f + 0.7f * std::fmod(seed, 1.0f)), 1.05f}, r, 0.012f), Color{1, 1, 1, 0.18f});
    }
}

}  // namespace

// Must use the same number range and index as the "environment_" branch of paintPicture, or a
// card's label would not match its picture. The view refers to a string literal and so stays
// valid.
std::string_view landscapeShown(std::string_view name) {
    if (int n = numbered(name, "environment_"); n >= 1 && n <= 3) return kLandscapes[n - 1].name;
    return {};
}

// `out` is assigned only on success. A number outside its range falls through to the later tests,
// so "vehicle_9" ends at the icon table and returns false.
bool paintPicture(std::string_view name, PaintedImage& out) {
    if (int n = numbered(name, "vehicle_icon_"); n >= 1 && n <= 8) {
        Painter p(192, 128);
        vehicle(p, n, false);
        out = p.finish();
        return true;
    }
    if (int n = numbered(name, "vehicle_"); n >= 1 && n <= 8) {
        Painter p(384, 256);
        vehicle(p, n, true);
        out = p.finish();
        return true;
    }
    if (int n = numbered(name, "environment_"); n >= 1 && n <= 3) {
        Painter p(320, 240);  // the cards' 4 : 3
        landscape(p, n - 1);
        out = p.finish();
        return true;
    }
    // Slides reach the fourth landscape, night, which the "environment_" names leave out.
    if (int n = numbered(name, "slide_"); n >= 1 && n <= 4) {
        Painter p(640, 360);
        landscape(p, n - 1);
        out = p.finish();
        return true;
    }
    if (hasSuffix(name, "_background")) {
        Painter p(320, 180);
        background(p, name);
        out = p.finish();
        return true;
    }
    Painter p(kIconSize, kIconSize);
    if (!paintIcon(name, p)) return false;
    out = p.finish();
    return true;
}

// Deletes only what this class uploaded; pictures from a source never enter the map.
PictureLibrary::~PictureLibrary() {
    for (auto& [name, pic] : pictures_)
        if (pic.texture) glDeleteTextures(1, &pic.texture);
    if (white_) glDeleteTextures(1, &white_);
}

uint32_t PictureLibrary::white() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // A filter without mipmaps is required: the default minifying filter expects a full mipmap
        // chain, which is not supplied for this texture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// The returned reference to a cached picture stays valid as long as the library, because std::map
// never moves its elements and nothing is erased.
const Picture& PictureLibrary::get(const std::string& name) {
    // Asked before the cache and never stored in it, so the source can give a different picture at
    // each call and takes precedence over one painted earlier.
    if (source_ && source_->takes(name)) return source_->draw(name);
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    Picture pic;
    PaintedImage img;
    if (name.empty()) {
        pic.kind = Picture::Kind::Flat;
    } else if (name == "panel" || name == "level") {
        pic.kind = Picture::Kind::Panel;
    } else if (name == "button") {
        pic.kind = Picture::Kind::Button;
    } else if (paintPicture(name, img)) {
        pic.kind = Picture::Kind::Texture;
        pic.spins = name == "loading";
        pic.aspect = static_cast<float>(img.width) / static_cast<float>(img.height);
        glGenTextures(1, &pic.texture);
        glBindTexture(GL_TEXTURE_2D, pic.texture);
        // The rows are packed without padding. The setting is global and stays in force for later
        // uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        // Must follow the upload of the base level. The minifying filter set next reads these
        // smaller levels when a picture is drawn below its painted size.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Keeps filtering at the border from mixing in pixels from the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // The fallback is cached like any other picture, so the warning appears once for each
        // name, not on every frame.
        logWarning("picture \"", name, "\": no such picture; drawn as a panel");
        pic.kind = Picture::Kind::Panel;
    }
    return pictures_.emplace(name, pic).first->second;
}
