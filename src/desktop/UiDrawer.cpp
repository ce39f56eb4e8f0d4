#include "desktop/UiDrawer.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "desktop/PictureLibrary.h"
#include "desktop/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "platform/Widgets.h"

namespace {

constexpr float kHoverLift = 1.12f;        ///< brightness of a button under the pointer
constexpr float kPressDim = 0.78f;         ///< brightness of a held button
constexpr float kPressSink = 2.0f;         ///< px a held button moves down
constexpr float kInactiveDim = 0.55f;      ///< a button that does nothing
constexpr float kSpinDegreesPerSecond = 300.0f;
constexpr float kPanelRounding = 14.0f;    ///< canvas units of corner radius (at most half the shorter side)
constexpr int kRadialSegments = 48;
constexpr size_t kMaxLines = 16;            ///< lines of one label drawn; more are cut
constexpr float kFocusRing = 5.0f;          ///< canvas units: the focused button's ring
constexpr float kFocusLift = 1.15f;         ///< brightness of the focused button

/// 2D affine map in screen pixels (origin bottom left).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine then(const Affine& inner) const {  // this ∘ inner
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d, c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
    }
    // Exact comparison works because transformOf leaves the default values untouched when nothing
    // is rotated.
    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    static Affine rotation(Vec2 pivot, float degrees) {
        float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        // The offset is the pivot minus the rotated pivot, so the pivot maps to itself. For pivot
        // (10, 0) and 90 degrees it is (10, -10), which keeps (10, 0) in place and sends (12, 0)
        // to (10, 2).
        return {cs, -sn, sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
    }
};

// A node without its own UiRect gets its layout box, converted from canvas units to screen pixels.
UiBox screenBox(const SceneNode& n) {
    if (const UiRect* r = n.getComponent<UiRect>()) return r->screenRect();
    UiBox b = uiLayoutBox(n);
    return {UiCanvas::toScreen(b.min), UiCanvas::toScreen(b.max)};
}

Vec2 pivotOf(const SceneNode& n) {
    if (const UiRect* r = n.getComponent<UiRect>()) return UiCanvas::toScreen(r->canvasPosition());
    return screenBox(n).center();
}

/// Rotations of the node and its ancestors, each about its own pivot (angles in degrees,
/// counter-clockwise on screen as the node's z angle).
Affine transformOf(const SceneNode& n) {
    Affine m;
    for (const SceneNode* k = &n; k && !k->getComponent<UiCanvas>(); k = k->parent()) {
        float z = k->localEulerAngles().z;
        // The ancestor's rotation goes outside what has been gathered, so the node's own turn
        // applies first and the outermost last. Skipping 0 and 360 keeps the map an exact
        // identity.
        if (z != 0 && z != 360) m = Affine::rotation(pivotOf(*k), z).then(m);
    }
    return m;
}

/// The scroll views above the node clip it; returns false when nothing is left.
bool clipOf(const SceneNode& n, UiBox& clip) {
    // Starts unbounded and shrinks to the overlap of the enabled scroll views. The walk begins at
    // the parent, so a scroll view does not clip its own node's picture.
    clip = {{-FLT_MAX, -FLT_MAX}, {FLT_MAX, FLT_MAX}};
    for (const SceneNode* k = n.parent(); k; k = k->parent())
        if (const UiScrollView* s = k->getComponent<UiScrollView>(); s && s->enabled()) {
            UiBox b = screenBox(*k);
            clip.min = {std::max(clip.min.x, b.min.x), std::max(clip.min.y, b.min.y)};
            clip.max = {std::min(clip.max.x, b.max.x), std::min(clip.max.y, b.max.y)};
        }
    return clip.min.x < clip.max.x && clip.min.y < clip.max.y;
}

