#pragma once
// A heightfield read straight from its grid of samples, for the two questions the world asks
// of it most: is a box plainly clear of it (then Bullet's box-against-triangles test is skipped),
// and where does a short ray meet it (a wheel's ground, without Bullet's ray machinery). Only
// heightfields that are not rotated are read so; others are left to Bullet.

#include "engine/physics/BulletIncludes.h"

struct ColliderRecord;

class TerrainGrid {
public:
    /// The grid of `object` when it is an unrotated heightfield of ours; else !valid().
    TerrainGrid() = default;
    explicit TerrainGrid(const btCollisionObject& object);
    bool valid() const { return heights_ != nullptr; }

    /// True when `object` is plainly more than `margin` m above the terrain (or beside it): each
    /// box of it above a plane that every sample under it lies below, other shapes by their
    /// bounds. The triangles span their samples, so they lie below the plane too.
    bool clearOf(const btCollisionObject& object, float margin) const;

    struct Hit {
        float fraction = 1;  ///< along the ray
        btVector3 point, normal;
    };
    /// The ray's first meeting with the surface from above, on the same two triangles per
    /// cell as Bullet's shape; false when it misses.
    bool rayTest(const btVector3& from, const btVector3& to, Hit& hit) const;

    /// Indices of the sample nearest to world point `p`, clamped to the grid.
    void nearestSample(const btVector3& p, int& i, int& j) const;

private:
    float sample(int i, int j) const { return heights_[j * n_ + i]; }
    /// Whether the shape at `t` is clear by `margin`.
    bool shapeClear(const btCollisionShape& shape, const btTransform& t, float margin) const;
    /// Grid index ranges of samples from `lo` to `hi` (world x and z); false when none.
    bool cells(const btVector3& lo, const btVector3& hi, int& i0, int& i1, int& j0, int& j1) const;
    const float* heights_ = nullptr;
    int n_ = 0;
    float cellX_ = 1, cellZ_ = 1;
    btVector3 corner_;  ///< world position of sample (0, 0) at height 0
};
