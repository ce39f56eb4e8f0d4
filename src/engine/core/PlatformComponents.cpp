// Reflection of the runtime's own value components (feedback, widgets, visuals).
#include "engine/core/PlatformComponents.h"

#include <cmath>

#include "platform/Feedback.h"
#include "platform/GameClock.h"
#include "platform/SceneNode.h"
#include "platform/Reflect.h"
#include "platform/Visuals.h"
#include "platform/Widgets.h"

void SoundEmitter::reflect(TypeBuilder<SoundEmitter>& t) {
    // The quoted names are what a scene file must use, and an unknown key is refused on load, so
    // renaming one breaks existing files.
    t.field("clip", &SoundEmitter::clip)
        .field("volume", &SoundEmitter::volume)
        .field("pitch", &SoundEmitter::pitch)
        .field("loop", &SoundEmitter::loop)
        .field("playOnEnable", &SoundEmitter::playOnEnable)
        .operation("play", &SoundEmitter::play)
        .operation("stop", &SoundEmitter::stop);
}
OFFROAD_REFLECT(SoundEmitter)

void LightSource::reflect(TypeBuilder<LightSource>& t) {
    t.field("intensity", &LightSource::intensity).field("color", &LightSource::color).field("range", &LightSource::range);
}
OFFROAD_REFLECT(LightSource)

void ParticleSource::reflect(TypeBuilder<ParticleSource>& t) {
    t.field("startSpeed", &ParticleSource::startSpeed)
        .field("startColor", &ParticleSource::startColor)
        .field("emissionRate", &ParticleSource::emissionRate)
        .field("startSize", &ParticleSource::startSize)
        .field("lifetime", &ParticleSource::lifetime);
}
OFFROAD_REFLECT(ParticleSource)

void AnimationKey::reflect(RecordBuilder<AnimationKey>& b) {
    // A record, not a component: it is read as part of AnimatorHandle's keys and so has no
    // registration of its own below.
    b.field("time", &AnimationKey::time).field("position", &AnimationKey::position).field("rotation", &AnimationKey::rotation);
}

void AnimatorHandle::reflect(TypeBuilder<AnimatorHandle>& t) {
    t.field("controller", &AnimatorHandle::controller)
        .field("keys", &AnimatorHandle::keys)
        .field("loop", &AnimatorHandle::loop)
        .field("notify", &AnimatorHandle::notify)
        .field("finishOperation", &AnimatorHandle::finishOperation);
}
OFFROAD_REFLECT(AnimatorHandle)

void AnimatorHandle::onCreate() {
    // The pose at creation is the base that key values are applied to, so the same keys work
    // wherever the node is placed.
    startPosition_ = node().localPosition();
    startRotation_ = node().localRotation();
    if (!keys.empty()) apply(0);
}

void AnimatorHandle::onFrame() {
    if (keys.empty() || finished_) return;
    // Takes the last key as the end, so keys must be in ascending time order.
    float length = keys.back().time;
    playTime_ += services().clock->deltaTime();
    // A loop keeps its overshoot: with a length of 2 s, a play time of 2.3 becomes 0.3. If the
    // last key is at 0, a loop ends at once like a single run, which avoids fmod by zero.
    if (loop && length > 0) {
        playTime_ = std::fmod(playTime_, length);
    } else if (playTime_ >= length) {
        playTime_ = length;
        finished_ = true;
    }
    apply(playTime_);
    // The final pose is already applied when the message goes out, and it goes out once, since
    // finished_ ends later calls early.
    if (finished_ && !finishOperation.empty())
        if (SceneNode* target = present(notify, "notify")) target->sendMessage(finishOperation);
}

void AnimatorHandle::apply(float t) {
    size_t next = 0;
    while (next < keys.size() && keys[next].time <= t) ++next;
    // Picks the keys around t. With keys at 0, 1 and 3 and t = 2, next is 2, so the blend runs
    // from the key at 1 to the key at 3 with f = 0.5. Before the first key or from the last one
    // on, a and b are the same key, span is 0 and f is 1. The list must not be empty.
    const AnimationKey& a = keys[next == 0 ? 0 : next - 1];
    const AnimationKey& b = keys[next < keys.size() ? next : keys.size() - 1];
    float span = b.time - a.time;
    float f = span > 0 ? clamp01((t - a.time) / span) : 1.0f;
    node().setLocalPosition(startPosition_ + lerp(a.position, b.position, f));
    // Angles are blended as plain numbers before the quaternion is made, so keys at 0 and 720
    // degrees give two full turns.
    node().setLocalRotation(startRotation_ * Quat::euler(lerp(a.rotation, b.rotation, f)));
}

void ImageWidget::reflect(TypeBuilder<ImageWidget>& t) {
    t.field("picture", &ImageWidget::picture)
        .field("color", &ImageWidget::color)
        .field("fillMethod", &ImageWidget::fillMethod)
        .field("fillAmount", &ImageWidget::fillAmountField)
        .field("raycastTarget", &ImageWidget::raycastTarget);
}
OFFROAD_REFLECT(ImageWidget)

void TextLabel::reflect(TypeBuilder<TextLabel>& t) {
    t.field("text", &TextLabel::text).field("color", &TextLabel::color).field("fontSize", &TextLabel::fontSize);
}
OFFROAD_REFLECT(TextLabel)

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    // The key "node" fills modelNode, the one name here that differs from its member.
    t.field("shape", &MeshRenderer::shape)
        .field("model", &MeshRenderer::model)
        .field("node", &MeshRenderer::modelNode)
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .field("castShadow", &MeshRenderer::castShadow);
}
OFFROAD_REFLECT(MeshRenderer)

void CameraView::reflect(TypeBuilder<CameraView>& t) {
    t.field("fieldOfView", &CameraView::fieldOfView)
        .field("nearClip", &CameraView::nearClip)
        .field("farClip", &CameraView::farClip)
        .field("clearColor", &CameraView::clearColor);
}
OFFROAD_REFLECT(CameraView)

void registerPlatformComponents() {
    // Called from the Runtime constructor, so each Runtime made registers these types again.
    registerComponent<SoundEmitter>();
    registerComponent<LightSource>();
    registerComponent<ParticleSource>();
    registerComponent<AnimatorHandle>();
    registerComponent<ImageWidget>();
    registerComponent<TextLabel>();
    registerComponent<MeshRenderer>();
    registerComponent<CameraView>();
}
