// The terrain read from its grid agrees with Bullet: rays meet it where Bullet's do, and a box
// called clear of it never touches it.
#include "PhysicsFixture.h"

#include <random>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/TerrainGrid.h"

namespace {
// Sampled at 33 × 33 points, 64 × 48 m makes cells of 2 × 1.5 m. The node is off the origin, so
// the grid must apply the object's transform to agree with Bullet: the terrain covers x from -22
// to 42 and z from -44 to 4, with heights between -3 and 5.
const char* kHills = R"({"nodes": [{"name": "Terrain", "position": [10, -3, -20], "components": [{"type":
    "HeightfieldTerrain", "size": [64, 8, 48], "resolution": 33, "seed": 5, "hillSize": 16}]}]})";

/// The world's terrain object.
const btCollisionObject& terrainObject(PhysicsScene& scene) {
    const btCollisionObjectArray& objects = scene.world().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) return *objects[i];
    // ADD_FAILURE marks the test failed but runs on, because a function that returns a reference
    // cannot use the fatal macros.
    ADD_FAILURE() << "no terrain";
    return *objects[0];
}

using ClosestRay = btCollisionWorld::ClosestRayResultCallback;

class TerrainGridTest : public PhysicsTest {
protected:
    PhysicsScene& loadHills() {
        load(kHills);
        return *physics.current();
    }
};
}  // namespace

TEST_F(TerrainGridTest, GridRaysMeetTheTerrainWhereBulletsDo) {
    PhysicsScene& scene = loadHills();
    const btCollisionObject& object = terrainObject(scene);
    const TerrainGrid grid(object);
    ASSERT_TRUE(grid.valid());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-30, 30), tilt(-0.6f, 0.6f), length(0.5f, 12);
    int hits = 0;
    for (int k = 0; k < 2000; ++k) {
        // Starts lie within x -20 to 40 and z -42.5 to 2.5, inside the terrain's edges, and y = 9
        // is above its highest possible point at 5. Rays of 0.5 to 12 m therefore include some
        // that end in the air and some that reach the ground.
        const btVector3 from(10 + across(random), 9, -20 + across(random) * 0.75f);
        const btVector3 to = from + btVector3(tilt(random), -1, tilt(random)).normalized() * length(random);
        ClosestRay bullet(from, to);
        scene.world().rayTest(from, to, bullet);
        TerrainGrid::Hit hit;
        const bool ours = grid.rayTest(from, to, hit);
        // Misses must agree too; only a shared hit has a fraction, point and normal to compare.
        ASSERT_EQ(ours, bullet.hasHit()) << k;
        if (!ours) continue;
        ++hits;
        EXPECT_NEAR(hit.fraction, bullet.m_closestHitFraction, 1e-4f) << k;
        EXPECT_LT((hit.point - bullet.m_hitPointWorld).length(), 2e-3f) << k;
        EXPECT_GT(hit.normal.dot(bullet.m_hitNormalWorld.normalized()), 0.9999f) << k;
    }
    // Without this, two ray tests that both miss everything would pass.
    EXPECT_GT(hits, 500) << "the rays do reach the hills";
}

TEST_F(TerrainGridTest, ABoxCalledClearOfTheTerrainNeverTouchesIt) {
    PhysicsScene& scene = loadHills();
    const btCollisionObject& object = terrainObject(scene);
    const TerrainGrid grid(object);
    ASSERT_TRUE(grid.valid());
    // Bullet takes half extents, so this is a box of 1.8 × 0.6 × 4 m.
    btBoxShape box(btVector3(0.9f, 0.3f, 2.0f));
    // The probe is never added to the world, so the downward rays below cannot hit it.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-28, 28), above(-0.5f, 1.5f), angle(-0.5f, 0.5f), yaw(-3.2f, 3.2f);
    int clear = 0, touching = 0, touchedAtAll = 0;
    for (int k = 0; k < 3000; ++k) {
        const float x = 10 + across(random), z = -20 + across(random) * 0.75f;
        ClosestRay down(btVector3(x, 20, z), btVector3(x, -20, z));
        scene.world().rayTest(down.m_rayFromWorld, down.m_rayToWorld, down);
        ASSERT_TRUE(down.hasHit());
        // 0.3 is the box's half height, so on level ground `above` would be the gap under an
        // untilted box: -0.5 sinks it half a metre, 1.5 leaves it well clear.
        btTransform t(btQuaternion(yaw(random), angle(random), angle(random)),
                      down.m_hitPointWorld + btVector3(0, 0.3f + above(random), 0));
        probe.setWorldTransform(t);
        struct Touch : btCollisionWorld::ContactResultCallback {
            btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                // Distance is negative when the shapes overlap. One pair can report several
                // points, so the flag stays set once any of them is within 1 cm.
                touched = touched || p.getDistance() < 0.01f;
                return 0;
            }
            bool touched = false;
        } touch;
        scene.world().contactPairTest(&probe, const_cast<btCollisionObject*>(&object), touch);
        touchedAtAll += touch.touched;
        // Only a "clear" answer is checked. The grid may decline to call a free box clear, but
        // must not call a touching one clear.
        if (!grid.clearOf(probe, 0.1f)) continue;
        ++clear;
        touching += touch.touched;
        EXPECT_FALSE(touch.touched) << k;
    }
    // These two counts keep the test from passing emptily, with no box called clear or with none
    // placed low enough to touch.
    EXPECT_GT(clear, 300) << "boxes above the hills are called clear";
    EXPECT_GT(touchedAtAll, 300) << "and many others do touch";
    EXPECT_EQ(touching, 0);
}
