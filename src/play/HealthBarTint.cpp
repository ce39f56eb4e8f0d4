#include "play/HealthBarTint.h"

#include <algorithm>

#include "platform/Reflect.h"

void HealthBarTint::reflect(TypeBuilder<HealthBarTint>& t) { t.field("bar", &HealthBarTint::bar); }
OFFROAD_REFLECT(HealthBarTint)

Color HealthBarTint::tintFor(float health) {
    const float h = std::clamp(health, 0.0f, 1.0f);
    // Red to yellow over the lower half, yellow to green over the upper.
    const float red = h < 0.5f ? 0.9f : 0.9f * (1.0f - h) * 2.0f;
    const float green = h < 0.5f ? 0.85f * h * 2.0f : 0.85f;
    return Color{std::max(red, 0.15f), std::max(green, 0.1f), 0.15f, 1};
}

void HealthBarTint::onFrame() {
    if (ImageWidget* image = present(bar, "bar")) image->color = tintFor(image->fillAmount());
}
