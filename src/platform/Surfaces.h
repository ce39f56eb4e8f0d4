#pragma once
// What the ground is made of. A terrain's surface map names one surface per sample; the table
// (assets/prefabs/Surfaces.json, a child of each mapped terrain) says how each one grips, rolls
// and swallows wheels, and how each kind of tyre fares on it. docs/SURFACES.md has the figures.

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"

enum class TyreKind { Road, AllTerrain, Mud };
template <class E> struct EnumNames;
template <> struct EnumNames<TyreKind> {
    static constexpr std::array<const char*, 3> names{"road", "allTerrain", "mud"};
};

template <class R> class RecordBuilder;

struct SurfaceKind {
    std::string name;                ///< "road", "mud", …: what the map's ids stand for, in order
    std::string look;                ///< the renderer's ground look for it
    float grip = 0.7f;               ///< μ
    float rollingResistance = 0.03f; ///< C_rr
    float sinkDrag = 0.0f;           ///< extra C_rr of a wheel sunk in by a jeep's load per radius
    std::array<float, 3> tyreGrip{1, 1, 1};  ///< × grip for road, all-terrain and mud tyres
    static void reflect(RecordBuilder<SurfaceKind>& b);
};

class SurfaceTable : public Component {
    OFFROAD_COMPONENT(SurfaceTable)
public:
    std::vector<SurfaceKind> surfaces;  ///< indexed by the ids of a surface map

    /// Logs one line for an unusable table ("/Node: SurfaceTable/surfaces[2].grip: expected …");
    /// its terrains then keep their single surface.
    void onCreate() override;
    /// Empty when usable, else "field: expected …".
    std::string fieldError() const;
    bool usable() const { return usable_; }

private:
    bool usable_ = false;
};
