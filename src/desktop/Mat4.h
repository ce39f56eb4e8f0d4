#pragma once
// Column-major 4×4 matrices for the renderer, in the game's left-handed frame (x right, y up,
// +z forward). View space keeps +z forward and the projections map it into GL's clip space
// directly, so nothing is mirrored on screen.

#include <array>
#include <cmath>

#include "platform/Math.h"

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< column-major

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vec3 transformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    /// Homogeneous transform with the divide by w (clip space to normalised device space).
    Vec3 project(Vec3 p) const {
        Vec3 q = transformPoint(p);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        return std::fabs(w) > 1e-12f ? q / w : q;
    }

    /// Translation, rotation, then scale applied to a local point (scale first).
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
        Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
        Mat4 r;
        r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
        return r;
    }
    /// World to view for a camera at `eye` with rotation `q` (looking along its +z).
    static Mat4 view(Vec3 eye, Quat q) {
        Vec3 r = q * Vec3::right(), u = q * Vec3::up(), f = q * Vec3::forward();
        Mat4 v;
        v.m = {r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0,
               -dot(r, eye), -dot(u, eye), -dot(f, eye), 1};
        return v;
    }
    /// Perspective for view space with +z forward; `fovY` in degrees.
    static Mat4 perspective(float fovY, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
        Mat4 p;
        p.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (farZ + nearZ) / (farZ - nearZ), 1,
               0, 0, -2.0f * farZ * nearZ / (farZ - nearZ), 0};
        return p;
    }
    /// Orthographic box for view space with +z forward (the sun's shadow view).
    static Mat4 ortho(float halfWidth, float halfHeight, float nearZ, float farZ) {
        Mat4 p;
        p.m = {1.0f / halfWidth, 0, 0, 0, 0, 1.0f / halfHeight, 0, 0, 0, 0, 2.0f / (farZ - nearZ), 0,
               0, 0, -(farZ + nearZ) / (farZ - nearZ), 1};
        return p;
    }
};
