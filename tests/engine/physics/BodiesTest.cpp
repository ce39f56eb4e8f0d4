// Rigid bodies on real Bullet: falling and resting, compound shapes and the centre of mass,
// kinematic and frozen bodies, nodes moved by code, fields changed at run time, fast bodies.
#include "PhysicsFixture.h"
#include "engine/physics/PhysicsBodyAccess.h"

#include "platform/Colliders.h"
#include "platform/PhysicsBody.h"

namespace {
// std::to_string prints fixed six-decimal text, never an exponent, so the result drops straight
// into JSON as an [x, y, z] array: {0, 0.5f, 0} becomes [0.000000,0.500000,0.000000].
std::string vec(Vec3 p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]"; }

// `bodyFields` is pasted right behind "mass": 10, so it must be empty or start with a comma, as in
// `, "isKinematic": true`. `rotation` is in degrees. The cube has 1 m sides, so lying flat on a
// floor at height 0 its node is at y 0.5.
std::string boxAt(const std::string& name, Vec3 p, const std::string& bodyFields = "", Vec3 rotation = {}) {
    return R"({"name": ")" + name + R"(", "position": )" + vec(p) + R"(, "rotation": )" + vec(rotation) +
           R"(, "components": [{"type": "PhysicsBody", "mass": 10)" + bodyFields +
           R"(}, {"type": "BoxCollider", "size": [1, 1, 1]}]})";
}
}  // namespace

TEST_F(PhysicsTest, DroppedBoxComesToRestOnTheFloorAndItsNodeFollows) {
    load(R"({"nodes": [)" + floorJson() + "," + boxAt("Box", {0, 3, 0}) + "]}");
    auto& body = get<PhysicsBody>("Box");
    // Ten steps of 0.02 s drop the box only about 0.2 m, so it is still well clear of the floor
    // and the two poses must differ.
    steps(10);
    // Falling: the previous pose is above the current one and the midpoint lies between.
    BodyPose before = body.previousPose(), now = body.currentPose(), mid = body.interpolatedPose(0.5f);
    EXPECT_GT(before.position.y, now.position.y);
    EXPECT_NEAR(mid.position.y, 0.5f * (before.position.y + now.position.y), 1e-5f);
    // The 2.5 m fall takes about 0.7 s; these steps bring the total to 3 s, which leaves time to
    // settle before the speed is checked.
    steps(140);
    EXPECT_NEAR(node("Box").position().y, 0.5f, 0.02f);
    EXPECT_LT(body.velocity().length(), 0.01f);
    EXPECT_EQ(body.currentPose().position, node("Box").position());
}

TEST_F(PhysicsTest, ChildCollidersFormOneBodyThatTurnsAboutItsCentreOfMass) {
    // Two boxes 2 m apart on child nodes, the centre of mass over the right one, falling freely.
    load(R"({"nodes": [{"name": "Dumbbell", "position": [0, 100, 0], "components": [
        {"type": "PhysicsBody", "mass": 20, "centerOfMass": [1, 0, 0], "angularDamping": 0}], "children": [
        {"name": "Left", "position": [-1, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
        {"name": "Right", "position": [1, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]}]})");
    auto& body = get<PhysicsBody>("Dumbbell");
    // 2 rad/s for 0.5 s turns the body by 1 rad. The node's origin is 1 m from the centre of mass,
    // so it moves about 2 sin(0.5) = 0.96 m sideways, well over the 0.5 m asked for below. Zero
    // angular damping keeps the spin from fading.
    body.setAngularVelocity({0, 2, 0});
    Vec3 com = body.worldCenterOfMass();
    EXPECT_NEAR(com.x, 1, 1e-5f);
    steps(25);
    // Half a second of spin about y: the node's origin swings round, the centre of mass does not.
    EXPECT_NEAR(body.worldCenterOfMass().x, com.x, 1e-3f);
    EXPECT_NEAR(body.worldCenterOfMass().z, com.z, 1e-3f);
    Vec3 origin = node("Dumbbell").position();
    EXPECT_GT(std::hypot(origin.x, origin.z), 0.5f);
}

