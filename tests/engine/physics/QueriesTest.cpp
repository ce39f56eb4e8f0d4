// Ray casts through services().physics: what they name, what they pass through.
#include "PhysicsFixture.h"

#include "platform/PhysicsBody.h"
#include "platform/PhysicsQueries.h"

namespace {
// Heights the rays rely on: the floor's top is at y = 0, the volume's at 6, and the bus body's at
// 1 + 0.5 + 0.5 = 2. The bus keeps its collider on a child node, and the parked box is inactive.
const char* kScene = R"({"nodes": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [3000, 1, 3000]}]},
  {"name": "Volume", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true}]},
  {"name": "Bus", "tag": "Vehicle", "position": [20, 1, 0], "components": [{"type": "PhysicsBody", "isKinematic": true}],
   "children": [{"name": "Body", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 6]}]}]},
  {"name": "Parked", "active": false, "position": [-20, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}
]})";
}  // namespace

TEST_F(PhysicsTest, RayNamesTheNodePointNormalAndDistanceAndSkipsVolumes) {
    load(kScene);
    // Hides the fixture's PhysicsWorld member of the same name: the test goes through the
    // interface that game code uses.
    const PhysicsQueries& physics = *scene().services().physics;
    RaycastHit hit;
    // The direction has length 2 on purpose. The distance must still come out as 10 m, not as 5
    // direction lengths.
    ASSERT_TRUE(physics.raycast({3, 10, 7}, {0, -2, 0}, 100, hit));
    EXPECT_EQ(hit.node.get(), &node("Floor"));
    // The floor has a collider but no PhysicsBody, so there is no body to name.
    EXPECT_FALSE(hit.body);
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.point.x, 3, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    // Through the volume by default; onto it when asked.
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.node.get(), &node("Floor"));
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 100, hit, true));
    EXPECT_EQ(hit.node.get(), &node("Volume"));
    // From y = 10 down to the volume's top at y = 6.
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
}

TEST_F(PhysicsTest, RayOnABodyNamesTheColliderNodeAndTheBody) {
    load(kScene);
    RaycastHit hit;
    ASSERT_TRUE(scene().services().physics->raycast({20, 10, 1}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.node.get(), &node("Bus/Body"));
    // The collider's node and the body are separate answers: the child was struck, while the body
    // belongs to its parent.
    EXPECT_EQ(hit.body.get(), node("Bus").getComponent<PhysicsBody>());
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
}

// One refused or missing ray; `name` is printed when the check fails. The first three in the table
// are malformed, while "too short" is a valid ray that ends at y = 5, above the floor.
struct BadRay {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
};

TEST_F(PhysicsTest, RaysMissInactiveNodesAndRefuseBadInput) {
    load(kScene);
    const PhysicsQueries& physics = *scene().services().physics;
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({-20, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.node.get(), &node("Floor"));  // through the inactive box
    const float nan = std::nanf("");
    for (const BadRay& r : {BadRay{"no direction", {0, 10, 0}, {}, 100}, BadRay{"not finite", {nan, 10, 0}, {0, -1, 0}, 100},
                            BadRay{"no length", {0, 10, 0}, {0, -1, 0}, 0}, BadRay{"too short", {0, 10, 0}, {0, -1, 0}, 5}})
        EXPECT_FALSE(physics.raycast(r.origin, r.direction, r.maxDistance, hit)) << r.name;
}

TEST_F(PhysicsTest, HitOnANodeRemovedLaterReadsAsEmpty) {
    load(kScene);
    RaycastHit hit;
    // The hit is kept beyond the life of its node. Its references must turn empty rather than
    // dangle.
    ASSERT_TRUE(scene().services().physics->raycast({20, 10, 0}, {0, -1, 0}, 100, hit));
    node("Bus").destroy();
    steps(1);
    EXPECT_FALSE(hit.node);
    EXPECT_FALSE(hit.body);
}
