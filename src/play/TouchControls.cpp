/*
 * Switches its node off on each enable unless the input service reports a phone build.
 */
#include "play/TouchControls.h"

#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void TouchControls::reflect(TypeBuilder<TouchControls>&) {}
OFFROAD_REFLECT(TouchControls)

void TouchControls::onEnable() {
    if (!services().input->isPhoneBuild()) node().setActive(false);
}
