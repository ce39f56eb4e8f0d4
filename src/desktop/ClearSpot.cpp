/*
 * Collects what the UI shows as boxes and scans the window for a place that touches none of them.
 * A caller can add boxes of its own between `drawnBoxes()`, which appends to the list, and
 * `clearSpot()`, which reads it.
 */
#include "desktop/ClearSpot.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"
#include "platform/SceneNode.h"
#include "platform/UiRect.h"
#include "platform/UiScrollView.h"
#include "platform/Widgets.h"

namespace {
constexpr float kBackdropShare = 0.9f;  ///< of the window's area: a picture this big is a backdrop
constexpr float kStep = 8.0f;           ///< px between the spots tried

UiBox screenBoxOf(const SceneNode& n) {
    if (const UiRect* r = n.getComponent<UiRect>()) return r->screenRect();
    UiBox b = uiLayoutBox(n);
    return {UiCanvas::toScreen(b.min), UiCanvas::toScreen(b.max)};
}

// Each side is floored at 0, so a box clipped away on both axes does not get a positive area from
// two negative sides.
float area(const UiBox& b) { return std::max(0.0f, b.size().x) * std::max(0.0f, b.size().y); }

bool overlaps(const UiBox& a, const UiBox& b) {
    // Strict comparisons: boxes that merely share an edge do not overlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
}  // namespace

void drawnBoxes(Scene& scene, UiSystem& ui, Vec2 screen, std::vector<UiBox>& out) {
    const float backdrop = screen.x * screen.y * kBackdropShare;
    ui.visitInDrawOrder(scene, [&](SceneNode& n) {
        const ImageWidget* image = n.getComponent<ImageWidget>();
        const TextLabel* label = n.getComponent<TextLabel>();
        bool picture = image && image->enabled() && image->color.a > 0;
        bool text = label && label->enabled() && !label->text.empty() && label->color.a > 0;
        if (!picture && !text) return;
        UiBox box = screenBoxOf(n);
        // Nested scroll views each cut the box further.
        for (const SceneNode* k = n.parent(); k; k = k->parent())
            if (const UiScrollView* s = k->getComponent<UiScrollView>(); s && s->enabled()) {
                UiBox clip = screenBoxOf(*k);
                box = {{std::max(box.min.x, clip.min.x), std::max(box.min.y, clip.min.y)},
                       {std::min(box.max.x, clip.max.x), std::min(box.max.y, clip.max.y)}};
            }
        // At 1280 × 720 the limit is 829440 px²; anything that size or larger is left out, as is a
        // box with no area left.
        if (area(box) > 0 && area(box) < backdrop) out.push_back(box);
    });
}

std::optional<UiBox> clearSpot(Vec2 size, Vec2 screen, std::span<const UiBox> taken, float margin) {
    for (float y = margin; y + size.y <= screen.y - margin; y += kStep) {
        for (float x = screen.x - margin - size.x; x >= margin; x -= kStep) {
            UiBox spot{{x, y}, {x + size.x, y + size.y}};
            auto in = std::find_if(taken.begin(), taken.end(), [&](const UiBox& t) { return overlaps(spot, t); });
            if (in == taken.end()) return spot;
            // The loop's own step then lands flush beside the obstacle: with a width of 200 and an
            // obstacle from x = 900, x becomes 708, then 700. The `min` keeps the scan from moving
            // back to the right.
            x = std::min(x, in->min.x - size.x + kStep);  // on past what is in the way
        }
    }
    return std::nullopt;
}
