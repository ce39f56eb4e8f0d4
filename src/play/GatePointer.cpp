/*
 * Works out each frame whether the next checkpoint is out of view and, if so, where an arrow at
 * the screen's edge belongs. edgePointer does the geometry without touching the scene, and
 * onAfterFrame feeds it the camera and the target of the active "Arrow" node, then places, turns
 * and tints the pointer.
 */
#include "play/GatePointer.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/SignalColours.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"
#include "platform/Visuals.h"
#include "platform/Widgets.h"
#include "play/SmoothLookAt.h"

void GatePointer::reflect(TypeBuilder<GatePointer>& t) {
    t.field("pointer", &GatePointer::pointer).field("arrow", &GatePointer::arrow);
}
OFFROAD_REFLECT(GatePointer)

std::optional<EdgePointer> edgePointer(Vec3 position, Quat rotation, float fovDegrees, float aspect, Vec3 target, float inset) {
    Vec3 d = target - position;
    // Splits the offset into camera axes: x to the right, y up and z the depth ahead.
    float x = dot(d, rotation * Vec3::right()), y = dot(d, rotation * Vec3::up()), z = dot(d, rotation * Vec3::forward());
    // The clamp keeps the half angle below 90 degrees, where the tangent would run off to
    // infinity.
    float halfHigh = std::tan(std::clamp(fovDegrees, 1.0f, 179.0f) * 0.5f * kDegToRad), halfWide = halfHigh * aspect;
    float edge = 1 - inset;
    Vec2 s;
    if (z > 0) {
        s = {x / (z * halfWide), y / (z * halfHigh)};
        if (std::fabs(s.x) <= edge && std::fabs(s.y) <= edge) return std::nullopt;
    } else {
        // Behind: the way to turn is to the side it lies on, however far round it is.
        s = {x >= 0 ? 1.0f : -1.0f, 0.0f};
    }
    // Shrinks the point along its own direction until its larger axis meets the edge. With an
    // inset of 0.12, (2, 0.5) is divided by 2 / 0.88 and becomes (0.88, 0.22).
    float reach = std::max(std::fabs(s.x), std::fabs(s.y)) / edge;
    return EdgePointer{s * (1 / reach), std::atan2(s.y, s.x) / kDegToRad};
}

void GatePointer::onAfterFrame() {
    SceneNode* shown = present(pointer, "pointer");
    if (!shown) return;
    std::optional<EdgePointer> place;
    const SceneNode* arrowNode = scene().findWithTag("Arrow");
    const SmoothLookAt* look = arrowNode && arrowNode->activeInHierarchy() ? arrowNode->getComponent<SmoothLookAt>() : nullptr;
    const SceneNode* camera = scene().find("Main Camera");
    const CameraView* view = camera ? camera->getComponent<CameraView>() : nullptr;
    if (look && look->target && view && view->enabled()) {
        Vec2 screen = UiCanvas::screenSize();
        place = edgePointer(camera->position(), camera->rotation(), view->fieldOfView, screen.x / std::max(screen.y, 1.0f),
                            look->target->position() + Vec3::up() * kGateHeight, kInset);
    }
    // Any missing piece, such as the arrow, its target or an enabled camera view, leaves place
    // empty and hides the pointer.
    shown->setActive(place.has_value());
    if (!place) return;
    if (UiRect* rect = shown->getComponent<UiRect>()) {
        UiBox canvas = UiCanvas::canvasBox();
        // Kept to the middle band of the screen, clear of the HUD along the top and bottom edges.
        float rise = std::clamp(place->at.y, -kMaxRise, kMaxRise);
        // Positions are shares of half the canvas, hence the 0.5: a share of 0.88 on a canvas 1000
        // wide gives 440.
        rect->position = {place->at.x * canvas.size().x * 0.5f, rise * canvas.size().y * 0.5f};
    }
    // The angle is not affected by the clamped rise, so the pointer keeps its true direction.
    shown->setLocalRotation(Quat::euler({0, 0, place->degrees}));
    if (ImageWidget* tint = arrow.get()) tint->color = signalColours(services().input->colourBlindSafe()).arrow;
}
