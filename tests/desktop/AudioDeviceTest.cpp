// Sound follows the scene's emitters, on OpenAL's null output (no sound card needed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "desktop/AudioDevice.h"
#include "engine/core/Runtime.h"
#include "platform/Feedback.h"
#include "platform/Log.h"
#include "support/MemoryStore.h"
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
