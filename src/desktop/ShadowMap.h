#pragma once
// The sun's shadow map: a depth texture rendered from the sun over a box that follows the
// camera, sampled with hardware depth comparison for soft edges.

#include <cstdint>

#include "desktop/Mat4.h"

class ShadowMap {
public:
    static constexpr float kHalfExtent = 35.0f;   ///< m, half the side of the covered square
    static constexpr float kDepthRange = 200.0f;  ///< m along the sun's rays

    /// Texels per side at full 3D resolution: at 9 cm a texel, filtered, as soft as at 7 cm and
    /// cheaper to draw and to read. A smaller 3D view takes kReducedSize.
    static constexpr int kFullSize = 768;
    static constexpr int kReducedSize = 512;

    /// `size` texels per side.
    explicit ShadowMap(int size = kFullSize);
    int size() const { return size_; }
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Aims the sun's view at `focus` (snapped to whole texels so edges do not shimmer).
    void aim(Vec3 focus, Vec3 sunDirection);
    /// Binds the depth target for the caster pass; `end` restores the caller's framebuffer.
    void begin();
    void end();
    const Mat4& viewProjection() const { return viewProjection_; }
    uint32_t texture() const { return depth_; }

private:
    int size_;
    uint32_t fbo_ = 0, depth_ = 0;
    int previousFbo_ = 0;
    int previousViewport_[4] = {};
    Mat4 viewProjection_;
};
