// The frame conventions every subsystem relies on.
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace {
// Compares each component within 1e-4, because float sines and cosines miss exact values such as 0
// at 90 degrees.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Math, EulerAnglesFollowTheGameAxes) {
    struct Case {
        Vec3 euler, forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},      // yaw right
        {{0, -90, 0}, {-1, 0, 0}},    // yaw left
        {{90, 0, 0}, {0, -1, 0}},     // pitch down
        {{0, 0, 90}, {0, 0, 1}},      // roll keeps forward
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) expectNear(Quat::euler(c.euler) * Vec3::forward(), c.forward);
}

TEST(Math, EulerRoundTripsThroughQuaternions) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 45, 5}, {30, 300, 200}, {0, 0, 0}, {80, 10, 0}};
    for (Vec3 a : angles) {
        Quat q = Quat::euler(a);
        Quat back = Quat::euler(q.eulerAngles());
        // Compares rotated axes, not angles, since one rotation has several spellings: 350 and -10
        // degrees are the same turn. Agreement on three axes fixes the whole rotation.
        for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) expectNear(q * v, back * v);
    }
}

TEST(Math, LookRotationPointsForwardAtTarget) {
    // The last two directions are straight up and almost straight down, where forward lines up
    // with the vertical axis and a cross product of the two vanishes or nearly does.
    for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{0, 1, 0}, Vec3{0, -1, 0.001f}}) {
        expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir.normalized());
    }
}

TEST(Math, DeltaAngleTakesTheShortWay) {
    // The plain difference is -340; adding a full turn gives 20.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    // Both ways are equally long here, and the positive one is expected.
    EXPECT_FLOAT_EQ(deltaAngle(0, 180), 180);
}