TEST_F(PhysicsTest, MovingTheCentreOfMassAtRunTimeLeavesTheNodeWhereItIs) {
    load(R"({"nodes": [)" + floorJson() + "," + boxAt("Box", {0, 0.5f, 0}) + "]}");
    steps(20);
    Vec3 before = node("Box").position();
    get<PhysicsBody>("Box").setCenterOfMass({0, -0.3f, 0.2f});
    // Compared exactly and before another step runs, so the setter itself may not shift the node
    // at all.
    EXPECT_EQ(node("Box").position(), before);
    steps(20);
    // The new centre is 0.2 m off the middle, inside the 0.5 m half width, so the box has no
    // reason to tip once stepping resumes.
    EXPECT_NEAR(distance(node("Box").position(), before), 0, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsNodeAndPushesDynamicBodies) {
    load(R"({"nodes": [)" + floorJson(0) + "," + boxAt("Pusher", {-2, 0.5f, 0}, R"(, "isKinematic": true)") + "," +
         boxAt("Crate", {0, 0.5f, 0}) + "]}");
    steps(5);
    for (int i = 0; i < 50; ++i) {
        // One small move per step, because the body's speed comes from how far its node moved:
        // 0.05 m in 0.02 s is the 2.5 m/s expected below. The last move, i = 49, ends at -2 + 2.45
        // = 0.45.
        node("Pusher").setPosition({-2 + 0.05f * float(i), 0.5f, 0});
        steps(1);
    }
    EXPECT_NEAR(node("Pusher").position().x, 0.45f, 1e-5f);  // exactly where code put it
    EXPECT_NEAR(get<PhysicsBody>("Pusher").velocity().x, 2.5f, 0.01f);
    // The pusher's front face ends at 0.95, so a crate just touching it has its centre at 1.45;
    // the bound leaves 5 cm for overlap.
    EXPECT_GT(node("Crate").position().x, 1.4f);  // pushed along ahead of it
}

TEST_F(PhysicsTest, FrozenRotationKeepsATiltedBoxFromToppling) {
    // Both boxes start with the same 30 degree tilt and 6 m apart, so they cannot touch and the
    // frozen rotation is the one difference that matters.
    load(R"({"nodes": [)" + floorJson() + "," + boxAt("Frozen", {-3, 1.2f, 0}, R"(, "freezeRotation": true)", {0, 0, 30}) +
         "," + boxAt("Free", {3, 1.2f, 0}, "", {0, 0, 30}) + "]}");
    steps(150);
    EXPECT_NEAR(node("Frozen").eulerAngles().z, 30, 0.01f);
    // A cube lies flat at each quarter turn, so only the remainder by 90 counts. Adding 360 keeps
    // fmod's result from going negative: -0.3 becomes 359.7, then 89.7, which passes as flat.
    float freeTilt = std::fmod(node("Free").eulerAngles().z + 360, 90.0f);
    EXPECT_TRUE(freeTilt < 1 || freeTilt > 89) << freeTilt;  // toppled onto a face
}

TEST_F(PhysicsTest, NodeMovedByCodeTeleportsItsBodyAndSyncFromNodeStopsIt) {
    load(R"({"nodes": [)" + floorJson(0) + "," + boxAt("Box", {0, 0.5f, 0}) + "]}");
    auto& body = get<PhysicsBody>("Box");
    steps(5);
    body.setVelocity({3, 0, 0});
    node("Box").setPosition({50, 0.5f, 0});
    // The body takes over the node's new place and keeps its velocity: 50 plus one step at 3 m/s,
    // 0.06 m, gives 50.06.
    steps(1);
    EXPECT_NEAR(node("Box").position().x, 50.06f, 0.01f);  // moved there and kept sliding
    EXPECT_NEAR(body.velocity().x, 3, 0.05f);
    node("Box").setPosition({-50, 0.5f, 0});
    // Without this call the second move would keep the slide, as the first did. It zeroes the
    // velocity at once, before a step runs.
    body.syncFromNode();
    EXPECT_EQ(body.velocity(), Vec3{});
    steps(1);
    EXPECT_NEAR(node("Box").position().x, -50, 1e-3f);
}

TEST_F(PhysicsTest, FieldsChangedAtRunTimeApplyLikeTheSetters) {
    load(R"({"nodes": [)" + boxAt("Box", {0, 100, 0}) + "]}");
    auto& body = get<PhysicsBody>("Box");
    steps(10);
    // Writes the public field directly with no setter call, so the change has to be noticed by the
    // stepping code.
    body.isKinematic = true;  // as the parking bay freezes a bus
    steps(1);
    // Read after that step, so the comparison holds whether or not the box still moved during it.
    Vec3 held = node("Box").position();
    steps(10);
    EXPECT_EQ(node("Box").position(), held);
    body.isKinematic = false;
    steps(10);
    // Ten steps of free fall from rest cover about 0.2 m, so the 0.1 m margin holds even if no
    // earlier speed is regained.
    EXPECT_LT(node("Box").position().y, held.y - 0.1f);
}

TEST_F(PhysicsTest, FastBodyWithContinuousCollisionDoesNotTunnelThroughAThinWall) {
    load(R"({"nodes": [
      {"name": "Wall", "position": [10, 0, 0], "components": [{"type": "BoxCollider", "size": [0.1, 20, 20]}]},
      {"name": "Shot", "components": [{"type": "PhysicsBody", "mass": 1, "continuousCollision": true},
        {"type": "SphereCollider", "radius": 0.1}]}]})");
    // Positions checked only at step ends would be 8 and 16, both clear of a wall spanning 9.95 to
    // 10.05, and ten steps would carry the ball to 80. Gravity lowers it about 0.2 m in that time,
    // so it cannot miss the 20 m high wall.
    get<PhysicsBody>("Shot").setVelocity({400, 0, 0});  // 8 m per step
    steps(10);
    EXPECT_LT(node("Shot").position().x, 10);
}

TEST_F(PhysicsTest, DeactivatedBodyStopsAndResumesWhenActivatedAgain) {
    load(R"({"nodes": [)" + boxAt("Box", {0, 100, 0}) + "]}");
    steps(10);
    node("Box").setActive(false);
    Vec3 held = node("Box").position();
    // An inactive body has no physics record at all, so code that asks for one must be ready for
    // null. Activating the node again has to bring the body back into the simulation, which the
    // fall at the end shows.
    EXPECT_EQ(PhysicsBodyAccess::record(get<PhysicsBody>("Box")), nullptr);
    steps(10);
    EXPECT_EQ(node("Box").position(), held);
    node("Box").setActive(true);
    steps(10);
    EXPECT_LT(node("Box").position().y, held.y);
}
