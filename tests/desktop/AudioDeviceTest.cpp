// Sound follows the scene's emitters, on OpenAL's null output (no sound card needed).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/GameSetup.h"
#include "desktop/AudioDevice.h"
#include "engine/core/LogSink.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Runtime.h"
#include "platform/Feedback.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "support/MemoryStore.h"
#include "engine/store/StoreTestSupport.h"
#include "support/TempAssets.h"

namespace {

// Loads three emitters into a real Runtime but leaves making the AudioDevice to each test, since
// the driver choice in the environment has to be set first. Voices are counted after explicit
// update calls.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.scene("Sounds", R"({"nodes": [
            {"name": "Engine", "position": [0, 0, 5],
             "components": [{"type": "SoundEmitter", "clip": "engine", "loop": true, "playOnEnable": true}]},
            {"name": "Click", "components": [{"type": "SoundEmitter", "clip": "click"}]},
            {"name": "Odd", "components": [{"type": "SoundEmitter", "clip": "kazoo", "playOnEnable": true}]}
        ]})");
        library = std::make_unique<AssetLibrary>(assets.dir());
        ASSERT_EQ(library->loadIndex(), "");
        runtime = std::make_unique<Runtime>(*library, store);
        ASSERT_EQ(runtime->loadSceneNow("Sounds"), "");
        runtime->frame(1.0f / 60.0f);
        // Set after loading, so warnings holds only what is logged from here on.
        logging::setSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    // The sink captures this fixture and must not outlive it.
    void TearDown() override { logging::setSink(nullptr); }
    SoundEmitter& emitter(const char* node) { return *runtime->scene()->find(node)->getComponent<SoundEmitter>(); }
    void update(AudioDevice& audio) { audio.update(*runtime->scene(), {}, Quat::identity()); }

    // Members are destroyed in reverse order, so the runtime goes before the library and store it
    // was built on.
    TempAssets assets;
    MemoryStore store;
    std::unique_ptr<AssetLibrary> library;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(AudioTest, VoicesFollowTheEmitters) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    AudioDevice audio;
    ASSERT_TRUE(audio.available());
    update(audio);
    EXPECT_EQ(audio.activeVoices(), 1);  // the engine loop; the unknown clip has no voice
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("kazoo"), std::string::npos);
    update(audio);
    EXPECT_EQ(warnings.size(), 1u);  // said once

    emitter("Click").play();
    update(audio);
    EXPECT_EQ(audio.activeVoices(), 2);
    // The null output still plays in real time, so the test waits on the wall clock; the update
    // that follows lets the device drop the finished voice.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the click is 40 ms long
    update(audio);
    EXPECT_EQ(audio.activeVoices(), 1);

    emitter("Engine").setEnabled(false);  // a disabled emitter falls silent
    update(audio);
    EXPECT_EQ(audio.activeVoices(), 0);
    emitter("Engine").setEnabled(true);   // and sounds again (playOnEnable)
    update(audio);
    EXPECT_EQ(audio.activeVoices(), 1);
    // The emitter itself stays enabled here; its inactive node alone silences it.
    runtime->scene()->find("Engine")->setActive(false);  // so does one on an inactive node
    update(audio);
    EXPECT_EQ(audio.activeVoices(), 0);
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    // OpenAL reads its driver list once per process, so this runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program again and runs this test there, SetUp included.
    // Warnings gathered in that process never reach the parent, so the child judges them itself
    // and reports through its exit code and the stderr line that the pattern matches. Exactly one
    // warning also means that the unknown clip kazoo goes unmentioned when there is no device.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "none", 1);
            AudioDevice audio;
            update(audio);
            emitter("Click").play();
            update(audio);
            bool silent = !audio.available() && audio.activeVoices() == 0;
            bool saidOnce = warnings.size() == 1 && warnings[0].find("no output device") != std::string::npos;
            std::fprintf(stderr, "silent %d, said once %d\n", silent, saidOnce);
            std::exit(silent && saidOnce ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "silent 1, said once 1");
}

