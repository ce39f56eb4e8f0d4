#pragma once
// An offscreen colour and depth target for drawing the 3D view below the window's resolution
// and scaling it up: on a software rasteriser every pixel costs, and a 3D view at half size
// costs a quarter while the UI on top stays sharp.

#include <cstdint>
#include <memory>

#include "desktop/DesktopWindow.h"

class GlProgram;

class RenderTarget {
public:
    RenderTarget();
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Binds the target, (re)made at `size` when that changed.
    void bind(WindowSize size);
    /// Stretches the picture over the window's framebuffer and binds that again. A plain
    /// textured triangle: cheaper than a framebuffer blit on the software rasteriser.
    void presentTo(WindowSize window) const;
    /// The colour texture drawn into (0 before the first bind).
    uint32_t texture() const { return color_; }

private:
    void release();
    std::unique_ptr<GlProgram> stretch_;
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    WindowSize size_{};
};
