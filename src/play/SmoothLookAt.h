#pragma once
// The checkpoint direction arrow: turns toward the active checkpoint after each frame's updates.
// `ChangeTarget` (sent by name) retargets it to the child of "LightParent" whose index is
// stored under "CheckPointCount".

#include "platform/Component.h"
#include "platform/Handle.h"

class SmoothLookAt : public Component {
    OFFROAD_COMPONENT(SmoothLookAt)
public:
    Handle<SceneNode> target;
    float damping = 6.0f;  ///< 1/s, turning rate factor
    bool smooth = true;    ///< turn gradually (true) or snap (false)
    Handle<SceneNode> LevelsParent, barrellPosition, ParkingPosition;  ///< declared; not used
    Handle<SceneNode> CheckPoints;  ///< "LightParent", found on creation

    void ChangeTarget();

    void onCreate() override;
    void onFirstFrame() override;
    void onAfterFrame() override;
};
