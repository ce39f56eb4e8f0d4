#include "desktop/SafeColours.h"

namespace {
constexpr float kDarkLuminance = 0.2f;  ///< below this a colour is an outline, kept as it is
}  // namespace

SignalColours signalColours(bool colourBlindSafe) {
    if (colourBlindSafe) return {{0.34f, 0.71f, 0.91f, 1}, {0.9f, 0.6f, 0.0f, 1}, {0.34f, 0.71f, 0.91f, 1}};
    return {{0.3f, 0.85f, 0.35f, 1}, {0.95f, 0.3f, 0.25f, 1}, {1.0f, 0.82f, 0.05f, 1}};
}

MeshData recoloured(MeshData mesh, Color hue) {
    for (MeshVertex& v : mesh.vertices) {
        float luminance = 0.2126f * v.color.r + 0.7152f * v.color.g + 0.0722f * v.color.b;
        if (luminance < kDarkLuminance) continue;
        v.color = {hue.r, hue.g, hue.b, v.color.a};
    }
    return mesh;
}
