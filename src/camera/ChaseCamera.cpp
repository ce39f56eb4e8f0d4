/*
 * Runs the chase camera's mode machine and its fixed, top and follow steps; the orbit step comes
 * from the derived class. Enabling caches the camera node and seeds the orbit and follow state.
 * After that, the buttons and operations mostly just set the mode or the orbit yaw, and the
 * after-frame pass turns that state into a camera position. The completion spin runs in the
 * earlier frame pass, so the camera follows the already turned target.
 */
#include "camera/ChaseCamera.h"

#include "camera/FollowMath.h"
#include "camera/KeyNames.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void ChaseCamera::reflect(TypeBuilder<ChaseCamera>& t) {
    t.field("mode", &ChaseCamera::mode)
        .field("target", &ChaseCamera::target)
        .field("toptarget", &ChaseCamera::toptarget)
        .field("targetFixedPosition", &ChaseCamera::targetFixedPosition)
        .field("changeCameraKey", &ChaseCamera::changeCameraKey)
        .field("orbitSettings", &ChaseCamera::orbitSettings)
        .field("smoothFollowSettings", &ChaseCamera::smoothFollowSettings)
        .operation("CameraButtonClicked", &ChaseCamera::CameraButtonClicked)
        .operation("FixedCamera", &ChaseCamera::FixedCamera)
        .operation("SmoothCamera", &ChaseCamera::SmoothCamera)
        .operation("TopCamera", &ChaseCamera::TopCamera)
        .operation("CameraLeftMove", &ChaseCamera::CameraLeftMove)
        .operation("CameraRightMove", &ChaseCamera::CameraRightMove)
        .operation("ResetCamera", &ChaseCamera::ResetCamera)
        .operation("GameCompleted", &ChaseCamera::GameCompleted);
}

void ChaseCamera::onEnable() {
    // This must come first: cameraNode() reads the cached handle, and the placement steps return
    // without doing anything while it is null.
    m_transform = &node();
    InitializeMouseOrbit();
    ResetSmoothFollow();
}

void ChaseCamera::onFirstFrame() { isGameComplete = false; }

void ChaseCamera::InitializeMouseOrbit() {
    m_orbitDistance = orbitSettings.distance;
    // The orbit starts from the camera's present pitch (x) and yaw (y), so entering orbit mode
    // does not begin from an arbitrary angle.
    Vec3 e = node().eulerAngles();
    m_orbitY = e.x;
    m_orbitX = e.y;
}

void ChaseCamera::ResetSmoothFollow() {
    SceneNode* t = target.get();
    if (!t) return;
    m_smoothLastPos = t->position();
    // The smoothed velocity starts at 2 m/s along the target's forward axis, so the first measured
    // movement is blended into a heading that already points the right way.
    m_smoothVelocity = t->forward() * 2.0f;
    m_smoothTargetAngle = t->eulerAngles().y;
}

void ChaseCamera::onFrame() {
    if (!isGameComplete) return;
    SceneNode* t = target.get();
    if (!t) return;
    // Turning about the parent's vertical axis adds to the local yaw and leaves pitch and roll.
    float turn = kCompletionSpin * services().clock->deltaTime();
    t->setLocalRotation(Quat::axisAngle(Vec3::up(), turn) * t->localRotation());
}

void ChaseCamera::onAfterFrame() {
    if (services().input->wasPressed(changeCameraKey)) mode = modeAfterKey(mode);
    // Comparing with the last handled mode catches a change from any source, be it key, button or
    // operation. The reset has to precede the step: otherwise the stale last position would turn
    // the whole distance driven in another mode into one frame's velocity.
    if (mode != m_prevMode) {
        ResetSmoothFollow();
        m_prevMode = mode;
    }
    switch (mode) {
        case Mode::Fixed: DoFixedCamera(); break;
        case Mode::SmoothFollow: DoSmoothFollow(); break;
        case Mode::MouseOrbit: DoMouseOrbit(); break;
        case Mode::Top: DotopCamera(); break;
    }
}

