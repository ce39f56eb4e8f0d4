// The hitch: a trailer follows its tractor, names it, and neither's wheels see the other.
#include "WheelFixture.h"

#include "engine/physics/WheelSimAccess.h"
#include "platform/HitchJoint.h"

namespace {
// 800 kg on one axle 1 m behind its centre; the hitch 2.5 m ahead of it, just behind the
// tractor; a tongue reaches in under the tractor's rear wheels.
const std::string kTrailer = R"(, {"name": "Trailer", "position": [0, 0.65, -4.8], "components": [
    {"type": "PhysicsBody", "mass": 800},
    {"type": "HitchJoint", "connectedBody": "/Rig", "anchor": [0, 0, 2.5]}], "children": [
    {"name": "Box", "components": [{"type": "BoxCollider", "size": [1.8, 0.6, 3]}]},
    {"name": "Tongue", "position": [0, -0.3, 3.5], "components": [{"type": "BoxCollider", "size": [2, 0.1, 2]}]},
    {"name": "WheelL", "position": [-0.9, -0.1, -1], "components": [{"type": "WheelSim", "spring": 20000, "damper": 2500}]},
    {"name": "WheelR", "position": [0.9, -0.1, -1], "components": [{"type": "WheelSim", "spring": 20000, "damper": 2500}]}]})";

Vec3 worldAnchor(SceneNode& trailer) { return trailer.transformPoint(trailer.getComponent<HitchJoint>()->anchor); }
}  // namespace

TEST_F(WheelTest, TrailerFollowsItsTractorOnTheHitchAndStopsWithIt) {
    RigSpec s = jeepRig();
    s.position = {0, restHeight(s), 0};
    // Without the tongue first: the rear wheels' compression under the hitch load.
    std::string noTongue = kTrailer;
    noTongue.erase(noTongue.find(R"({"name": "Tongue")"), noTongue.find(R"({"name": "WheelL")") - noTongue.find(R"({"name": "Tongue")"));
    loadRig(s, floorJson(), noTongue);
    steps(200);
    const float loaded = WheelSimAccess::compression(*wheels[2]);
    loadRig(s, floorJson(), kTrailer);
    SceneNode& trailer = node("Trailer");
    EXPECT_EQ(trailer.getComponent<HitchJoint>()->connectedNode(), rig);
    steps(200);
    // The tractor's wheels stand on the floor, not on the tongue 0.4 m up under them.
    EXPECT_NEAR(WheelSimAccess::compression(*wheels[2]), loaded, 0.002f);
    EXPECT_NEAR(WheelSimAccess::compression(*wheels[3]), loaded, 0.002f);
    const Vec3 hitchOnTractor = rig->inverseTransformPoint(worldAnchor(trailer));
    const float startZ = trailer.position().z;
    command(500, 0);
    steps(250);
    EXPECT_GT(trailer.position().z - startZ, 20);
    EXPECT_NEAR(dot(trailer.getComponent<PhysicsBody>()->velocity(), rig->forward()), forwardSpeed(), 0.3f);
    EXPECT_LT(distance(rig->transformPoint(hitchOnTractor), worldAnchor(trailer)), 0.05f) << "the hitch holds";
    command(0, 7500);
    steps(250);
    EXPECT_LT(trailer.getComponent<PhysicsBody>()->velocity().length(), 0.05f);
    EXPECT_LT(speed(), 0.05f);
}

TEST_F(PhysicsTest, HitchWithoutAnotherBodyIsLoggedOnce) {
    LogCapture log;
    load(R"({"nodes": [{"name": "Cart", "position": [0, 5, 0], "components": [{"type": "PhysicsBody"},
        {"type": "HitchJoint", "connectedBody": "/Cart"}, {"type": "BoxCollider"}]}]})");
    steps(5);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"/Cart: HitchJoint/connectedBody: expected another node's PhysicsBody"}));
    EXPECT_LT(node("Cart").position().y, 5);  // the body still falls
}
