// Reflection of the runtime's own value components (feedback, widgets, visuals).
#include "engine/core/PlatformComponents.h"

#include "platform/Feedback.h"
#include "platform/Reflect.h"
#include "platform/Visuals.h"
#include "platform/Widgets.h"

void SoundEmitter::reflect(TypeBuilder<SoundEmitter>& t) {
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

void AnimatorHandle::reflect(TypeBuilder<AnimatorHandle>& t) { t.field("controller", &AnimatorHandle::controller); }
OFFROAD_REFLECT(AnimatorHandle)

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
    t.field("shape", &MeshRenderer::shape)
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
    registerComponent<SoundEmitter>();
    registerComponent<LightSource>();
    registerComponent<ParticleSource>();
    registerComponent<AnimatorHandle>();
    registerComponent<ImageWidget>();
    registerComponent<TextLabel>();
    registerComponent<MeshRenderer>();
    registerComponent<CameraView>();
}
