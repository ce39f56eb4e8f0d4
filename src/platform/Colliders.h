#pragma once
// Collision shapes on scene nodes. A collider belongs to the nearest PhysicsBody on its node or
// above it (the body's shape is all of them, placed by their nodes); without one it is static
// and follows its node if code moves it. Shape sizes take the node's scale and are read when
// the collider is enabled. A trigger volume pushes nothing and reports onTriggerEnter /
// onTriggerLeave to its node and to the other collider's node (and both bodies' nodes).
// The surface values are what wheels read when they stand on the collider.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class SurfaceTable;
struct SurfaceKind;

enum class ColliderAxis { X, Y, Z };
template <class E> struct EnumNames;
template <> struct EnumNames<ColliderAxis> {
    static constexpr std::array<const char*, 3> names{"x", "y", "z"};
};

class Collider : public Component {
public:
    bool isTrigger = false;           ///< a volume that reports entries instead of colliding
    Vec3 center{};                    ///< m, offset of the shape in the node's frame (scaled with it)
    float friction = 0.8f;            ///< μ of the surface: asphalt 0.8, dirt 0.5–0.6, grass 0.3
    float rollingResistance = 0.015f; ///< C_rr of the surface: asphalt 0.015 … soil 0.05

    /// Empty when the data is usable, else "field: expected …" for the one-line error.
    virtual std::string fieldError() const = 0;

    /// Logs the one-line error of bad data once ("/Node/Path: Type field 'size': expected …");
    /// such a collider takes no part in physics.
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Engine side.
    void* engineCollider() const { return engineCollider_; }
    void setEngineCollider(void* record) { engineCollider_ = record; }

protected:
    std::string surfaceError() const;

private:
    void* engineCollider_ = nullptr;
};

class BoxCollider : public Collider {
    OFFROAD_COMPONENT(BoxCollider)
public:
    Vec3 size = Vec3::one();  ///< m, full edge lengths along the node's axes
    std::string fieldError() const override;
};

class SphereCollider : public Collider {
    OFFROAD_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;  ///< m
    std::string fieldError() const override;
};

/// A cylinder with hemispherical ends; `height` counts the ends (below 2 × radius: a sphere).
class CapsuleCollider : public Collider {
    OFFROAD_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;                       ///< m
    float height = 2.0f;                       ///< m, end to end along `direction`
    ColliderAxis direction = ColliderAxis::Y;  ///< the node axis the capsule lies along
    std::string fieldError() const override;
};

class CylinderCollider : public Collider {
    OFFROAD_COMPONENT(CylinderCollider)
public:
    float radius = 0.5f;                       ///< m
    float height = 1.0f;                       ///< m, along `direction`
    ColliderAxis direction = ColliderAxis::Y;  ///< the node axis of the cylinder
    std::string fieldError() const override;
};

/// The convex hull of a point cloud (rocks, ramps, cabins).
class ConvexHullCollider : public Collider {
    OFFROAD_COMPONENT(ConvexHullCollider)
public:
    std::vector<Vec3> points;  ///< m, node-local; at least 4 that span a volume
    std::string fieldError() const override;
};

/// Terrain as a grid of heights centred on the node: x and z from −size/2 to +size/2, heights
/// from 0 to size.y above the node. The heights come from `heights` when given, otherwise from
/// a smooth hilly function of `seed`. Always static (it moves with its node if code moves it).
/// Generated terrains carry their heights as `heightMap` and their ground as `surfaceMap`:
/// base64 of one little-endian 16-bit height (0 … 65535 for 0 … size.y) and one surface id
/// (into `surfaceTable`) per sample, in the order of `heights`.
class HeightfieldTerrain : public Collider {
    OFFROAD_COMPONENT(HeightfieldTerrain)
public:
    Vec3 size{256.0f, 20.0f, 256.0f};  ///< m: x extent, greatest height, z extent
    int resolution = 257;              ///< samples along each side (≥ 2)
    int seed = 1;                      ///< picks the generated hills
    float hillSize = 64.0f;            ///< m, width of the largest generated hills
    std::vector<float> heights;        ///< 0 … 1 of size.y, rows along z of `resolution` along x
    std::string heightMap;             ///< base64 heights instead of `heights`
    std::string surfaceMap;            ///< base64 surface ids; empty: one surface, the collider's
    Handle<SurfaceTable> surfaceTable; ///< what the ids of `surfaceMap` stand for

    std::string fieldError() const override;
    void onCreate() override;

    /// The surface under sample (i, j), or nullptr when the terrain is one surface throughout
    /// (no map, no usable table, or an id the table lacks).
    const SurfaceKind* surfaceAt(int i, int j) const;
    /// Surface ids, `resolution` × `resolution` (empty without a map); filled on creation.
    const std::vector<uint8_t>& surfaceIds() const { return surfaceIds_; }

    /// Heights in m, `resolution` × `resolution`, row-major (x fastest); filled on creation.
    const std::vector<float>& samples() const { return samples_; }
    /// Height in m above the node at (x, z) m from its centre (unscaled), on the collision surface.
    float heightAt(float x, float z) const;

private:
    /// Decodes the maps into `heights16` and `ids`; empty on success, else the field's fault.
    std::string decodeMaps(std::vector<uint8_t>& heights16, std::vector<uint8_t>& ids) const;
    std::vector<float> samples_;
    std::vector<uint8_t> surfaceIds_;
};
