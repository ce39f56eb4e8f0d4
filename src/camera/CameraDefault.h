#pragma once
// The level's chase camera. Each roster vehicle carries three camera nodes (follow target,
// top-view anchor, fixed-view anchor); on the first frame the camera takes those of the vehicle
// stored under "SelectedBus". Vehicle 1 is followed from 12.3 m at 5 m height.

#include "camera/ChaseCamera.h"

class CameraDefault : public ChaseCamera {
    OFFROAD_COMPONENT(CameraDefault)
public:
    static constexpr int kVehicleSlots = 8;
    static constexpr float kVehicle1Distance = 12.3f;  ///< m
    static constexpr float kVehicle1Height = 5.0f;     ///< m

    CameraDefault() : ChaseCamera(1.0f) {}

    // A flat copy of the settings, public configuration that no step reads.
    float horizontalSpeed = 5, verticalSpeed = 2.5f, distanceSpeed = 10;  ///< °, °, m per input unit
    float minVerticalAngle = -20, maxVerticalAngle = 80;                   ///< °
    float minDistance = 5, maxDistance = 50;                               ///< m
    float orbitDamping = 4, distanceDamping = 4;                           ///< 1/s
    float distance = 10, height = 5;                                       ///< m
    float viewHeightRatio = 0.5f;
    float heightDamping = 2, rotationDamping = 3;                          ///< 1/s
    bool followVelocity = true;
    float velocityDamping = 5;                                             ///< 1/s

    // The three camera nodes of vehicles 1 … 8.
    Handle<SceneNode> target1, toptarget1, Fixedtarget1, target2, toptarget2, Fixedtarget2;
    Handle<SceneNode> target3, toptarget3, Fixedtarget3, target4, toptarget4, Fixedtarget4;
    Handle<SceneNode> target5, toptarget5, Fixedtarget5, target6, toptarget6, Fixedtarget6;
    Handle<SceneNode> target7, toptarget7, Fixedtarget7, target8, toptarget8, Fixedtarget8;

    /// The follow target, top-view anchor and fixed-view anchor the scene gives `vehicle`
    /// (1 … kVehicleSlots); all null outside that range.
    struct VehicleNodes {
        const Handle<SceneNode>* target;
        const Handle<SceneNode>* top;
        const Handle<SceneNode>* fixed;
    };
    VehicleNodes vehicleNodes(int vehicle) const;

    void onFirstFrame() override;

protected:
    void DoMouseOrbit() override;
};
