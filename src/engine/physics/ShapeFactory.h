#pragma once
// Bullet shapes from collider components.

#include <memory>
#include <vector>

#include "engine/physics/BulletIncludes.h"

#include "platform/Math.h"

class Collider;

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<float> heights;  ///< heightfield samples the shape points into
    float volume = 0;            ///< m³, shares a body's mass among its colliders
    float originHeight = 0;      ///< m, heightfield only: the shape's origin above its node
    int gridSamples = 0;         ///< heightfield only: samples along each side
};

/// The shape of a collider whose data is valid, sized by the node's world scale `scale`.
BuiltShape buildShape(const Collider& collider, Vec3 scale);