ImU32 toImColor(Color c) {
    // The clamp matters for hovered buttons, whose brightened channels can exceed 1.
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// Alpha is left alone, so dimming or lifting a button does not change its transparency.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

struct UiDrawer::Frame {
    ImDrawList* list;
    PointerView pointer;
    double time;
    float screenHeight;
    const UiButton* focused;  ///< drawn with the focus ring; null while the pointer is in use
    // On a 720 px high screen, y = 700 from the bottom becomes 20 from the top.
    ImVec2 im(Vec2 p) const { return {p.x, screenHeight - p.y}; }
};

namespace {

/// The part of `box` that a fill of `amount` shows, with the picture's matching uv corners.
void filledPart(const UiBox& box, FillMethod method, float amount, UiBox& part, UiBox& uv) {
    part = box;
    uv = {{0, 0}, {1, 1}};  // uv.min at the box's top left, uv.max at its bottom right
    if (method == FillMethod::Horizontal) {
        part.max.x = box.min.x + (box.max.x - box.min.x) * amount;
        uv.max.x = amount;
    } else if (method == FillMethod::Vertical) {
        part.max.y = box.min.y + (box.max.y - box.min.y) * amount;
        // A vertical fill grows from the bottom, so the top of the picture is cut: an amount of
        // 0.25 shows the lowest quarter of the box with v from 0.75 to 1. Other methods than these
        // two leave the full box.
        uv.min.y = 1 - amount;
    }
}

void texturedQuad(const UiDrawer::Frame& f, ImTextureID tex, const UiBox& part, const UiBox& uv, const Affine& m, ImU32 col) {
    // Corners from the top left, clockwise on screen.
    Vec2 tl{part.min.x, part.max.y}, tr{part.max.x, part.max.y}, br{part.max.x, part.min.y}, bl{part.min.x, part.min.y};
    f.list->AddImageQuad(tex, f.im(m(tl)), f.im(m(tr)), f.im(m(br)), f.im(m(bl)), {uv.min.x, uv.min.y},
                         {uv.max.x, uv.min.y}, {uv.max.x, uv.max.y}, {uv.min.x, uv.max.y}, col);
}

/// A pie of `amount` of the box, from the top clockwise, cut at the box's edges.
void radialFill(const UiDrawer::Frame& f, ImTextureID tex, const UiBox& box, float amount, const Affine& m, ImU32 col) {
    if (amount <= 0) return;
    Vec2 c = box.center(), half = box.size() * 0.5f;
    // Room for the 49 evenly spaced angles and up to four corners.
    std::array<float, kRadialSegments + 5> angles{};  // degrees swept from the top, 0 … 360 × amount
    size_t n = 0;
    float sweep = 360.0f * amount;
    for (int i = 0; i <= kRadialSegments; ++i) angles[n++] = sweep * static_cast<float>(i) / kRadialSegments;
    float cornerA = std::atan2(half.x, half.y) * kRadToDeg;  // from the top toward the right
    // Corners within the sweep get their own point, or the fan would cut straight across them. A
    // square has them at 45, 135, 225 and 315 degrees, so half a fill adds the first two.
    for (float corner : {cornerA, 180 - cornerA, 180 + cornerA, 360 - cornerA})
        if (corner < sweep) angles[n++] = corner;
    // The corners were appended at the end; the fan needs its rim points in sweep order.
    std::sort(angles.begin(), angles.begin() + static_cast<long>(n));
    auto edgePoint = [&](float fromTop) {
        // Converts clockwise from the top into the usual angle: 0 becomes 90 (up) and 90 becomes 0
        // (right).
        float r = (90 - fromTop) * kDegToRad;
        Vec2 dir{std::cos(r), std::sin(r)};
        // Distances along the ray to the side and to the top or bottom edge; the nearer one is
        // where it leaves the box. A ray parallel to an edge gets FLT_MAX instead of a division by
        // zero.
        float sx = std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : FLT_MAX;
        float sy = std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : FLT_MAX;
        return c + dir * std::min(sx, sy);
    };
    auto uvOf = [&](Vec2 p) {
        return ImVec2{(p.x - box.min.x) / (box.max.x - box.min.x), (box.max.y - p.y) / (box.max.y - box.min.y)};
    };
    ImDrawList& list = *f.list;
    list.PushTextureID(tex);
    // The reservation must match what is written below: n - 1 triangles, and the centre plus n rim
    // points. With n = 51 that is 150 indices and 52 vertices.
    list.PrimReserve(static_cast<int>((n - 1) * 3), static_cast<int>(n + 1));
    // Read after PrimReserve, which can start a new vertex range and reset this index.
    auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(f.im(m(c)), uvOf(c), col);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = edgePoint(angles[i]);
        list.PrimWriteVtx(f.im(m(p)), uvOf(p), col);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
    list.PopTextureID();
}

// Draws the full shape and clips it to the visible part, so a partly filled bar keeps the corners
// of the whole panel instead of being rounded at the fill's edge.
void roundedPanel(const UiDrawer::Frame& f, const UiBox& box, const UiBox& visible, Color color, bool button) {
    ImVec2 a = f.im({box.min.x, box.max.y}), b = f.im({box.max.x, box.min.y});
    // At scale 2 the radius would be 28 px, but a box 40 px high limits it to 20.
    float rounding = std::min(kPanelRounding * UiCanvas::scaleFactor(), std::min(box.size().x, box.size().y) * 0.5f);
    ImDrawList& list = *f.list;
    list.PushClipRect(f.im({visible.min.x, visible.max.y}), f.im({visible.max.x, visible.min.y}), true);
    if (button) {
        // Lit from above: a darker rim, the face, and a soft highlight over the top half.
        list.AddRectFilled(a, b, toImColor(scaled(color, 0.7f)), rounding);
        // Stopping 3 px above the bottom leaves the darker rim showing there.
        list.AddRectFilled({a.x, a.y}, {b.x, b.y - 3}, toImColor(color), rounding);
        list.AddRectFilled({a.x + 2, a.y + 2}, {b.x - 2, (a.y + b.y) * 0.5f}, IM_COL32(255, 255, 255, static_cast<int>(40 * color.a)),
                           rounding, ImDrawFlags_RoundCornersTop);
    } else {
        list.AddRectFilled(a, b, toImColor(color), rounding);
        list.AddRect(a, b, toImColor(Color{1, 1, 1, 0.12f * color.a}), rounding, 0, 1.5f);
    }
    list.PopClipRect();
}

}  // namespace

void UiDrawer::draw(Scene& scene, UiSystem& ui, ImDrawList& list, const PointerView& pointer, double realTime) {
    Frame frame{&list, pointer, realTime, UiCanvas::screenSize().y, ui.highlightShown() ? ui.focused() : nullptr};
    frame_ = &frame;
    ui.visitInDrawOrder(scene, [this](SceneNode& n) { drawNode(n); });
    frame_ = nullptr;
}

void UiDrawer::drawNode(SceneNode& node) {
    const Frame& f = *frame_;
    const ImageWidget* image = node.getComponent<ImageWidget>();
    const TextLabel* label = node.getComponent<TextLabel>();
    bool drawImage = image && image->enabled() && image->color.a > 0;
    bool drawText = label && label->enabled() && !label->text.empty() && label->color.a > 0;
    if (!drawImage && !drawText) return;
    UiBox clip;
    if (!clipOf(node, clip)) return;
    UiBox box = screenBox(node);
    Affine m = transformOf(node);
    f.list->PushClipRect(f.im({clip.min.x, clip.max.y}), f.im({clip.max.x, clip.min.y}), true);

    bool focused = f.focused && &f.focused->node() == &node;
    if (drawImage) {
        Color color = image->color;
        if (const UiButton* button = node.getComponent<UiButton>(); button && button->enabled()) {
            bool over = box.contains(f.pointer.position);
            if (focused) {
                color = scaled(color, kFocusLift);
            } else if (!button->interactable) {
                color = scaled(color, kInactiveDim);
            } else if (over && f.pointer.held && box.contains(f.pointer.pressedAt)) {
                color = scaled(color, kPressDim);
                box.min.y -= kPressSink;
                box.max.y -= kPressSink;
            } else if (over && !f.pointer.held) {
                color = scaled(color, kHoverLift);
            }
        }
        const Picture& pic = pictures_.get(image->picture);
        bool filled = image->fillAmount() < 1.0f;
        if ((pic.kind == Picture::Kind::Panel || pic.kind == Picture::Kind::Button) && m.identity() &&
            image->fillMethod != FillMethod::Radial360) {
            UiBox part, uv;
            filledPart(box, image->fillMethod, image->fillAmount(), part, uv);
            roundedPanel(f, box, part, color, pic.kind == Picture::Kind::Button);
        } else {
            ImTextureID tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(
                pic.kind == Picture::Kind::Texture ? pic.texture : pictures_.white()));
            if (pic.spins)
                m = m.then(Affine::rotation(box.center(), -static_cast<float>(std::fmod(f.time * kSpinDegreesPerSecond, 360.0))));
            if (filled && image->fillMethod == FillMethod::Radial360) {
                radialFill(f, tex, box, image->fillAmount(), m, toImColor(color));
            } else {
                UiBox part, uv;
                filledPart(box, image->fillMethod, image->fillAmount(), part, uv);
                if (part.max.x > part.min.x && part.max.y > part.min.y) texturedQuad(f, tex, part, uv, m, toImColor(color));
            }
        }
    }

    if (focused) {
        // A light ring with a dark rim reads on any picture, for any colour vision.
        float w = kFocusRing * UiCanvas::scaleFactor(), r = kPanelRounding * UiCanvas::scaleFactor();
        ImVec2 a = f.im({box.min.x - w, box.max.y + w}), b = f.im({box.max.x + w, box.min.y - w});
        f.list->PushClipRectFullScreen();
        f.list->AddRect({a.x - 1, a.y - 1}, {b.x + 1, b.y + 1}, IM_COL32(20, 20, 30, 230), r + w, 0, w + 2);
        f.list->AddRect(a, b, IM_COL32(255, 236, 120, 255), r + w, 0, w);
        f.list->PopClipRect();
    }

    if (drawText) {
        ImFont* font = font_ ? font_ : ImGui::GetFont();
        float size = std::max(1.0f, label->fontSize * UiCanvas::scaleFactor() * uiContentScale(label->node()));
        float wrap = std::max(box.size().x, size);
        // Lines centred horizontally, the block centred vertically, as labels sit on buttons.
        std::array<TextLine, kMaxLines> lines;
        size_t count = std::min(layoutText(*font, size, label->text, wrap, lines), lines.size());
        Vec2 centre = m(box.center());
        float lineHeight = size * kTextLineSpacing;
        float top = (f.screenHeight - centre.y) - lineHeight * static_cast<float>(count) * 0.5f;
        ImU32 col = toImColor(label->color);
        // A thin outline of the opposite brightness keeps a label readable on any picture.
        Color c = label->color;
        bool light = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.5f;
        int edge = light ? 0 : 255;
        ImU32 outline = IM_COL32(edge, edge, edge, static_cast<int>(150 * c.a));
        float o = std::max(1.0f, size / 28.0f);
        for (size_t i = 0; i < count; ++i) {
            const TextLine& line = lines[i];
            ImVec2 at{centre.x - line.width * 0.5f, top};
            for (ImVec2 d : {ImVec2{-o, -o}, ImVec2{o, -o}, ImVec2{-o, o}, ImVec2{o, o}})
                f.list->AddText(font, size, {at.x + d.x, at.y + d.y}, outline, line.begin, line.end);
            f.list->AddText(font, size, at, col, line.begin, line.end);
            top += lineHeight;
        }
    }
    f.list->PopClipRect();
}
