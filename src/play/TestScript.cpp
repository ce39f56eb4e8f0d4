/*
 * Activates the Cube node on any trigger entry, and logs the entering node's tag only when it is
 * named "4x4 jeep".
 */
#include "play/TestScript.h"

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void TestScript::reflect(TypeBuilder<TestScript>& t) { t.field("Cube", &TestScript::Cube); }
OFFROAD_REFLECT(TestScript)

void TestScript::onTriggerEnter(SceneNode& other) {
    logDebug("Tick");
    if (SceneNode* cube = present(Cube, "Cube")) cube->setActive(true);
    if (other.name() == "4x4 jeep") logDebug(other.tag());
}
