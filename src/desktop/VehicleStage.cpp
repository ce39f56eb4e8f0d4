/*
 * Reads vehicle prefabs as JSON, flattens each into a list of placed parts, and renders that list
 * into a texture per picture name. Both takes() and draw() turn the name into a roster number and
 * go through portrait(), which builds a vehicle's parts on first use and keeps them. draw() needs
 * a name that takes() has accepted, because portrait() indexes its array with the number less one.
 */
#include "desktop/VehicleStage.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "desktop/RenderTarget.h"
#include "engine/core/AssetLibrary.h"
#include "platform/Log.h"

namespace {

constexpr WindowSize kStageSize{480, 320};  ///< the painted pictures' 3 : 2
constexpr WindowSize kIconSize{240, 160};
constexpr float kIconYaw = 325.0f;  ///< degrees: the front quarter, nose to the right

using Json = nlohmann::json;

// Falls back as a whole unless the value is an array of exactly three numbers; checking each
// element first keeps get<float>() from throwing on a string or null.
Vec3 vec3(const Json& node, const char* key, Vec3 fallback) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const Json& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The first direct child of that name, or null. The pointer leads into the JSON document, so it is
// good only as long as that document is.
const Json* childNamed(const Json& node, std::string_view name) {
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const Json& c : *it)
            if (c.is_object() && c.value("name", "") == name) return &c;
    return nullptr;
}

const Json* componentOf(const Json& node, std::string_view type) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const Json& c : *it)
            if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// Relies on the name table standing in the enum's order, since the index found becomes the enum
// value. An unknown name gives a box.
MeshShape shapeNamed(const std::string& name) {
    const auto& names = EnumNames<MeshShape>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<MeshShape>(i);
    return MeshShape::Box;
}

Color colorOf(const Json& mr) {
    auto it = mr.find("color");
    if (it == mr.end() || !it->is_array() || it->size() < 3) return {0.8f, 0.8f, 0.8f, 1};
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
}

/// Every MeshRenderer under `node`; the wheel models sit where their wheel colliders do, half
/// way down their travel, as at rest.
void collect(const Json& node, const Mat4& parent, const Json& prefab, bool wheelModels, SceneRenderer& renderer, Portrait& out) {
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (const Json& child : *children) {
        // An inactive child is left out together with everything below it.
        if (!child.is_object() || !child.value("active", true)) continue;
        Vec3 position = vec3(child, "position", {});
        if (wheelModels) {
            // A wheel model is matched by name to a child of "Wheels" and takes that position; its
            // rotation and scale stay its own. With a suspensionDistance of 0.3 it is drawn 0.15
            // lower than the collider's position.
            const Json* wheels = childNamed(prefab, "Wheels");
            if (const Json* w = wheels ? childNamed(*wheels, child.value("name", "")) : nullptr) {
                const Json* sim = componentOf(*w, "WheelSim");
                position = vec3(*w, "position", {}) - Vec3{0, sim ? sim->value("suspensionDistance", 0.0f) * 0.5f : 0.0f, 0};
            }
        }
        // Worked out even for a child without a MeshRenderer, because its own children are placed
        // relative to it.
        Mat4 world = parent * Mat4::trs(position, Quat::euler(vec3(child, "rotation", {})), vec3(child, "scale", {1, 1, 1}));
        if (const Json* mr = componentOf(child, "MeshRenderer"); mr && mr->value("enabled", true)) {
            PortraitPart part;
            part.shape = shapeNamed(mr->value("shape", "box"));
            std::string model = mr->value("model", "");
            if (!model.empty()) part.batch = renderer.findModel(model, mr->value("node", ""));
            part.world = world;
            part.color = colorOf(*mr);
            part.emissive = mr->value("emissive", 0.0f);
            out.parts.push_back(part);
        }
        // Only a "WheelModels" group directly under the prefab's root switches the wheel placement
        // on, and only for that group's direct children; anything deeper keeps its own position.
        collect(child, world, prefab, &node != &prefab ? false : child.value("name", "") == "WheelModels", renderer, out);
    }
}

