// Rigid bodies on real Bullet: falling, resting, compound shapes and centre of mass, kinematic
// and frozen bodies, nodes moved by code, run-time field changes.
#include "PhysicsFixture.h"

#include "platform/Colliders.h"
#include "platform/PhysicsBody.h"

namespace {
std::string boxAt(const std::string& name, Vec3 p, const std::string& bodyFields = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
           std::to_string(p.z) + R"(], "components": [{"type": "PhysicsBody", "mass": 10)" + bodyFields +
           R"(}, {"type": "BoxCollider", "size": [1, 1, 1]}]})";
}
}  // namespace

TEST_F(PhysicsTest, DroppedBoxComesToRestOnTheFloorAndItsNodeFollows) {
    load(R"({"nodes": [)" + floorJson() + "," + boxAt("Box", {0, 3, 0}) + "]}");
    auto& body = get<PhysicsBody>("Box");
    steps(150);
    EXPECT_NEAR(node("Box").position().y, 0.5f, 0.02f);
    EXPECT_LT(body.velocity().length(), 0.01f);
    EXPECT_NEAR(body.currentPose().position.y, node("Box").position().y, 1e-6f);
}
