/*
 * Keeps the sun's depth view in a texture that other passes compare against. The constructor
 * builds the texture and its framebuffer, aim computes the matrix, and begin and end bracket the
 * caster draws, with end putting back the framebuffer and viewport that begin saved. A GL context
 * must be current throughout, including on destruction.
 */
#include "desktop/ShadowMap.h"

#include <cmath>

#include <GL/glew.h>

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the covered square the border's far depth reads as lit, with no test per pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    constexpr float kFarDepth[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kFarDepth);
    // A lookup now returns a comparison result instead of a depth, and linear filtering blends
    // neighbouring results into a soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
}

void ShadowMap::aim(Vec3 focus, Vec3 sunDirection) {
    // Up would be parallel to a sun within about 8° of vertical, leaving the roll undefined, so
    // forward replaces it there.
    Quat q = Quat::lookRotation(sunDirection, std::fabs(sunDirection.y) > 0.99f ? Vec3::forward() : Vec3::up());
    // Snap the focus to whole texels in the sun's frame.
    float texel = 2 * kHalfExtent / static_cast<float>(size_);
    Vec3 r = q * Vec3::right(), u = q * Vec3::up(), f = q * Vec3::forward();
    // With 768 texels, one is 70 / 768 ≈ 0.091 m, so 3.00 m along r rounds to 33 texels, about
    // 3.01 m.
    float x = std::round(dot(focus, r) / texel) * texel, y = std::round(dot(focus, u) / texel) * texel;
    Vec3 snapped = r * x + u * y + f * dot(focus, f);
    // Starts 100 m sunward of the focus, which puts it midway through the depth range.
    Vec3 eye = snapped - sunDirection * (kDepthRange * 0.5f);
    viewProjection_ = Mat4::ortho(kHalfExtent, kHalfExtent, 0.0f, kDepthRange) * Mat4::view(eye, q);
}

void ShadowMap::begin() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Slope-scaled offset keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
}

void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
}
