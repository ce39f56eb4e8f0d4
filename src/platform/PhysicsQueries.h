#pragma once
// Questions game code asks the physics world of the loaded scene (services().physics).
// Only colliders on active nodes take part; trigger volumes are ignored unless asked for.

#include "platform/Handle.h"
#include "platform/Math.h"

class SceneNode;
class PhysicsBody;

struct RaycastHit {
    Handle<SceneNode> node;    ///< the node carrying the collider that was hit
    Handle<PhysicsBody> body;  ///< the body that collider belongs to; empty for static colliders
    Vec3 point{};              ///< m, world
    Vec3 normal{};             ///< world, unit, facing back along the ray
    float distance = 0;        ///< m from the origin
};

class PhysicsQueries {
public:
    virtual ~PhysicsQueries() = default;
    /// Closest hit within `maxDistance` m along `direction` (any length); false when nothing
    /// is hit or the ray is not finite. `hit` is written only on a hit.
    virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                         bool includeTriggers) const = 0;
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const {
        return raycast(origin, direction, maxDistance, hit, false);
    }
};