// What a player hears of the shipped scenes, mixed into memory instead of the speakers.
namespace {

double rms(const std::vector<float>& mix) {
    double sum = 0;
    for (float s : mix) sum += static_cast<double>(s) * s;
    return mix.empty() ? 0 : std::sqrt(sum / static_cast<double>(mix.size()));
}

class HeardTest : public ::testing::Test {
protected:
    void start(const std::string& scene) {
        game.reset();  // one game at a time on the data folder
        GameOptions options;
        options.assetsDir = OFFROAD_SHIPPED_ASSETS;
        options.dataDir = data.path();
        std::string error;
        game = Game::create(options, error);
        ASSERT_TRUE(game) << error;
        ASSERT_EQ(game->runtime().loadSceneNow(scene), "");
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    /// The mix of the next `seconds`, heard from the scene's camera (the origin on menus).
    double heard(AudioDevice& audio, float seconds) {
        Scene& scene = *game->runtime().scene();
        SceneNode* camera = scene.find("Main Camera");
        audio.update(scene, camera ? camera->position() : Vec3{}, camera ? camera->rotation() : Quat::identity());
        return rms(audio.capture(static_cast<size_t>(seconds * AudioDevice::kCaptureRate)));
    }
    TempDir data;
    std::unique_ptr<Game> game;
};

}  // namespace

TEST_F(HeardTest, MenusAndLevelsAreHeardAtTheMasterVolume) {
    // The same first half second of a fresh start at each volume, since music rises and falls.
    auto heardAt = [&](const char* scene, float master) {
        start(scene);
        AudioDevice audio(AudioOutput::Capture);
        EXPECT_TRUE(audio.available());
        audio.setMasterVolume(master);
        heard(audio, 0.1f);  // past the start of each loop
        return heard(audio, 0.5f);
    };
    // Rows: menus with their music, and a level with its engine, before anything is touched.
    for (const char* scene : {"MainMenu", "BusSelection", "LevelSelection", "Level1"}) {
        double full = heardAt(scene, 1.0f), quarter = heardAt(scene, 0.25f), none = heardAt(scene, 0.0f);
        std::printf("%s: rms %.4f at full volume, %.4f at a quarter\n", scene, full, quarter);
        EXPECT_GT(full, 0.01) << scene << " is silent";
        EXPECT_NEAR(quarter / full, 0.25, 0.03) << scene << " does not follow the master volume";
        EXPECT_LT(none, 1e-5) << scene;
    }
}

TEST_F(HeardTest, ButtonsClickAndTheMusicSwitchSilencesTheMusic) {
    start("MainMenu");
    AudioDevice audio(AudioOutput::Capture);
    ASSERT_TRUE(audio.available());
    UiSystem& ui = *game->findSystem<UiSystem>();
    Scene& scene = *game->runtime().scene();
    ASSERT_GT(heard(audio, 0.5f), 0.01) << "the menu plays music";

    ASSERT_EQ(ui.clickNode(scene, "/Canvas/Menu Buttons/Music Off"), "");
    frames(1);
    EXPECT_GT(heard(audio, 0.03f), 0.01) << "the press clicks";
    heard(audio, 0.1f);  // the click is over
    EXPECT_LT(heard(audio, 0.5f), 1e-4) << "music off is silence";

    ASSERT_EQ(ui.clickNode(scene, "/Canvas/Menu Buttons/Music On"), "");
    frames(1);
    heard(audio, 0.1f);
    EXPECT_GT(heard(audio, 0.5f), 0.01) << "music on plays again";
}

TEST_F(HeardTest, TheMenuMusicPlaysOnFromOneScreenToTheNext) {
    start("MainMenu");
    AudioDevice audio(AudioOutput::Capture);
    ASSERT_TRUE(audio.available());
    double before = heard(audio, 0.6f);  // well into the first chord
    ASSERT_EQ(game->findSystem<UiSystem>()->clickNode(*game->runtime().scene(), "/Canvas/Menu Buttons/Play"), "");
    frames(1);
    ASSERT_EQ(game->runtime().currentSceneName(), "LevelSelection");
    audio.sceneChanged();  // as the desktop does at every switch
    // The new screen starts its music on its first frame; it picks up the old one's voice.
    double switching = heard(audio, 0.05f);
    frames(1);
    double after = heard(audio, 0.05f);
    std::printf("rms %.4f before the switch, %.4f while it switches, %.4f after\n", before, switching, after);
    EXPECT_GT(switching, before * 0.7) << "the music broke off";
    EXPECT_GT(after, before * 0.7) << "the music started again from its fade-in";
    frames(1);
    heard(audio, 0.05f);
    EXPECT_EQ(audio.activeVoices(), 1) << "one voice of music, not two";
}
