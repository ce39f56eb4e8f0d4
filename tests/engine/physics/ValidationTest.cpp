// Bad physics data: the loader refuses wrong types in one line; values it cannot judge are
// checked on creation, logged in one line naming file, node and field, and the thing is left out.
#include "PhysicsFixture.h"

#include "platform/Colliders.h"
#include "platform/PhysicsBody.h"

namespace {
struct BadField {
    const char* component;  ///< the component object in the scene file
    // Written without the leading "scenes/scene0.json: ", which the test puts in front.
    const char* line;       ///< the one line logged for it
};

// A ball dropped on the bad floor: if the floor is left out, the ball falls through.
std::string sceneWith(const std::string& floorComponent) {
    // The component goes in as raw JSON, so it may be of any type and may even be malformed for
    // the loader, as the wrong-type test below needs.
    return R"({"nodes": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [)" + floorComponent + R"(]},
      {"name": "Ball", "position": [0, 2, 0], "components": [{"type": "PhysicsBody"}, {"type": "SphereCollider", "radius": 0.2}]}]})";
}
}  // namespace

class BadColliderTest : public PhysicsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadColliderTest, IsLoggedOnceAndLeftOut) {
    // Capturing starts before the load, because the colliders are checked while the scene is
    // created.
    LogCapture log;
    load(sceneWith(GetParam().component));
    // 60 steps of 0.02 s are 1.2 s, in which a free ball drops about 7 m, from y = 2 to about -5.
    // A floor still in place would hold it above -1.
    steps(60);
    // Must be fatal, since the next check indexes the first line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], std::string("scenes/scene0.json: ") + GetParam().line);
    EXPECT_LT(node("Ball").position().y, -1);
}

// A terrain is usually a template of its own: the line names that file, not the scene using it.
TEST_F(PhysicsTest, ABadMapInATemplateNamesTheTemplatesFile) {
    // The template's root is called Hills but the scene renames it Floor: the line gives the file
    // from the template and the node path from the scene.
    LogCapture log;
    assets.prefab("Hills", R"({"name": "Hills", "components": [
        {"type": "HeightfieldTerrain", "resolution": 3, "surfaceMap": "AAAA"}]})");
    load(R"({"nodes": [{"prefab": "Hills", "name": "Floor"}]})");
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "prefabs/Hills.json: /Floor: HeightfieldTerrain/surfaceMap: expected 9 bytes for "
                             "resolution × resolution (got 3) (the collider is left out)"}));
}

// Each row has one bad field, so exactly one line is due. The generator names the cases Case0,
// Case1 and so on, because test names may hold only letters, digits and underscores. A new row
// needs the full text after the file name, including the ending that says the collider is left
// out.
INSTANTIATE_TEST_SUITE_P(
    Table, BadColliderTest,
    ::testing::Values(
        BadField{R"({"type": "BoxCollider", "size": [10, -1, 10]})",
                 "/Floor: BoxCollider/size: expected three numbers > 0 (the collider is left out)"},
        BadField{R"({"type": "SphereCollider", "radius": 0})",
                 "/Floor: SphereCollider/radius: expected a number > 0 (the collider is left out)"},
        BadField{R"({"type": "CapsuleCollider", "radius": 1, "height": -2})",
                 "/Floor: CapsuleCollider/height: expected a number > 0 (the collider is left out)"},
        BadField{R"({"type": "CylinderCollider", "radius": -3})",
                 "/Floor: CylinderCollider/radius: expected a number > 0 (the collider is left out)"},
        // Four points on one plane hold no volume.
        BadField{R"({"type": "ConvexHullCollider", "points": [[0,0,0], [9,0,0], [0,0,9], [9,0,9]]})",
                 "/Floor: ConvexHullCollider/points: expected at least 4 points that span a volume (the collider is left out)"},
        BadField{R"({"type": "HeightfieldTerrain", "resolution": 3, "heights": [0, 0, 0]})",
                 "/Floor: HeightfieldTerrain/heights: expected resolution × resolution = 9 values (got 3) (the collider is "
                 "left out)"},
        BadField{R"({"type": "HeightfieldTerrain", "resolution": 3, "heightMap": "AAA*AAAAAAAAAAAAAAAAAAAA"})",
                 "/Floor: HeightfieldTerrain/heightMap: expected base64 text (the collider is left out)"},
        BadField{R"({"type": "HeightfieldTerrain", "resolution": 3, "surfaceMap": "AAAA"})",
                 "/Floor: HeightfieldTerrain/surfaceMap: expected 9 bytes for resolution × resolution (got 3) (the "
                 "collider is left out)"},
        BadField{R"({"type": "HeightfieldTerrain", "resolution": 1})",
                 "/Floor: HeightfieldTerrain/resolution: expected 2 to 4097 samples (the collider is left out)"},
        BadField{R"({"type": "BoxCollider", "size": [10, 1, 10], "friction": -0.5})",
                 "/Floor: BoxCollider/friction: expected a number >= 0 (the collider is left out)"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Repeats the steps of the fixture's load(), which would itself fail the test on a load error.
// Here the error is the expected result, and it comes back as a return value. Its path counts
// through the JSON arrays (/nodes/0/components/0) instead of using node names, unlike the lines
// logged on creation.
TEST_F(PhysicsTest, WrongTypesAreRefusedByTheLoaderInOneLine) {
    assets.scene("Bad", sceneWith(R"({"type": "BoxCollider", "size": "big"})"));
    library = std::make_unique<AssetLibrary>(assets.dir());
    ASSERT_EQ(library->loadIndex(), "");
    runtime = std::make_unique<Runtime>(*library, store);
    physics.attach(*runtime);
    EXPECT_EQ(runtime->loadSceneNow("Bad"), "scenes/scene0.json: /nodes/0/components/0/size: expected [x, y, z]");
}

TEST_F(PhysicsTest, BodyWithoutMassAndBadWheelAreLoggedInOneLineEach) {
    LogCapture log;
    load(R"({"nodes": [{"name": "Cart", "components": [{"type": "PhysicsBody", "mass": -5}], "children": [
        {"name": "Wheel", "components": [{"type": "WheelSim", "radius": 0}]}]}]})");
    steps(5);
    // Comparing the whole list also fixes the order, body before wheel, and shows that five steps
    // do not repeat either line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"/Cart: PhysicsBody/mass: expected a number > 0; using 1 kg",
                                                   "/Cart/Wheel: WheelSim/radius: expected a number > 0"}));
    EXPECT_LT(node("Cart").position().y, 0);  // still simulated, with 1 kg
}

