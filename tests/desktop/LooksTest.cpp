// How the world looks in the real window: every level's first frame has its sky, ground,
// vehicle and HUD where they belong and every model drawn; a model file that cannot be read
// is refused in one line and its stand-in is drawn instead.
#include <algorithm>
#include <fstream>
#include <mutex>

#include "DesktopFixture.h"
#include "engine/core/LogSink.h"

namespace {

/// Sky: blue, or the bright grey and white of clouds and overcast; not the ground's greens and browns.
bool skyLike(const uint8_t* p) {
    bool blue = p[2] > p[0] + 25 && p[2] >= p[1];
    bool cloud = p[0] + p[1] + p[2] > 420 && p[2] + 8 >= p[0] && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 36;
    return blue || cloud;
}

double shareOf(const Screenshot& s, Region r, bool (*test)(const uint8_t*)) {
    int hits = 0, n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n) hits += test(&s.rgb[static_cast<size_t>((y * s.width + x) * 3)]);
    return n ? static_cast<double>(hits) / n : 0;
}

/// The box round the pixels that differ between two pictures of the same size.
struct Change {
    Region box{1 << 20, 1 << 20, -1, -1};
    int pixels = 0;
};
Change changeBetween(const Screenshot& a, const Screenshot& b, Region within) {
    Change c;
    for (int y = within.y0; y < within.y1; ++y)
        for (int x = within.x0; x < within.x1; ++x) {
            const uint8_t* p = &a.rgb[static_cast<size_t>((y * a.width + x) * 3)];
            const uint8_t* q = &b.rgb[static_cast<size_t>((y * b.width + x) * 3)];
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 40) continue;
            ++c.pixels;
            c.box = {std::min(c.box.x0, x), std::min(c.box.y0, y), std::max(c.box.x1, x), std::max(c.box.y1, y)};
        }
    return c;
}

class LooksTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        logging::setSink([this](LogLevel level, std::string_view line) {
            if (level < LogLevel::Warning) return;
            std::lock_guard<std::mutex> lock(mutex);
            warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        logging::setSink(nullptr);
        DesktopTest::TearDown();
    }
    std::vector<std::string> warningsAbout(const std::string& word) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        for (const std::string& w : warnings)
            if (w.find(word) != std::string::npos) out.push_back(w);
        return out;
    }
    std::mutex mutex;
    std::vector<std::string> warnings;
};

class LevelLooks : public LooksTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(LevelLooks, TheFirstFrameHasSkyGroundVehicleAndHudInTheirPlaces) {
    int level = GetParam();
    SceneNode* vehicle = startLevel(level);
    ASSERT_TRUE(vehicle);
    game->runtime().clock().setTimeScale(0);  // held still, so only what is hidden changes
    frames(3);
    Screenshot shot = shoot();
    keep(shot, "looks_level" + std::to_string(level));
    int w = shot.width, h = shot.height;

    // Right of the dashboard, which darkens what it covers.
    EXPECT_GT(shareOf(shot, {w * 3 / 10, h * 17 / 100, w * 19 / 20, h * 24 / 100}, skyLike), 0.8) << "sky above";
    Region ground{0, h * 78 / 100, w / 4, h * 90 / 100};
    EXPECT_LT(shareOf(shot, ground, skyLike), 0.05) << "ground below";
    EXPECT_GT(luminanceSpread(shot, ground), 2.0) << "the ground is textured";
    EXPECT_GT(shareNear(shot, {w * 2 / 5, h * 2 / 100, w * 3 / 5, h * 9 / 100}, {1, 1, 1, 1}, 30), 0.02) << "the HUD's clock";

    // The vehicle is what changes when its model is hidden, and it sits low in the middle.
    for (const char* part : {"Model", "WheelModels"})
        if (SceneNode* n = vehicle->findChild(part)) n->setActive(false);
    Screenshot hidden = shoot();
    // Above the bottom strip, where the key hint fades on the real clock: a slow start can see
    // it in one picture and not in the other.
    Change change = changeBetween(shot, hidden, {0, 0, w, h * 92 / 100});
    EXPECT_GT(change.pixels, w * h / 400) << "the vehicle is drawn";
    EXPECT_GE(change.box.x0, w / 4);
    EXPECT_LE(change.box.x1, w * 3 / 4);
    EXPECT_GE(change.box.y0, h * 45 / 100);

    EXPECT_EQ(desktop->modelFailures(), 0u);
    EXPECT_TRUE(warningsAbout("models/").empty());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLooks, ::testing::Range(1, 11));

