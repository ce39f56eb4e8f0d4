#include "desktop/SafeColours.h"

namespace {
constexpr float kDarkLuminance = 0.2f;  ///< below this a colour is an outline, kept as it is
}  // namespace

MeshData recoloured(MeshData mesh, Color hue) {
    for (MeshVertex& v : mesh.vertices) {
        float luminance = 0.2126f * v.color.r + 0.7152f * v.color.g + 0.0722f * v.color.b;
        if (luminance < kDarkLuminance) continue;
        v.color = {hue.r, hue.g, hue.b, v.color.a};
    }
    return mesh;
}
