/*
 * Hands the scene name set in its reflected field to the scene loader when the Open operation
 * runs.
 */
#include "frontend/SceneLink.h"

#include "platform/Reflect.h"
#include "platform/SceneLoader.h"
#include "platform/Services.h"

void SceneLink::reflect(TypeBuilder<SceneLink>& t) { t.field("scene", &SceneLink::scene).operation("Open", &SceneLink::Open); }
OFFROAD_REFLECT(SceneLink)

void SceneLink::Open() { services().scenes->loadScene(scene); }
