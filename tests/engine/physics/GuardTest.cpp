// A body whose state turns non-finite or runs away is put back to its last good state, and
// that is logged once.
#include "PhysicsFixture.h"

#include "platform/PhysicsBody.h"

namespace {
// There is no floor, so the box is in free fall throughout and small changes of position and speed
// are expected.
const char* kBox = R"({"nodes": [{"name": "Box", "position": [0, 50, 0], "components": [
    {"type": "PhysicsBody"}, {"type": "BoxCollider"}]}]})";
}

TEST_F(PhysicsTest, RunawayVelocityIsUndoneAndLoggedOnce) {
    LogCapture log;
    load(kBox);
    auto& body = get<PhysicsBody>("Box");
    steps(10);
    for (int i = 0; i < 3; ++i) {
        Vec3 before = node("Box").position();
        // Unchecked, this speed would carry the box 2000 m in a single step.
        body.setVelocity({1e5f, 0, 0});
        steps(1);
        // 13 steps of falling give about 2.6 m/s at most, so 10 separates the restored state from
        // the runaway one.
        EXPECT_LT(body.velocity().length(), 10);
        EXPECT_LT(distance(node("Box").position(), before), 1);
    }
    // Three runaways, one line: the message is not repeated for the same body.
    EXPECT_EQ(log.count("Box: PhysicsBody: non-finite or runaway state; restored the last good one"), 1);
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
