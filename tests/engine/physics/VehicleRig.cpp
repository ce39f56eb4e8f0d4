/*
 * Turns a RigSpec into scene JSON for a test vehicle and finds its wheels again once the scene is
 * loaded. A spec comes from one of the presets and may be changed before use. restHeight and
 * rigJson read the same suspension values, so both need the same final spec. rigJson writes the
 * wheels as direct children of the body, and rigWheels depends on that layout.
 */
#include "VehicleRig.h"

#include <sstream>

#include "platform/SceneNode.h"
#include "platform/WheelSim.h"

namespace {
std::string vec(Vec3 v) {
    std::ostringstream o;
    o << "[" << v.x << ", " << v.y << ", " << v.z << "]";
    return o.str();
}
}  // namespace

RigSpec jeepRig() { return RigSpec{}; }

RigSpec truckRig() {
    RigSpec s;
    s.name = "Truck";
    s.mass = 10000;
    s.chassis = {2.3f, 0.8f, 7.0f};
    s.axles = {2.6f, -1.2f, -2.6f};
    s.halfTrack = 1.0f;
    s.radius = 0.52f;
    s.wheelMass = 110;
    s.travel = 0.25f;
    s.spring = 200000;
    s.damper = 18000;
    return s;
}

// Height of the body's origin above flat ground with the springs at their target. A truck with a
// target of 0.5, say, would give 0.52 + 0.25 * 0.5 = 0.645, less the height of the hard point.
float restHeight(const RigSpec& s) { return s.radius + s.travel * (1 - s.target) - s.hardPointY; }

std::string rigJson(const RigSpec& s) {
    std::ostringstream o;
    o << R"({"name": ")" << s.name << R"(", "tag": "Vehicle", "position": )" << vec(s.position)
      << R"(, "rotation": )" << vec(s.rotation) << R"(, "components": [{"type": "PhysicsBody", "mass": )" << s.mass
      << R"(, "centerOfMass": )" << vec(s.centerOfMass) << R"(, "continuousCollision": )"
      << (s.continuousCollision ? "true" : "false") << R"(}], "children": [)";
    o << R"({"name": "Chassis", "tag": "Player", "components": [{"type": "BoxCollider", "size": )" << vec(s.chassis)
      << "}]}";
    for (size_t a = 0; a < s.axles.size(); ++a)
        for (int side = 0; side < 2; ++side) {
            // Left is negative x. Writing left before right, axle by axle, makes index 2 the left
            // wheel of the second axle.
            Vec3 p{side == 0 ? -s.halfTrack : s.halfTrack, s.hardPointY, s.axles[a]};
            o << R"(, {"name": "Wheel )" << a << (side == 0 ? "L" : "R") << R"(", "position": )" << vec(p)
              << R"(, "components": [{"type": "WheelSim", "radius": )" << s.radius << R"(, "mass": )" << s.wheelMass
              << R"(, "suspensionDistance": )" << s.travel << R"(, "spring": )" << s.spring << R"(, "damper": )"
              << s.damper << R"(, "targetPosition": )" << s.target << R"(, "dampingRate": )" << s.dampingRate
              << R"(, "friction": )" << s.tyreGrip << R"(, "subStepsBelow": )" << s.subSteps
              << R"(, "subStepsAbove": )" << s.subSteps << "}]}";
        }
    o << "]}";
    return o.str();
}

// Keeps the order of the children and skips those without a WheelSim, such as the chassis. The
// pointers are borrowed from the nodes, so they must be fetched again after a new load.
std::vector<WheelSim*> rigWheels(SceneNode& body) {
    std::vector<WheelSim*> out;
    for (size_t i = 0; i < body.childCount(); ++i)
        if (auto* w = body.child(i)->getComponent<WheelSim>()) out.push_back(w);
    return out;
}
