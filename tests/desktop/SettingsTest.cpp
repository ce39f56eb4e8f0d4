// The desktop settings file and the window size it asks for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

#include <SDL.h>

#include "desktop/DesktopSettings.h"
#include "desktop/DesktopWindow.h"

namespace fs = std::filesystem;

// Gives each test its own temporary folder. The settings path lies in a subfolder that is not
// created up front, so loading meets a missing folder and saving has to make one.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // A random suffix keeps test runs at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("offroad-settings-" + std::to_string(rd()));
        fs::create_directories(dir);
        file = dir / "offroad" / "settings.json";
    }
    // Removes everything inside as well, including the FIFO one test makes.
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the text is flushed and the file closed before the test
        // goes on to load it.
        std::ofstream(file) << text;
    }
    fs::path dir, file;
};

TEST_F(SettingsFile, MissingFileGivesDefaultsQuietly) {
    SettingsLoad l = loadDesktopSettings(file);
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.settings, DesktopSettings{});
}

TEST_F(SettingsFile, SavedSettingsComeBack) {
    // Values set here should differ from the defaults, or a field lost on the way to disk and back
    // would go unnoticed.
    DesktopSettings s;
    s.width = 1600;
    s.height = 900;
    s.fullscreen = true;
    s.vsync = false;
    s.masterVolume = 0.25f;
    s.touchMode = true;
    s.adverts = false;
    s.hudScale = 1.25f;
    s.colourBlindSafe = true;
    s.bindings.bind(BindAction::Camera, 0, SDL_SCANCODE_V);
    // An emptied slot has to come back empty, not filled with its default key.
    s.bindings.clear(BindAction::Reverse, 1);
    ASSERT_EQ(saveDesktopSettings(file, s), "");
    // No temporary file may be left beside the settings after a successful save.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    SettingsLoad l = loadDesktopSettings(file);
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.settings, s);
}

TEST_F(SettingsFile, EachBadValueWarnsOnceAndKeepsItsDefault) {
    write(R"({"resolution": [99999, -5], "fullscreen": "yes", "masterVolume": 3, "vsync": false, "hudScale": 2,
              "bindings": {"camera": ["V"], "accelerate": ["No Such Key"], "fly": ["F"]}})");
    SettingsLoad l = loadDesktopSettings(file);
    // The two bad numbers in the resolution give one warning between them; "vsync" and "camera"
    // are good and give none.
    ASSERT_EQ(l.warnings.size(), 6u);  // resolution, fullscreen, masterVolume, hudScale, accelerate, fly
    for (const char* field : {"resolution", "fullscreen", "masterVolume", "hudScale", "bindings/accelerate", "bindings/fly"}) {
        bool named = false;
        // The colons on both sides pin the full field path, so a name that merely appears within
        // another message does not count.
        for (auto& w : l.warnings) named |= w.find(std::string(": ") + field + ": expected") != std::string::npos;
        EXPECT_TRUE(named) << field;
    }
    DesktopSettings d;
    EXPECT_EQ(l.settings.width, d.width);
    EXPECT_EQ(l.settings.fullscreen, d.fullscreen);
    EXPECT_EQ(l.settings.masterVolume, d.masterVolume);
    EXPECT_EQ(l.settings.hudScale, d.hudScale);
    EXPECT_FALSE(l.settings.vsync);  // the good values still count
    EXPECT_EQ(l.settings.bindings.actionFor(SDL_SCANCODE_V), BindAction::Camera);
    // The unknown key name leaves the action on its default keys instead of unbinding it.
    EXPECT_EQ(l.settings.bindings.slots(BindAction::Accelerate), d.bindings.slots(BindAction::Accelerate));
}

// A key is text from the file: one with a newline or an escape still gives a one-line warning.
TEST_F(SettingsFile, AWarningNamingAKeyWithControlCharactersStaysOneLine) {
    // In a raw string these escapes reach the file as written, and the JSON parser turns them into
    // a real newline and escape character inside the keys.
    write(R"({"bindings": {"fly\nwarning: forged": ["F"]}, "controller": {"bindings": {"h\u001b[2Jop": "button:a"}}})");
    SettingsLoad l = loadDesktopSettings(file);
    ASSERT_EQ(l.warnings.size(), 2u);
    for (const std::string& w : l.warnings) {
        EXPECT_EQ(w.find_first_of("\n\r\x1b"), std::string::npos) << w;
        EXPECT_NE(w.find("expected a known action"), std::string::npos) << w;
    }
}

TEST_F(SettingsFile, UnreadableFileWarnsOnce) {
    write("{not json");
    SettingsLoad l = loadDesktopSettings(file);
    ASSERT_EQ(l.warnings.size(), 1u);
    // The warning has to name the file, so the player knows which one to mend.
    EXPECT_NE(l.warnings[0].find(file.string()), std::string::npos);
    EXPECT_EQ(l.settings, DesktopSettings{});
}

// A FIFO would hang the start and /dev/zero would fill the memory: only a regular file is read.
TEST_F(SettingsFile, SpecialFilesAreRefusedWithOneWarning) {
    const fs::path fifo = dir / "settings.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The folder itself is the third case: it exists, but is no regular file either.
    for (const fs::path& special : {fifo, fs::path("/dev/zero"), dir}) {
        SettingsLoad l = loadDesktopSettings(special);
        ASSERT_EQ(l.warnings.size(), 1u) << special;
        EXPECT_NE(l.warnings[0].find(special.string() + ": expected a regular file"), std::string::npos) << l.warnings[0];
        EXPECT_EQ(l.settings, DesktopSettings{});
    }
}

TEST(WindowSize, SavedSizeMustFitTheDesktop) {
    const WindowSize desktop{1920, 1080};
    const struct {
        WindowSize saved, expected;
        bool warns;
    } cases[] = {
        {{1600, 900}, {1600, 900}, false},   // fits: used as saved
        {{0, 0}, {1280, 720}, false},        // nothing saved: the usual window
        {{3840, 2160}, {1920, 1080}, true},  // larger than the desktop: the desktop's
        {{-1, 500}, {1920, 1080}, true},     // nonsense: the desktop's
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a warning from an earlier one cannot be mistaken for this one's.
        std::string warning;
        EXPECT_EQ(chooseWindowSize(c.saved, desktop, warning), c.expected) << c.saved.width;
        EXPECT_EQ(!warning.empty(), c.warns) << c.saved.width;
    }
    std::string warning;
    // With nothing saved, the usual 1280 × 720 would not fit in 1024 × 600, so the desktop's size
    // is used.
    EXPECT_EQ(chooseWindowSize({0, 0}, {1024, 600}, warning), (WindowSize{1024, 600}));  // a small desktop
}
