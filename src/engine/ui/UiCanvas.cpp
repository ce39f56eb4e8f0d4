#include "platform/UiCanvas.h"

#include "platform/Reflect.h"

namespace {
// One window per process; headless runs keep the reference size.
Vec2 gScreenSize{UiCanvas::kReferenceWidth, UiCanvas::kReferenceHeight};
}  // namespace

void UiCanvas::reflect(TypeBuilder<UiCanvas>& t) { t.field("sortOrder", &UiCanvas::sortOrder); }
OFFROAD_REFLECT(UiCanvas)

void UiCanvas::setScreenSize(Vec2 pixels) {
    // A minimised window reports 0: keep the last usable size rather than divide by it.
    if (pixels.x >= 1.0f && pixels.y >= 1.0f) gScreenSize = pixels;
}

Vec2 UiCanvas::screenSize() { return gScreenSize; }

float UiCanvas::scaleFactor() { return gScreenSize.y / kReferenceHeight; }

UiBox UiCanvas::canvasBox() { return {{0, 0}, toCanvas(gScreenSize)}; }
