#pragma once
// The runtime side of a WheelSim, which game code does not see: the spin state the wheel model
// carries from step to step and what it writes back after each one. Tests that stand in for the
// wheel model use it too.

#include "platform/WheelSim.h"

struct WheelSimAccess {
    static float& spin(WheelSim& w) { return w.angularVelocity_; }  ///< rad/s
    static float spin(const WheelSim& w) { return w.angularVelocity_; }
    static float& spinAngle(WheelSim& w) { return w.spinAngle_; }  ///< degrees
    static float& compression(WheelSim& w) { return w.compression_; }  ///< m
    static float compression(const WheelSim& w) { return w.compression_; }
    /// Sub-steps the wheel asks for at a body speed of `speed` m/s.
    static int subSteps(const WheelSim& w, float speed) {
        return speed < w.subStepThreshold_ ? w.subStepsBelow_ : w.subStepsAbove_;
    }
    static const char* parameterError(const WheelSim& w) { return w.parameterError(); }

    static void setState(WheelSim& w, float rpm, bool grounded) {
        w.rpm_ = rpm;
        w.grounded_ = grounded;
    }
    static void setPose(WheelSim& w, Vec3 p, Quat q) {
        w.posePosition_ = p;
        w.poseRotation_ = q;
    }
    static void setContact(WheelSim& w, Vec3 point, Vec3 normal, float slipRatio, float slipAngle) {
        w.contactPoint_ = point;
        w.contactNormal_ = normal;
        w.forwardSlip_ = slipRatio;
        w.sidewaysSlip_ = slipAngle;
    }
    static void setContactSurface(WheelSim& w, const SurfaceKind* surface) { w.contactSurface_ = surface; }
};
