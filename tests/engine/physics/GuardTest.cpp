// A body whose state turns non-finite or blows up is put back to its last good state once,
// stopped the second time and taken out the third; a body that leaves the world is taken out.
// One line each.
#include "PhysicsFixture.h"

#include "platform/PhysicsBody.h"

namespace {
// There is no floor, so the box is in free fall throughout and small changes of position and speed
// are expected.
const char* kBox = R"({"nodes": [{"name": "Box", "position": [0, 50, 0], "components": [
    {"type": "PhysicsBody"}, {"type": "BoxCollider"}]}]})";
}

TEST_F(PhysicsTest, ABlowUpIsUndoneOnceThenStoppedThenTakenOut) {
    LogCapture log;
    load(kBox);
    auto& body = get<PhysicsBody>("Box");
    steps(10);
    const float fallSpeed = body.velocity().length();
    ASSERT_GT(fallSpeed, 1);
    // A contact blow-up: from a few m/s to 590 in one step, far under the hard speed limit.
    const struct {
        float speedAfter;  ///< m/s, the step after the blow-up
        bool taken;
    } strikes[] = {{fallSpeed, false}, {0, false}, {0, true}};
    for (const auto& strike : strikes) {
        const Vec3 before = node("Box").position();
        body.setVelocity({590, 0, 0});
        steps(1);
        EXPECT_LT(distance(node("Box").position(), before), 1);
        EXPECT_NEAR(body.velocity().length(), strike.speedAfter, 0.5f);
    }
    EXPECT_EQ(log.count("Box: PhysicsBody: non-finite or runaway state; restored the last good one"), 1);
    EXPECT_EQ(log.count("Box: PhysicsBody: kept blowing up; taken out of the simulation"), 1);
    const Vec3 resting = node("Box").position();
    steps(50);
    EXPECT_EQ(node("Box").position(), resting) << "out of the simulation";
    EXPECT_EQ(log.lines.size(), 2u);
}

// A barrel knocked off the world falls for ever at the speed limit unless it is taken out.
TEST_F(PhysicsTest, ABodyThatFallsFarBelowTheWorldIsTakenOutWithOneLine) {
    LogCapture log;
    load(R"({"nodes": [
      {"name": "Ground", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [20, 2, 20]}]},
      {"name": "Barrel", "position": [30, 5, 0], "components": [{"type": "PhysicsBody"}, {"type": "BoxCollider"}]},
      {"name": "Kept", "position": [0, 3, 0], "components": [{"type": "PhysicsBody"}, {"type": "BoxCollider"}]}]})");
    steps(50 * 40);  // 40 s: 1 km down takes about 15 s
    EXPECT_GT(node("Barrel").position().y, -1200) << "taken out about 1 km below the ground";
    EXPECT_LT(node("Barrel").position().y, -1000);
    EXPECT_EQ(get<PhysicsBody>("Barrel").velocity().length(), 0);
    EXPECT_EQ(log.count("Barrel: PhysicsBody: left the world; taken out of the simulation"), 1);
    EXPECT_NEAR(node("Kept").position().y, 0.5f, 0.1f) << "a body at rest on the ground plays on";
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(PhysicsTest, NonFinitePoseFromCodeIsUndoneBeforeAnyoneSeesIt) {
    LogCapture log;
    load(kBox);
    steps(10);
    Vec3 good = node("Box").position();
    const float nan = std::nanf("");
    node("Box").setPosition({nan, nan, nan});
    steps(1);
    EXPECT_TRUE(isFinite(node("Box").position()));
    // The margin covers the short fall in the step around the restore.
    EXPECT_LT(distance(node("Box").position(), good), 0.5f);
    EXPECT_TRUE(isFinite(get<PhysicsBody>("Box").velocity()));
    // Counts every line, so the bad pose may not set off other messages either.
    EXPECT_EQ(log.lines.size(), 1u);
}
