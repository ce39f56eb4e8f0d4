/*
 * Provides an offscreen framebuffer and stretches its colour texture over the window with a
 * sharpening shader. bind() comes first and remakes the attachments when the size changes;
 * presentTo() then returns to framebuffer 0 and samples what was drawn. Construction, use and
 * destruction all need a current OpenGL context.
 */
#include "desktop/RenderTarget.h"

#include <algorithm>

#include <GL/glew.h>

#include "desktop/GlProgram.h"

namespace {
// Builds one triangle from the vertex number alone: corners (-1, -1), (3, -1) and (-1, 3) cover
// the whole window, with vUv running 0..1 across it.
constexpr const char* kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Sharpened bilinear: within each source texel the blend toward its neighbours is squeezed
// into the middle, so edges stay crisp where plain bilinear smears them, and it is still one
// read per pixel.
constexpr const char* kStretchFragment = R"(#version 330 core
uniform sampler2D uPicture;
uniform vec2 uSize;
uniform float uSharpness;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec2 texel = vUv * uSize - 0.5;
    vec2 base = floor(texel);
    vec2 f = clamp((texel - base - 0.5) * uSharpness + 0.5, 0.0, 1.0);
    fragColor = texture(uPicture, (base + f + 0.5) / uSize);
}
)";
}  // namespace

RenderTarget::RenderTarget() : stretch_(std::make_unique<GlProgram>("stretch", kStretchVertex, kStretchFragment)) {
    // Stays empty, but the core profile requires a bound vertex array for any draw call.
    glGenVertexArrays(1, &vao_);
}

RenderTarget::~RenderTarget() {
    release();
    glDeleteVertexArrays(1, &vao_);
}

void RenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second call harmless and make bind() build afresh.
    fbo_ = color_ = depth_ = 0;
    size_ = {};
}

void RenderTarget::bind(WindowSize size) {
    if (size != size_ || !fbo_) {
        release();
        size_ = size;
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The stretch shader relies on linear filtering to blend neighbouring texels in one read.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::presentTo(WindowSize window) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    // These states are not restored, so whatever draws next must set its own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stretch_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(stretch_->uniform("uPicture"), 0);
    glUniform2f(stretch_->uniform("uSize"), static_cast<float>(size_.width), static_cast<float>(size_.height));
    // As sharp as the enlargement allows without the texels turning into blocks.
    float enlarged = static_cast<float>(window.height) / static_cast<float>(std::max(size_.height, 1));
    // At 1 this is plain bilinear. A 540-high target in a 1080-high window gives 2, which confines
    // the blend to the middle half between texel centres.
    glUniform1f(stretch_->uniform("uSharpness"), std::clamp(enlarged, 1.0f, 3.0f));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}
