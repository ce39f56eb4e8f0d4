#pragma once
// A vehicle rig on real ground, with helpers to drive it from the test.

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "VehicleRig.h"
#include "platform/PhysicsBody.h"
#include "platform/WheelSim.h"

class WheelTest : public PhysicsTest {
protected:
    /// Loads the rig on `groundJson` (a node) plus any `extraNodes` (",{…},{…}").
    void loadRig(const RigSpec& rigShape, const std::string& groundJson, const std::string& extraNodes = "") {
        load(R"({"nodes": [)" + groundJson + "," + rigJson(rigShape) + extraNodes + "]}");
        rig = &node(rigShape.name);
        body = rig->getComponent<PhysicsBody>();
        wheels = rigWheels(*rig);
    }
    void command(float motor, float brake, float steer = 0) {
        for (WheelSim* w : wheels) {
            w->motorTorque = motor;
            w->brakeTorque = brake;
        }
        wheels[0]->steerAngle = wheels[1]->steerAngle = steer;  // front axle steers
    }
    void spinAll(float omega) {
        for (WheelSim* w : wheels) w->setSpin(omega);
    }
    float speed() const { return body->velocity().length(); }
    /// Forward speed along the body's +z.
    float forwardSpeed() const { return dot(body->velocity(), rig->forward()); }

    SceneNode* rig = nullptr;
    PhysicsBody* body = nullptr;
    std::vector<WheelSim*> wheels;
};

/// A static ramp tilted `degrees` about x whose surface passes through the origin and falls
/// toward +z; `surfaceNormal` is its up direction.
inline Vec3 slopeNormal(float degrees) {
    return {0, std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}
inline std::string slopeJson(float degrees, float friction) {
    Vec3 c = slopeNormal(degrees) * -0.5f;
    return R"({"name": "Slope", "tag": "Ground", "position": [0, )" + std::to_string(c.y) + ", " +
           std::to_string(c.z) + R"(], "rotation": [)" + std::to_string(degrees) +
           R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 300], "friction": )" +
           std::to_string(friction) + "}]}";
}
