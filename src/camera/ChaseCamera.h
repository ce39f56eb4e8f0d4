#pragma once
// The chase camera's common body: places its own node relative to the followed vehicle after
// every frame's updates, in one of four modes (fixed anchor, smooth follow, orbit, top view).
// `CameraDefault` (per-vehicle node slots) and `VehicleCameraController` (one set of nodes)
// are its two kinds; they differ in the first frame, `FixedCamera` and the orbit step.
//
// Modes change through the camera key, the camera button and the mode operations; the change
// takes effect at the next after-update pass, which first resets the follow state. From `Top`
// both the key and the button lead back to `SmoothFollow`.

#include "camera/CameraSettings.h"
#include "camera/FollowCamera.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"

template <class T> class TypeBuilder;

class ChaseCamera : public Component, public FollowCamera {
public:
    static constexpr const char* kTypeName = "ChaseCamera";
    static void reflect(TypeBuilder<ChaseCamera>& t);

    static constexpr float kCompletionSpin = 50.0f;  ///< °/s the target turns once the level is complete
    static constexpr float kFixedAnchorHeight = 2.19f;  ///< m, local height `FixedCamera` gives the anchor

    Mode mode = Mode::SmoothFollow;
    Handle<SceneNode> target;               ///< the followed node
    Handle<SceneNode> toptarget;            ///< top-view anchor
    Handle<SceneNode> targetFixedPosition;  ///< fixed-view anchor; `Top` copies it too
    Key changeCameraKey = Key::C;
    CameraOrbitSettings orbitSettings;
    CameraSmoothFollowSettings smoothFollowSettings;

    // Follow and orbit state.
    Handle<SceneNode> m_transform;  ///< the camera's own node, cached when enabled
    Mode m_prevMode = Mode::SmoothFollow;
    bool isGameComplete = false;    ///< the target spins (level complete)
    Vec3 m_smoothLastPos{};         ///< m, target position at the previous follow step
    Vec3 m_smoothVelocity{};        ///< m/s, smoothed horizontal velocity of the target
    float m_smoothTargetAngle = 0;  ///< °, wanted camera yaw
    float m_orbitX = 0;             ///< °, orbit yaw
    float m_orbitY = 0;             ///< °, orbit pitch
    float m_orbitDistance = 0;      ///< m, orbit radius in use

    void CameraButtonClicked();
    /// Repositions the fixed-view anchor and selects `Fixed`.
    void FixedCamera();
    void SmoothCamera();
    void TopCamera();
    void CameraLeftMove(float speed);
    void CameraRightMove(float speed);
    void ResetCamera();
    void GameCompleted();
    CameraSmoothFollowSettings& followSettings() override { return smoothFollowSettings; }

    void onEnable() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;

protected:
    /// `fixedAnchorStep`: m the anchor moves along its parent's z at each `FixedCamera`.
    explicit ChaseCamera(float fixedAnchorStep) : fixedAnchorStep_(fixedAnchorStep) {}
    virtual void DoMouseOrbit() = 0;
    /// Camera node, cached on enable.
    SceneNode* cameraNode() const { return m_transform.get(); }

    void InitializeMouseOrbit();
    void ResetSmoothFollow();
    void DoFixedCamera();
    void DoSmoothFollow();
    void DotopCamera();

private:
    float fixedAnchorStep_;
};
