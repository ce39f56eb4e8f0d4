#pragma once
// Keeps only the vehicle the chase camera follows: every frame each active node tagged
// "Vehicle" other than the camera's target is switched off. A vehicle can be picked as the
// new target by pointing at it (`PickVehicleAt`, for the secondary pointer button).

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/PhysicsQueries.h"

class LevelManager : public Component {
    OFFROAD_COMPONENT(LevelManager)
public:
    std::vector<SceneNode*> vehicles;  ///< this frame's active "Vehicle" nodes (capacity kept)
    RaycastHit hit;                    ///< the last pick's hit

    /// Casts a ray from "Main Camera" through the screen point (pixels, origin bottom left);
    /// a "Vehicle" hit becomes the chase camera's target. True when one was picked.
    bool PickVehicleAt(Vec2 screen);

    void onFrame() override;

private:
    void collectVehicles(SceneNode& from);
};
