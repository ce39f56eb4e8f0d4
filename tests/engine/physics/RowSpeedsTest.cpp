// The sub-steps' row speeds against the body's own velocity: an impulse along one row must move
// every row as the same impulse on the rigid body would.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/physics/RowSpeeds.h"

namespace {

btVector3 randomUnit(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1, 1);
    btVector3 v(d(rng), d(rng), d(rng));
    return v.length2() > 1e-4f ? v.normalized() : btVector3(0, 1, 0);
}

/// A rigid body's velocity, pushed directly.
struct Body {
    float invMass = 1 / 1500.0f;
    btMatrix3x3 invInertia{1 / 900.0f, 0, 0, 0, 1 / 2500.0f, 0, 0, 0, 1 / 1800.0f};
    btVector3 v{1, -0.5f, 12}, w{0.1f, 0.3f, -0.2f};
    float speed(const ContactRow& r) const { return v.dot(r.dir) + w.dot(r.cross) - r.groundSpeed; }
    void apply(const ContactRow& r, float impulse) {
        v += r.dir * (impulse * invMass);
        w += r.angular * impulse;
    }
};

}  // namespace

TEST(RowSpeeds, ImpulsesMoveEveryRowAsTheyMoveTheBody) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-2, 2);
    for (int rows : {3, 12, 18}) {  // one wheel, four, six: the last block partly used
        SCOPED_TRACE(rows);
        // Rows of a wheel off the ground take no part in the step.
        auto used = [&](int i) { return rows == 3 || i / 3 != 1; };
        Body body;
        std::vector<ContactRow> row(static_cast<size_t>(rows));
        RowSpeeds speeds;
        speeds.resize(rows);
        const btVector3 gravity(0, -9.81f, 0);
        const float h = 0.001f;
        for (int i = 0; i < rows; ++i) {
            ContactRow& r = row[size_t(i)];
            r.dir = randomUnit(rng);
            r.cross = btVector3(d(rng), d(rng), d(rng)).cross(r.dir);
            r.angular = body.invInertia * r.cross;
            r.groundSpeed = d(rng);
            r.index = i;
            speeds.set(used(i) ? &r : nullptr, i, body.speed(r), h * gravity.dot(r.dir));
        }
        speeds.couple(body.invMass);
        for (int k = 0; k < 40; ++k) {
            const int a = int(rng() % unsigned(rows)), b = int(rng() % unsigned(rows));
            if (!used(a) || !used(b)) continue;
            const float pa = d(rng) * 100, pb = d(rng) * 100;
            if (k % 2) {
                speeds.apply(row[size_t(a)], pa);
                body.apply(row[size_t(a)], pa);
            } else {
                speeds.apply(row[size_t(a)], pa, row[size_t(b)], pb);
                body.apply(row[size_t(a)], pa);
                body.apply(row[size_t(b)], pb);
            }
            speeds.fall();
            body.v += gravity * h;
        }
        for (int i = 0; i < rows; ++i) {
            if (used(i)) {
                EXPECT_NEAR(speeds.speed(row[size_t(i)]), body.speed(row[size_t(i)]), 1e-4f) << "row " << i;
            }
        }
    }
}
