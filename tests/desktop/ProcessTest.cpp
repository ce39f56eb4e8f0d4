// The `offroad` program as a player starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "XvfbDisplay.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    // Stays -1 when the child did not exit by itself, for example after a signal, so it matches
    // neither 0 nor 2, the codes the tests expect.
    int exitCode = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs the game with `args` and extra environment `env` ("NAME=value"), no shell involved.
GameRun runGame(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& dir) {
    fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // putenv stores the pointer, not a copy. The strings belong to the caller's vector and are
        // still there when execv hands the environment to the game, and the change stays in the
        // forked child.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        // The game inherits both redirected streams through execv. Because they are files and not
        // pipes, a long output cannot fill a buffer and block the child while the parent sits in
        // waitpid.
        freopen(out.c_str(), "w", stdout);
        freopen(err.c_str(), "w", stderr);
        std::vector<char*> argv{const_cast<char*>(OFFROAD_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(OFFROAD_BINARY, argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers copied
        // from the test process, and the test then sees exit code 127.
        _exit(127);
    }
    int status = 0;
    // The output files are read only after the child has ended, so they hold everything it wrote.
    waitpid(pid, &status, 0);
    GameRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// Searching backwards from position 0 can match only at the start of a line, so a prefix further
// in does not count. The lines found keep their prefix.
std::vector<std::string> lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

class GameProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("offroad-process-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(GameProcess, AnswersHelpVersionAndBadOptions) {
    GameRun help = runGame({"--help"}, {}, dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: offroad"), std::string::npos);
    for (const char* option : {"--data-dir", "--scene", "--touch", "--windowed", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    GameRun version = runGame({"--version"}, {}, dir);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("offroad ") + OFFROAD_VERSION_TEXT + "\n");
    GameRun bad = runGame({"--fly"}, {}, dir);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown option \"--fly\""), std::string::npos);
}

// No sound card, no controller and a saved window larger than any screen: the game starts,
// says each once, and shows its menu.
TEST_F(GameProcess, StartsWithoutAudioOrControllerAndWithABogusResolution) {
    // Must come before runGame: the constructor sets DISPLAY in this process, and the child
    // inherits it.
    XvfbDisplay display;
    ASSERT_TRUE(display.ok());
    fs::path settings = dir / "config" / "offroad" / "settings.json";
    fs::create_directories(settings.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts. Its folder is the one XDG_CONFIG_HOME points to below.
    std::ofstream(settings) << R"({"resolution": [9000, 7000], "fullscreen": false})";
    fs::path shot = dir / "menu.png";
    GameRun r = runGame({"--assets", OFFROAD_DESKTOP_TEST_ASSETS, "--data-dir", (dir / "data").string(), "--windowed",
                     "--seconds", "3", "--screenshot", shot.string()},
                    {"ALSOFT_DRIVERS=none", "XDG_CONFIG_HOME=" + (dir / "config").string()}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> warnings = lines(r.err, "warning: ");
    ASSERT_EQ(warnings.size(), 3u) << r.err;
    for (const char* topic : {"audio: no output device", "no game controller", "resolution 9000x7000"}) {
        int count = 0;
        // Adds 1 for each warning that holds the topic, so a repeated warning gives 2 and a
        // missing one 0.
        for (auto& w : warnings) count += w.find(topic) != std::string::npos;
        EXPECT_EQ(count, 1) << topic << "\n" << r.err;
    }
    EXPECT_TRUE(lines(r.err, "error: ").empty()) << r.err;
    EXPECT_GT(fs::file_size(shot), 10000u);  // a real picture, not an empty frame
}