/// The box round the colliders and wheels: what the vehicle fills, and its ground.
void fit(const Json& prefab, Portrait& out) {
    // The box starts inside out, so the first grow() sets both corners, and lo.x > hi.x afterwards
    // means that nothing was added.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    auto grow = [&](Vec3 c, Vec3 half) {
        lo = {std::min(lo.x, c.x - half.x), std::min(lo.y, c.y - half.y), std::min(lo.z, c.z - half.z)};
        hi = {std::max(hi.x, c.x + half.x), std::max(hi.y, c.y + half.y), std::max(hi.z, c.z + half.z)};
    };
    out.floor = 1e9f;
    if (const Json* colliders = childNamed(prefab, "Colliders"))
        for (const Json& c : colliders->value("children", Json::array())) grow(vec3(c, "position", {}), vec3(c, "scale", {1, 1, 1}) * 0.5f);
    if (const Json* wheels = childNamed(prefab, "Wheels"))
        for (const Json& w : wheels->value("children", Json::array())) {
            const Json* sim = componentOf(w, "WheelSim");
            float r = sim ? sim->value("radius", 0.4f) : 0.4f;
            // The same half travel as in collect(), so the floor lies at the bottom of the wheels
            // as they are drawn.
            Vec3 c = vec3(w, "position", {}) - Vec3{0, sim ? sim->value("suspensionDistance", 0.0f) * 0.5f : 0.0f, 0};
            grow(c, {r, r, r});
            out.floor = std::min(out.floor, c.y - r);
        }
    if (lo.x > hi.x) lo = hi = {};
    // Without wheels the floor is still at its huge starting value, and the bottom of the box
    // stands in for it.
    if (out.floor > 1e8f) out.floor = lo.y;
    out.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal: a box of 2 x 4 x 4 has a diagonal of 6 and so a radius of 3. The
    // lower limit keeps an empty or tiny vehicle from giving a radius near zero.
    out.radius = std::max((hi - lo).length() * 0.5f, 0.5f);
}

/// The number after `prefix` when it is one of the roster's, else 0.
int vehicleNumber(std::string_view name, std::string_view prefix) {
    // Exactly one character may follow the prefix: "vehicle_3" gives 3, while "vehicle_12" and
    // "vehicle_9" give 0. The length check also guarantees that back() has a character to read.
    if (name.substr(0, prefix.size()) != prefix || name.size() != prefix.size() + 1) return 0;
    int n = name.back() - '0';
    return n >= 1 && n <= VehicleStage::kVehicles ? n : 0;
}

// `live` also comes out true for a name that matches neither prefix, so the returned number has to
// be checked first.
int numberOf(std::string_view name, bool& live) {
    int n = vehicleNumber(name, "vehicle_icon_");
    live = n == 0;
    return n ? n : vehicleNumber(name, "vehicle_");
}

}  // namespace

VehicleStage::VehicleStage(AssetLibrary& assets, SceneRenderer& renderer) : assets_(assets), renderer_(renderer) {}

VehicleStage::~VehicleStage() = default;

const Portrait& VehicleStage::portrait(int n) {
    auto& slot = portraits_[static_cast<size_t>(n - 1)];
    if (slot) return *slot;
    // The slot is filled before anything is loaded, so a failure is remembered as an empty
    // portrait: the lookup is not repeated and the warning appears once per vehicle.
    slot = std::make_unique<Portrait>();
    std::string file, error;
    const Json* roster = assets_.findTemplate("Roster", file, error);
    const Json* entry = nullptr;
    if (roster)
        if (auto c = roster->find("children"); c != roster->end() && c->is_array() && c->size() >= static_cast<size_t>(n))
            entry = &(*c)[static_cast<size_t>(n - 1)];
    if (!entry) return *slot;  // a game without a roster paints its vehicles
    std::string prefabName = entry->is_object() ? entry->value("prefab", "") : "";
    const Json* prefab = prefabName.empty() ? nullptr : assets_.findTemplate(prefabName, file, error);
    if (!prefab) {
        logWarning("garage: roster vehicle ", n, " has no prefab to draw (", error.empty() ? "none named" : error, "); painted instead");
        return *slot;
    }
    // Only what lies below the root is collected; the root's own transform and MeshRenderer play
    // no part.
    collect(*prefab, Mat4{}, *prefab, false, renderer_, *slot);
    fit(*prefab, *slot);
    return *slot;
}

// The first question about a vehicle loads its prefab. One without parts is declined.
bool VehicleStage::takes(std::string_view name) {
    bool live = false;
    int n = numberOf(name, live);
    return n && !portrait(n).parts.empty();
}

const Picture& VehicleStage::draw(std::string_view name) {
    auto it = shown_.find(name);
    if (it == shown_.end()) {
        // Map entries do not move when others are added, so the Picture returned by reference
        // stays in place; a live one is updated by later calls.
        it = shown_.emplace(std::string(name), Shown{}).first;
        it->second.target = std::make_unique<RenderTarget>();
        numberOf(name, it->second.live);
    }
    Shown& s = it->second;
    // An icon is rendered once and then reused, while a live picture is rendered again on each
    // call.
    if (s.live || !s.drawn) {
        bool live = false;
        const Portrait& p = portrait(numberOf(name, live));
        float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - started_).count();
        // At 30 degrees per second a turn takes 12 s: after 13 s the 390 degrees wrap to 30,
        // giving a yaw of 355. All live pictures share one start time, so they turn in step.
        float yaw = s.live ? kIconYaw + std::fmod(seconds * kTurnDegreesPerSecond, 360.0f) : kIconYaw;
        WindowSize size = s.live ? kStageSize : kIconSize;
        renderer_.renderPortrait(p, yaw, *s.target, size);
        s.picture.kind = Picture::Kind::Texture;
        s.picture.texture = s.target->texture();
        s.picture.aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
        s.drawn = true;
    }
    return s.picture;
}
