#pragma once
// A towing hitch: a ball joint with a cone limit between the body on this node (the trailer)
// and `connectedBody` (the tractor). The joint holds the two bodies as they stand when both are
// first simulated together; the linked bodies do not collide with each other and their wheels
// do not see each other.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class PhysicsBody;

class HitchJoint : public Component {
    OFFROAD_COMPONENT(HitchJoint)
public:
    Handle<PhysicsBody> connectedBody;  ///< the towing body
    Vec3 anchor{};                      ///< m, hitch point in this node's frame
    float swingLimit = 80.0f;           ///< degrees the trailer may swing off the hitch axis
    float twistLimit = 30.0f;           ///< degrees of roll about the hitch axis

    /// The node of the body the joint connects to, or null.
    SceneNode* connectedNode() const;

    void onEnable() override;
    void onDisable() override;

    // Engine side.
    void* engineJoint() const { return engineJoint_; }
    void setEngineJoint(void* joint) { engineJoint_ = joint; }

private:
    void* engineJoint_ = nullptr;
};
