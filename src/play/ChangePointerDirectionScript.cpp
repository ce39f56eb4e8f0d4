/*
 * Forwards the first tagged contact to the arrow node, found by name, as a message; the arrow's
 * own components do the retargeting.
 */
#include "play/ChangePointerDirectionScript.h"

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

void ChangePointerDirectionScript::reflect(TypeBuilder<ChangePointerDirectionScript>& t) {
    t.field("isDirectionChanged", &ChangePointerDirectionScript::isDirectionChanged);
}
OFFROAD_REFLECT(ChangePointerDirectionScript)

void ChangePointerDirectionScript::onFirstFrame() { isDirectionChanged = false; }

void ChangePointerDirectionScript::onTriggerEnter(SceneNode& other) {
    if (other.compareTag("DirectionChanger") && !isDirectionChanged) ChangeDirection();
}

void ChangePointerDirectionScript::ChangeDirection() {
    // Set before the arrow is looked up, so a missing arrow still uses up the run's one change.
    isDirectionChanged = true;
    if (SceneNode* arrow = present(scene().find("PointerArrowParent"), "PointerArrowParent"))
        arrow->sendMessage("ChangeTarget");
    logDebug("Direction Changed");
}