TEST_F(LooksTest, ALevelWithItsOwnWeatherIsSeenInIt) {
    // The summit's overcast: a bright grey sky, where a fair day's is plainly blue.
    ASSERT_TRUE(startLevel(10));
    game->runtime().clock().setTimeScale(0);
    frames(3);
    Screenshot shot = shoot();
    int w = shot.width, h = shot.height;
    double blueOverRed = 0, brightness = 0;
    int n = 0;
    for (int y = h * 17 / 100; y < h * 24 / 100; ++y)
        for (int x = w * 3 / 10; x < w * 19 / 20; ++x, ++n) {
            const uint8_t* p = &shot.rgb[static_cast<size_t>((y * w + x) * 3)];
            blueOverRed += p[2] - p[0];
            brightness += (p[0] + p[1] + p[2]) / 3.0;
        }
    EXPECT_LT(blueOverRed / n, 50) << "grey, not the fair day's blue";
    EXPECT_GT(brightness / n, 150) << "a bright overcast, not a dark one";
}

TEST_F(LooksTest, ABadModelFileIsRefusedInOneLineAndItsStandInIsDrawn) {
    // A scene of three models: a sound one, one whose file is not glTF, and a node the sound
    // file lacks. The two faulty ones stand in as red and blue boxes.
    std::filesystem::path assets = home / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "models");
    std::filesystem::copy_file(std::filesystem::path(OFFROAD_SHIPPED_ASSETS) / "models/vehicle1_jeep.glb", assets / "models/jeep.glb");
    std::ofstream(assets / "models/broken.glb") << "this is no model";
    std::ofstream(assets / "scenes/index.json") << R"({"scenes": [{"name": "Models", "file": "Models.json"}]})";
    std::ofstream(assets / "scenes/Models.json") << R"({"nodes": [
      {"name": "Main Camera", "position": [0, 1.5, -8], "components": [{"type": "CameraView", "clearColor": [0.1, 0.1, 0.1, 1]}]},
      {"name": "Sound", "position": [0, 0, 0], "scale": [1.8, 0.5, 4],
       "components": [{"type": "MeshRenderer", "model": "jeep.glb", "node": "Body", "color": [1, 1, 1, 1]}]},
      {"name": "Broken", "position": [-3, 1, 0], "components": [{"type": "MeshRenderer", "model": "broken.glb", "node": "Body", "color": [1, 0, 0, 1]}]},
      {"name": "Missing", "position": [3, 1, 0], "components": [{"type": "MeshRenderer", "model": "jeep.glb", "node": "Roof", "color": [0, 0, 1, 1]}]}
    ]})";
    start("Models", {}, assets);
    frames(5);
    Screenshot shot = shoot();
    keep(shot, "looks_bad_model");

    std::vector<std::string> lines = warningsAbout("models/");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("broken.glb: not a glTF binary"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("jeep.glb: no node \"Roof\""), std::string::npos) << lines[1];
    EXPECT_EQ(desktop->modelFailures(), 2u);
    // The stand-ins on either side, the jeep's own red paint between them.
    int w = shot.width, h = shot.height;
    EXPECT_GT(shareNear(shot, {w / 5, h / 4, w * 2 / 5, h * 3 / 4}, {0.5f, 0.0f, 0.0f, 1}, 70), 0.01) << "red stand-in on the left";
    EXPECT_GT(shareNear(shot, {w * 3 / 5, h / 4, w * 4 / 5, h * 3 / 4}, {0.0f, 0.0f, 0.5f, 1}, 70), 0.01) << "blue stand-in on the right";
    EXPECT_GT(shareNear(shot, {w * 9 / 20, h / 4, w * 11 / 20, h * 3 / 4}, {0.6f, 0.2f, 0.1f, 1}, 60), 0.05) << "the jeep between";
}

TEST_F(LooksTest, TheGarageShowsTheVehiclesModelsTheChosenOneTurningOnItsStage) {
    start("BusSelection", {}, OFFROAD_SHIPPED_ASSETS);
    frames(5);
    Screenshot first = shoot();
    runFor(1.0);
    Screenshot later = shoot();
    keep(later, "looks_garage");
    int w = first.width, h = first.height;
    Region stage{w * 3 / 10, h / 4, w * 7 / 10, h * 62 / 100};
    // The chosen 4X4 Jeep in its rust-red paint, on a grey stage, turning. How much paint shows
    // depends on the angle it has turned to, which follows the machine's pace: take the better view.
    Color paint{0.72f, 0.22f, 0.1f, 1};
    EXPECT_GT(std::max(shareNear(first, stage, paint, 60), shareNear(later, stage, paint, 60)), 0.012);
    EXPECT_GT(shareNear(first, stage, {0.3f, 0.32f, 0.36f, 1}, 40), 0.05);
    // Only the stage is judged: the top bar's video button lights up whenever the advert has
    // loaded, which on a busy machine may fall between the two pictures.
    Change turned = changeBetween(first, later, stage);
    EXPECT_GT(turned.pixels, w * h / 200);
    // The strip's vehicles are their models too: the Offroad Jeep left of it is lime.
    EXPECT_GT(shareNear(later, {w / 6, h * 3 / 4, w * 2 / 6, h * 24 / 25}, {0.45f, 0.8f, 0.1f, 1}, 60), 0.02);
    EXPECT_TRUE(warningsAbout("garage").empty());
    EXPECT_EQ(desktop->modelFailures(), 0u);
}
