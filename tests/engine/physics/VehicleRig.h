#pragma once
// Test vehicles built in code: a body with a chassis box and one WheelSim node per wheel, two
// wheels per axle. Wheel nodes are named "Wheel <axle><L|R>" under the body node.

#include <string>
#include <vector>

#include "platform/Math.h"

class SceneNode;
class WheelSim;

struct RigSpec {
    std::string name = "Rig";
    float mass = 1500;                  ///< kg
    Vec3 centerOfMass{};                ///< m, body-local
    Vec3 chassis{1.8f, 0.6f, 4.0f};     ///< m, box size, centred on the body node
    std::vector<float> axles{1.3f, -1.3f};  ///< m, z of each axle
    float halfTrack = 0.8f;             ///< m, x of the right wheels
    float hardPointY = -0.1f;           ///< m, wheel nodes below the body node
    float radius = 0.4f, wheelMass = 30, travel = 0.3f, spring = 29000, damper = 3300, target = 0.5f;
    float dampingRate = 0.25f;          ///< kg·m²/s
    float tyreGrip = 1.0f;              ///< WheelSim.friction
    int subSteps = 20;
    Vec3 position{};                    ///< m, of the body node
    Vec3 rotation{};                    ///< degrees
    bool continuousCollision = true;
};

/// The 1500 kg four-wheeler and the 10 t six-wheeler of the wheel model's checks.
RigSpec jeepRig();
RigSpec truckRig();

/// Height of the body node above flat ground at which every wheel rests at its target.
float restHeight(const RigSpec& rigShape);
/// The rig as one node of a scene file.
std::string rigJson(const RigSpec& rigShape);
/// Its wheels in axle order, left before right.
std::vector<WheelSim*> rigWheels(SceneNode& body);