void ChaseCamera::DoFixedCamera() {
    SceneNode* anchor = targetFixedPosition ? targetFixedPosition.get() : target.get();
    SceneNode* camera = cameraNode();
    if (!anchor || !camera) return;
    camera->setPosition(anchor->position());
    camera->setRotation(anchor->rotation());
}

void ChaseCamera::DotopCamera() {
    // The top view has no placement of its own. TopCamera has moved the fixed anchor onto the top
    // anchor, so following the fixed anchor gives the view from above.
    DoFixedCamera();
    logDebug("Top");
}

void ChaseCamera::DoSmoothFollow() {
    SceneNode* t = target.get();
    SceneNode* camera = cameraNode();
    if (!t || !camera) return;
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const float dt = services().clock->deltaTime();
    const Vec3 targetPos = t->position();
    // The velocity is measured before the last position is overwritten; in the other order it
    // would come out as zero.
    Vec3 v = horizontalVelocity(m_smoothLastPos, targetPos, dt);
    m_smoothLastPos = targetPos;
    smoothFollowVelocity(v, s.velocityDamping, dt, m_smoothVelocity, m_smoothTargetAngle);
    // This overrides the heading just computed, yet the velocity keeps being smoothed, so
    // following it can be switched back on without a reset.
    if (!s.followVelocity) m_smoothTargetAngle = t->eulerAngles().y;
    placeBehind(*camera, targetPos, m_smoothTargetAngle, {s.distance, s.height, s.heightDamping, s.rotationDamping}, dt);
    // Aiming comes after placement because the direction depends on the new position. With a
    // height of 5 and a ratio of 0.5 the camera looks 2.5 m above the target.
    camera->lookAt(targetPos + Vec3{0, s.height * s.viewHeightRatio, 0});
}

void ChaseCamera::CameraButtonClicked() { mode = modeAfterButton(mode); }

void ChaseCamera::FixedCamera() {
    SceneNode* anchor = present(targetFixedPosition, "targetFixedPosition");
    if (!anchor) return;
    Vec3 p = anchor->localPosition();
    // The z step adds up over repeated calls: a step of 1 moves the anchor another metre each
    // time, and a step of 0 leaves z alone. Because x and z are kept, values copied in by
    // TopCamera carry over.
    anchor->setLocalPosition({p.x, kFixedAnchorHeight, p.z + fixedAnchorStep_});
    anchor->setLocalRotation(Quat::identity());
    mode = Mode::Fixed;
}

void ChaseCamera::SmoothCamera() {
    logDebug("SmoothFollow");
    mode = Mode::SmoothFollow;
}

void ChaseCamera::TopCamera() {
    // The mode changes even when an anchor is absent; in that case the fixed anchor keeps its old
    // pose.
    mode = Mode::Top;
    SceneNode* anchor = present(targetFixedPosition, "targetFixedPosition");
    SceneNode* top = present(toptarget, "toptarget");
    if (!anchor || !top) return;
    // Local values are copied, so the two anchors coincide in the world only if their parents have
    // matching transforms.
    anchor->setLocalPosition(top->localPosition());
    anchor->setLocalRotation(top->localRotation());
}

void ChaseCamera::CameraLeftMove(float speed) {
    // Selecting orbit here lets the next after-frame pass use the new yaw. The speed is added as
    // degrees per call, not scaled by frame time.
    mode = Mode::MouseOrbit;
    m_orbitX -= speed;
}

void ChaseCamera::CameraRightMove(float speed) {
    mode = Mode::MouseOrbit;
    m_orbitX += speed;
}

void ChaseCamera::ResetCamera() { ResetSmoothFollow(); }

void ChaseCamera::GameCompleted() {
    // With velocity following off, the wanted yaw is the target's own, so the camera swings round
    // with the spinning target.
    smoothFollowSettings.followVelocity = false;
    isGameComplete = true;
}
