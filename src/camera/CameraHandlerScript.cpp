/*
 * Both operations go through `setTopView`, which looks the camera node up by name on each call and
 * sets the enabled state of its follower. If the node or the component is absent, the call changes
 * nothing.
 */
#include "camera/CameraHandlerScript.h"

#include "camera/CamSmoothFollow.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

void CameraHandlerScript::reflect(TypeBuilder<CameraHandlerScript>& t) {
    t.operation("EnableTopView", &CameraHandlerScript::EnableTopView)
        .operation("DisableTopView", &CameraHandlerScript::DisableTopView);
}
OFFROAD_REFLECT(CameraHandlerScript)

void CameraHandlerScript::setTopView(bool on) {
    SceneNode* camera = scene().find("Main Camera");
    if (CamSmoothFollow* follow = camera ? camera->getComponent<CamSmoothFollow>() : nullptr) follow->setEnabled(on);
}

void CameraHandlerScript::EnableTopView() { setTopView(true); }

void CameraHandlerScript::DisableTopView() { setTopView(false); }
