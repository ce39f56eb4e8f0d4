/*
 * Applies two flags to a pair of light nodes each frame. With both flags false the nodes keep the
 * state they last had.
 */
#include "vehicle/LightsHandler.h"

#include "platform/Reflect.h"

void LightsHandler::reflect(TypeBuilder<LightsHandler>& t) {
    t.field("rightLight", &LightsHandler::rightLight)
        .field("leftLight", &LightsHandler::leftLight)
        .field("isbreak", &LightsHandler::isbreak)
        .field("isRace", &LightsHandler::isRace);
}
OFFROAD_REFLECT(LightsHandler)

void LightsHandler::onFirstFrame() {
    isbreak = false;
    isRace = false;
}

void LightsHandler::onFrame() {
    if (!isbreak && !isRace) return;
    SceneNode* left = present(leftLight, "leftLight");
    SceneNode* right = present(rightLight, "rightLight");
    if (!left || !right) return;
    if (isbreak) {
        left->setActive(true);
        right->setActive(true);
    }
    // Tested after `isbreak`, so with both flags set the nodes end the frame inactive; swapping
    // the blocks would reverse that.
    if (isRace) {
        left->setActive(false);
        right->setActive(false);
    }
}
