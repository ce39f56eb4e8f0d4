/*
 * Writes the scale into the UiRect of two canvas layers, passing over a layer or component the
 * scene lacks.
 */
#include "desktop/HudScale.h"

#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/UiRect.h"

void scaleLevelHud(Scene& scene, float scale) {
    for (const char* layer : {"Canvas/HUD", "Canvas/Controls"})
        if (SceneNode* n = scene.find(layer))
            if (UiRect* r = n->getComponent<UiRect>()) r->contentScale = scale;
}
