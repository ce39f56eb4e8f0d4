/*
 * Checks the order in which defaultDataDir picks the data folder: the explicit argument, then two
 * environment variables, then a folder under HOME. A table of cases runs in one test, and scoped
 * guards set or clear the variables around each row, so no row sees the values of another.
 */
#include "engine/store/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may not outlast the setenv below.
        // An unset variable leaves old_ empty, and the destructor then unsets it again.
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DirCase {
    const char* explicitDir;
    const char* override;  // OFFROAD_DATA_DIR
    const char* xdg;       // XDG_DATA_HOME
    const char* expected;
};

TEST(DataDirTest, FolderFollowsFlagThenEnvironment) {
    const DirCase cases[] = {
        {"/flag", "/env", "/xdg", "/flag"},                               // --data-dir wins
        {nullptr, "/env", "/xdg", "/env"},                                // then OFFROAD_DATA_DIR
        {nullptr, nullptr, "/xdg", "/xdg/offroad"},                       // then XDG_DATA_HOME
        {nullptr, "", "relative", "/home/player/.local/share/offroad"},  // empty and relative are ignored
    };
    const ScopedEnv home("HOME", "/home/player");
    for (const DirCase& c : cases) {
        const ScopedEnv override("OFFROAD_DATA_DIR", c.override);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // A null explicitDir is passed as "", which stands for no flag.
        EXPECT_EQ(defaultDataDir(c.explicitDir ? c.explicitDir : ""), c.expected) << c.expected;
    }
}

}  // namespace
