#pragma once
// A needle gauge fed from the stored "BusSpeed" of a vehicle that keeps its speed in the store.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneNode.h"
#include "platform/Widgets.h"

class SpeedMeter : public Component {
    OFFROAD_COMPONENT(SpeedMeter)
public:
    float BusSpeed = 0;      ///< value shown this frame
    float minSpeed = 0;
    float maxSpeed = 100;    ///< value at which the needle reaches half of maxAngle
    float minangle = 75;     ///< degrees
    float maxAngle = -160;   ///< degrees, needle angle scale
    float finalAngle = 0;    ///< degrees, this frame
    Handle<TextLabel> busSpeedText;
    Handle<SceneNode> needle;

    void onFrame() override;
};
