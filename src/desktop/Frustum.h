#pragma once
// The six planes of a view-projection's clip volume, to skip what cannot be seen before it
// costs any vertex work (which a software rasteriser pays for dearly).

#include <array>

#include "desktop/Mat4.h"

struct Frustum {
    struct Plane {
        Vec3 normal;  ///< points into the volume
        float offset = 0;
        float distance(Vec3 p) const { return dot(normal, p) + offset; }
    };
    std::array<Plane, 6> planes{};

    /// From the rows of a view-projection matrix (GL clip space, −w ≤ x, y, z ≤ w).
    static Frustum fromViewProjection(const Mat4& m) {
        Frustum f;
        auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
        auto w = row(3);
        for (int i = 0; i < 6; ++i) {
            auto r = row(i / 2);
            float s = i % 2 ? -1.0f : 1.0f;  // w + row ≥ 0, then w − row ≥ 0
            Vec3 n{w[0] + s * r[0], w[1] + s * r[1], w[2] + s * r[2]};
            float len = n.length();
            f.planes[static_cast<size_t>(i)] = {n / len, (w[3] + s * r[3]) / len};
        }
        return f;
    }
    bool sphereVisible(Vec3 centre, float radius) const {
        for (const Plane& p : planes)
            if (p.distance(centre) < -radius) return false;
        return true;
    }
    bool boxVisible(Vec3 min, Vec3 max) const {
        for (const Plane& p : planes) {
            // The box corner furthest along the plane's normal.
            Vec3 far{p.normal.x >= 0 ? max.x : min.x, p.normal.y >= 0 ? max.y : min.y, p.normal.z >= 0 ? max.z : min.z};
            if (p.distance(far) < 0) return false;
        }
        return true;
    }
};
