#pragma once
// Water a vehicle may drive through. The node's box (its BoxCollider, a trigger, or else the
// node's unit box) is the water; its top face is the surface. The wheels standing in it tell
// how deep it is: the water holds the vehicle back, more the deeper it is, and water above the
// vehicle's wading depth for a moment drowns the engine and fails the run as flooded. Deep lakes
// keep their plain fail volumes.

#include <array>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class CarController;

class Ford : public Component {
    OFFROAD_COMPONENT(Ford)
public:
    float drag = 500.0f;     ///< N per (m/s)² per m of depth, against the vehicle's motion
    float floodTime = 0.3f;  ///< s above the wading depth before the engine drowns

    void onPhysicsStep() override;

    /// m of water over the ground under the vehicle's wheels; 0 while it is not in the ford.
    float depth() const { return depth_; }

private:
    /// m of water over world point `p`, or a negative number when `p` is outside the box.
    float waterOver(Vec3 p) const;
    Handle<CarController> car_;
    std::array<bool, 16> wetted_{};  ///< per wheel in axle order: stood in this ford last step
    float depth_ = 0, deepFor_ = 0;
    bool flooded_ = false;
};
