#pragma once
// A drawn-only copy of a vehicle, moved along a recorded run: the ghost and the replay's car.
// It copies the vehicle's meshes (no body, colliders or wheels of physics) into a node of its
// own, the wheels as children that take the recorded wheel poses.

#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "replay/Recording.h"

class CarController;
class Scene;
class SceneNode;

struct VehicleCopy {
    Handle<SceneNode> root;
    std::vector<Handle<SceneNode>> wheels;  ///< in the recorded wheel order

    /// A copy of `car`'s meshes under a new top-level node `name`; `alpha` below 1 also drops
    /// the shadows and adds a faint glow.
    static VehicleCopy build(Scene& scene, const CarController& car, const char* name, float alpha);
    /// Puts the copy where `run` was after `step` steps since its scene loaded (fractions
    /// interpolate between samples; outside the track it holds the nearest end).
    void place(const Recording& run, double step) const;
};

/// The sample pose at `step` steps since the scene loaded, interpolated.
StateSample sampleAt(const Recording& run, double step);
