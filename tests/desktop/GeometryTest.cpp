// What the renderer draws with: primitive and terrain geometry, its matrices, and the blend
// between physics steps.
#include <gtest/gtest.h>

#include "desktop/CourseTrack.h"
#include "desktop/Scenery.h"
#include "desktop/Frustum.h"
#include "desktop/Mat4.h"
#include "desktop/MeshBuilder.h"
#include "desktop/StepBlend.h"

namespace {

struct Bounds {
    Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};
Bounds bounds(const MeshData& m) {
    Bounds b;
    for (auto& v : m.vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

}  // namespace

TEST(MeshBuilder, PrimitivesHaveTheirUnitSizeAndFaceOutward) {
    const struct {
        MeshShape shape;
        Vec3 size;
    } cases[] = {
        {MeshShape::Box, {1, 1, 1}},
        {MeshShape::Cylinder, {1, 1, 1}},
        {MeshShape::Sphere, {1, 1, 1}},
        {MeshShape::Capsule, {1, 2, 1}},
        {MeshShape::Plane, {1, 0, 1}},
    };
    for (const auto& c : cases) {
        MeshData m = buildPrimitive(c.shape);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Bounds b = bounds(m);
        Vec3 size = b.max - b.min;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        // Culling keeps a triangle whose winding agrees with its vertices' normals; a face
        // turned inward would vanish from outside and show from inside.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b2 = m.vertices[m.indices[i + 1]];
            const MeshVertex& c2 = m.vertices[m.indices[i + 2]];
            Vec3 face = cross(b2.position - a.position, c2.position - a.position);
            ASSERT_GT(dot(face, a.normal + b2.normal + c2.normal), 0) << "shape " << static_cast<int>(c.shape) << " triangle " << i / 3;
        }
    }
}

TEST(MeshBuilder, TerrainFollowsItsHeightsAndFacesUp) {
    // A ramp rising 1 m per sample along x, 3 × 3 samples 2 m apart.
    const float heights[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    HeightGrid g;
    g.columns = g.rows = 3;
    g.cellSizeX = g.cellSizeZ = 2;
    g.origin = {-2, 5, -2};
    g.heights = heights;
    MeshData m = buildTerrain(g);
    ASSERT_EQ(m.vertices.size(), 9u);
    EXPECT_EQ(m.indices.size(), 2u * 2u * 6u);
    EXPECT_EQ(m.vertices[5].position, (Vec3{2, 7, 0}));  // column 2, row 1
    Vec3 slopeNormal = Vec3{-0.5f, 1, 0}.normalized();    // rises 1 over 2 along x
    EXPECT_NEAR(dot(m.vertices[4].normal, slopeNormal), 1.0f, 1e-5f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position, c = m.vertices[m.indices[i + 2]].position;
        EXPECT_GT(cross(b - a, c - a).y, 0);
    }
}

TEST(MeshBuilder, TerrainChunksCoverTheGridAtEveryDetail) {
    // 33 × 33 samples of rolling ground, 16-cell chunks: 2 × 2 chunks.
    std::vector<float> heights(33 * 33);
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 33; ++c) heights[static_cast<size_t>(r * 33 + c)] = std::sin(c * 0.4f) * 2 + std::cos(r * 0.3f);
    HeightGrid g;
    g.columns = g.rows = 33;
    g.heights = heights.data();
    TerrainChunks t = buildTerrainChunks(g, 16, 0.5f);
    ASSERT_EQ(t.chunks.size(), 4u);
    for (const TerrainChunks::Chunk& chunk : t.chunks) {
        for (int level = 0; level < TerrainChunks::kLevels; ++level) {
            const TerrainChunks::Range& range = chunk.levels[static_cast<size_t>(level)];
            int cells = 16 >> level;
            // The top: every cell of the level, twice; the skirt: two per edge cell on four edges.
            ASSERT_EQ(range.count / 3, static_cast<uint32_t>(cells * cells * 2 + 4 * cells * 2)) << level;
            float area = 0;
            for (uint32_t i = range.first; i < range.first + range.count; i += 3) {
                Vec3 a = t.mesh.vertices[t.mesh.indices[i]].position, b = t.mesh.vertices[t.mesh.indices[i + 1]].position,
                     c = t.mesh.vertices[t.mesh.indices[i + 2]].position;
                for (Vec3 p : {a, b, c}) {
                    EXPECT_GE(p.y, chunk.min.y - 1e-4f);
                    EXPECT_LE(p.y, chunk.max.y + 1e-4f);
                }
                Vec3 n = cross(b - a, c - a);
                if (n.y > 1e-6f) area += n.y * 0.5f;  // the top's footprint
                else EXPECT_NEAR(n.y, 0, 1e-4f);       // skirts hang straight down
            }
            EXPECT_NEAR(area, 16.0f * 16.0f, 1e-2f) << "level " << level << " leaves a hole";
        }
    }
}

TEST(Frustum, KeepsWhatTheCameraCanSee) {
    Frustum f = Frustum::fromViewProjection(Mat4::perspective(60, 1, 0.5f, 100) * Mat4::view({0, 0, 0}, Quat::identity()));
    EXPECT_TRUE(f.sphereVisible({0, 0, 10}, 1));     // ahead
    EXPECT_FALSE(f.sphereVisible({0, 0, -10}, 1));   // behind
    EXPECT_TRUE(f.sphereVisible({0, 0, -0.5f}, 1));  // behind but reaching past the near plane
    EXPECT_FALSE(f.sphereVisible({30, 0, 10}, 1));   // far off to the side
    EXPECT_FALSE(f.sphereVisible({0, 0, 120}, 5));   // past the far plane
    EXPECT_TRUE(f.boxVisible({-50, -1, 20}, {50, 1, 30}));   // a wide slab across the view
    EXPECT_FALSE(f.boxVisible({-50, -1, -30}, {50, 1, -20}));
}

TEST(Mat4, ViewAndProjectionKeepTheFrameUnmirrored) {
    // A camera at the origin looking along +z: right stays right, up stays up on screen.
    Mat4 vp = Mat4::perspective(60, 16.0f / 9.0f, 0.5f, 100) * Mat4::view({0, 0, 0}, Quat::identity());
    EXPECT_GT(vp.project({1, 0, 10}).x, 0);
    EXPECT_GT(vp.project({0, 1, 10}).y, 0);
    EXPECT_NEAR(vp.project({0, 0, 0.5f}).z, -1.0f, 1e-4f);  // near plane
    EXPECT_NEAR(vp.project({0, 0, 100}).z, 1.0f, 1e-4f);    // far plane
    // Turned right by 90°, the camera sees +x straight ahead.
    Mat4 turned = Mat4::perspective(60, 1, 0.5f, 100) * Mat4::view({0, 0, 0}, Quat::euler({0, 90, 0}));
    Vec3 ahead = turned.project({10, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    EXPECT_LT(ahead.z, 1);
    // A node's matrix scales, then turns, then moves.
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler({0, 90, 0}), {2, 1, 1});
    Vec3 p = m.transformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.z, 1, 1e-5f);  // +x turned right by 90° points to −z, scaled by 2
}

TEST(StepBlend, FollowsHowFarTheFrameRanPastTheLastStep) {
    StepBlend blend;
    blend.reset(5.0);  // the scene loaded at 5 s on the game clock
    blend.update(5.0);
    EXPECT_FLOAT_EQ(blend.blend(), 0.0f);
    // The runtime's frames are mimicked: time advances, steps follow in 0.02 s.
    struct Row {
        double time;
        int steps;
        float expected;
    };
    const Row rows[] = {
        {0.010, 0, 0.5f},   // half way to the first step
        {0.025, 1, 0.25f},  // one step done, a quarter into the next
        {0.040, 2, 0.0f},   // exactly on a step
    };
    int done = 0;
    for (const Row& r : rows) {
        for (; done < r.steps; ++done) blend.step();
        blend.update(5.0 + r.time);
        EXPECT_NEAR(blend.blend(), r.expected, 1e-4f) << r.time;
    }
    // A stall the runtime does not catch up on: the blend stays in range and follows on.
    blend.update(6.0);
    EXPECT_FLOAT_EQ(blend.blend(), 1.0f);
    blend.step();
    blend.update(6.01);
    EXPECT_NEAR(blend.blend(), 0.5f, 1e-3f);
}

TEST(CourseTrack, TheGroundNearTheCourseIsTrackThenVergeThenWild) {
    // A flat 41 × 41 grid 1 m apart centred on the origin; the course runs along z at x = 0.
    std::vector<float> heights(41 * 41, 0.0f);
    heights[0] = -5;  // the rest stands well above the lowest ground: grass, not sand
    HeightGrid grid;
    grid.columns = grid.rows = 41;
    grid.origin = {-20, 0, -20};
    grid.heights = heights.data();
    CourseLine course;
    course.points = {{0, 0, -30}, {0, 0, 30}};
    std::vector<GroundLook> looks = paintCourse(grid, Mat4{}, course);
    const struct {
        int column;
        GroundLook look;
    } cases[] = {{20, GroundLook::Track}, {24, GroundLook::Track}, {26, GroundLook::Verge}, {12, GroundLook::Wild}, {0, GroundLook::Wild}};
    for (const auto& c : cases) EXPECT_EQ(looks[static_cast<size_t>(10 * 41 + c.column)], c.look) << "column " << c.column;

    // The track's vertices say so to the shader, and are coloured apart from the grass.
    grid.looks = looks.data();
    MeshData m = buildTerrain(grid);
    const MeshVertex& track = m.vertices[10 * 41 + 20];
    const MeshVertex& wild = m.vertices[10 * 41 + 5];
    EXPECT_FLOAT_EQ(track.color.a, 1.0f);
    EXPECT_FLOAT_EQ(wild.color.a, 0.0f);
    EXPECT_GT(track.color.r / track.color.g, wild.color.r / wild.color.g + 0.3f);  // brown against green

    // No course, no track.
    std::vector<GroundLook> none = paintCourse(grid, Mat4{}, CourseLine{});
    EXPECT_EQ(std::count(none.begin(), none.end(), GroundLook::Wild), 41 * 41);
}

TEST(Scenery, GrowsOnTheWildGroundClearOfTheTrackAndTheSameForTheSameSeed) {
    // 121 × 121 samples 2.5 m apart; the course runs along z at x = 0; the east third is a steep bank.
    constexpr int kN = 121;
    std::vector<float> heights(kN * kN, 0.0f);
    for (int r = 0; r < kN; ++r)
        for (int c = 80; c < kN; ++c) heights[static_cast<size_t>(r * kN + c)] = static_cast<float>(c - 80) * 2.0f;
    HeightGrid grid;
    grid.columns = grid.rows = kN;
    grid.cellSizeX = grid.cellSizeZ = 2.5f;
    grid.origin = {-150, 0, -150};
    grid.heights = heights.data();
    CourseLine course;
    course.points = {{0, 0, -160}, {0, 0, 160}};
    std::vector<GroundLook> looks = paintCourse(grid, Mat4{}, course);
    std::vector<SceneryItem> items = scatterScenery(grid, looks, Mat4{}, 7);
    ASSERT_GT(items.size(), 100u);
    float clear = CourseLine::kTrackHalfWidth + CourseLine::kVergeWidth + SceneryRules::kClearOfTrackCells * grid.cellSizeX - grid.cellSizeX;
    for (const SceneryItem& item : items) {
        EXPECT_GT(std::fabs(item.position.x), clear) << "on or by the track";
        EXPECT_LT(item.position.x, 50.0f) << "on the steep bank";
        EXPECT_NEAR(item.position.y, 0.0f, 0.2f) << "standing on the ground";
    }
    std::vector<SceneryItem> again = scatterScenery(grid, looks, Mat4{}, 7);
    ASSERT_EQ(again.size(), items.size());
    EXPECT_EQ(again[5].position.x, items[5].position.x);
    EXPECT_NE(scatterScenery(grid, looks, Mat4{}, 8).size(), items.size());
}
