/*
 * Rebuilds the list of active vehicles each frame and keeps active only what the chase camera
 * follows, found by walking up from the camera's target. Picking changes just that target; the
 * next onFrame does the switching. Inactive vehicles never enter the list, so nothing here
 * switches one back on.
 */
#include "play/LevelManager.h"

#include <cmath>

#include "camera/CameraDefault.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/UiCanvas.h"
#include "platform/Visuals.h"

namespace {
constexpr float kPickRange = 1000.0f;  ///< m

CameraDefault* chaseCamera(const Scene& scene) {
    SceneNode* camera = scene.find("Main Camera");
    return camera ? camera->getComponent<CameraDefault>() : nullptr;
}

/// The node itself or the nearest ancestor tagged "Vehicle" (a hit names a collider's node).
SceneNode* vehicleOf(SceneNode* node) {
    for (SceneNode* n = node; n; n = n->parent())
        if (n->compareTag("Vehicle")) return n;
    return nullptr;
}
}  // namespace

void LevelManager::reflect(TypeBuilder<LevelManager>&) {}
OFFROAD_REFLECT(LevelManager)

void LevelManager::collectVehicles(SceneNode& from) {
    for (size_t i = 0; i < from.childCount(); ++i) {
        SceneNode* c = from.child(i);
        // An inactive node's whole subtree is skipped, as nothing below it can be active in the
        // hierarchy.
        if (!c->activeInHierarchy() || c->isDestroyed()) continue;
        if (c->compareTag("Vehicle")) vehicles.push_back(c);
        collectVehicles(*c);
    }
}

void LevelManager::onFrame() {
    // The list holds raw pointers, so it is refilled from the live tree instead of being trusted
    // across frames.
    vehicles.clear();
    collectVehicles(scene().root());
    CameraDefault* camera = present(chaseCamera(scene()), "Main Camera");
    SceneNode* followed = camera ? camera->target.get() : nullptr;
    // The camera follows a node on the vehicle (its follow target), or the vehicle itself.
    for (SceneNode* v : vehicles) {
        bool isFollowed = false;
        for (SceneNode* n = followed; n && !isFollowed; n = n->parent()) isFollowed = n == v;
        v->setActive(isFollowed);
    }
}

bool LevelManager::PickVehicleAt(Vec2 screen) {
    SceneNode* cameraNode = scene().find("Main Camera");
    CameraDefault* camera = present(chaseCamera(scene()), "Main Camera");
    const PhysicsQueries* physics = services().physics;
    if (!cameraNode || !camera || !physics) return false;
    const CameraView* view = cameraNode->getComponent<CameraView>();
    const Vec2 size = UiCanvas::screenSize();
    // Takes fieldOfView as the full vertical angle in degrees, or 60 without a CameraView. On a
    // 1920x1080 screen at 60 degrees tanHalf is about 0.577: the centre gives x = y = 0, straight
    // ahead, and the right edge gives x of about 1.03.
    const float tanHalf = std::tan((view ? view->fieldOfView : 60.0f) * 0.5f * kDegToRad);
    const float x = (2.0f * screen.x / size.x - 1.0f) * tanHalf * size.x / size.y;
    const float y = (2.0f * screen.y / size.y - 1.0f) * tanHalf;
    Vec3 direction = cameraNode->forward() + cameraNode->right() * x + cameraNode->up() * y;
    if (!physics->raycast(cameraNode->position(), direction, kPickRange, hit)) return false;
    SceneNode* picked = vehicleOf(hit.node.get());
    if (!picked) return false;
    camera->target = picked;
    return true;
}