// --- terrain ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, TerrainHeightMatchesWhatRaysHitAndFollowsItsSeed) {
    load(R"({"nodes": [{"name": "Hills", "position": [10, -3, 5], "components": [{"type": "HeightfieldTerrain",
        "size": [200, 30, 160], "resolution": 129, "seed": 4, "hillSize": 40}]}]})");
    const auto& terrain = get<HeightfieldTerrain>("Hills");
    RaycastHit hit;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 200; ++i) {
        // 37 shares no factor with 190, nor 53 with 150, so the points scatter over the terrain
        // without a random generator: i = 1 gives x = -58 and z = -21.63. They stay inside the
        // half sizes of 100 and 80 m.
        float x = -95 + float(i * 37 % 190), z = -75 + float(i * 53 % 150) + 0.37f;
        ASSERT_TRUE(scene().services().physics->raycast({10 + x, 100, 5 + z}, {0, -1, 0}, 200, hit));
        // heightAt takes and returns node-local values, so the ray adds the node's 10 and 5 and
        // the height its -3.
        EXPECT_NEAR(hit.point.y, -3 + terrain.heightAt(x, z), 2e-3f) << x << ", " << z;
        lo = std::min(lo, terrain.heightAt(x, z));
        hi = std::max(hi, terrain.heightAt(x, z));
    }
    EXPECT_GT(hi - lo, 5);  // hills, not a plain
    EXPECT_LE(hi, 30);
    EXPECT_GE(lo, 0);
    // Terrains outside any scene: onCreate builds the samples from the fields, so these must be
    // set first. With all else equal, the same seed must give exactly the same samples and another
    // seed different ones.
    HeightfieldTerrain same, other;
    same.size = other.size = terrain.size;
    same.resolution = other.resolution = terrain.resolution;
    same.hillSize = other.hillSize = terrain.hillSize;
    same.seed = 4;
    other.seed = 5;
    same.onCreate();
    other.onCreate();
    EXPECT_EQ(same.samples(), terrain.samples());
    EXPECT_NE(other.samples(), terrain.samples());
}

// Three samples over 20 m stand at -10, 0 and 10 on each axis. Heights are fractions of size.y =
// 4: the middle value 0.5 gives 2 m at the centre, the last value 1 gives 4 m at (10, 10), and the
// first gives 0 at (-10, -10). The array is symmetric, so the checks hold whichever axis runs
// first.
TEST_F(PhysicsTest, TerrainFromAHeightArrayScalesItBySizeY) {
    load(R"({"nodes": [{"name": "Step", "components": [{"type": "HeightfieldTerrain", "size": [20, 4, 20],
        "resolution": 3, "heights": [0, 0, 0, 0, 0.5, 1, 0, 1, 1]}]}]})");
    const auto& terrain = get<HeightfieldTerrain>("Step");
    EXPECT_FLOAT_EQ(terrain.heightAt(0, 0), 2);
    EXPECT_FLOAT_EQ(terrain.heightAt(10, 10), 4);
    EXPECT_FLOAT_EQ(terrain.heightAt(-10, -10), 0);
    RaycastHit hit;
    // The collider must carry the same scaling as heightAt, so a ray down the centre has to meet
    // it at 2 m as well.
    ASSERT_TRUE(scene().services().physics->raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
}
