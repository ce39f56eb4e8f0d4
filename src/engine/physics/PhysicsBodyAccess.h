#pragma once
// The physics world's hold on a PhysicsBody: the record behind it and the poses it writes
// back after each step. Game code sees only the component's scene data and its methods.

#include "platform/PhysicsBody.h"

struct PhysicsBodyAccess {
    /// The body's record while the world simulates it, else null.
    static BodyRecord* record(const PhysicsBody& body) { return body.engineBody_; }
    static void setRecord(PhysicsBody& body, BodyRecord* record) { body.engineBody_ = record; }

    /// After each step, with the node's new pose.
    static void recordPose(PhysicsBody& body, const BodyPose& pose) {
        body.previousPose_ = body.currentPose_;
        body.currentPose_ = pose;
    }
    /// When the body starts or is teleported: both poses become `pose`.
    static void resetPoses(PhysicsBody& body, const BodyPose& pose) { body.previousPose_ = body.currentPose_ = pose; }
};
