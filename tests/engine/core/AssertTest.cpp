// The assertion handler: checks of invariants reach it, the game's own logs each place once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "platform/Assert.h"
#include "platform/Handle.h"

namespace {
struct Target : Tracked {};

std::vector<std::string> fired;
void record(const char*, int, const char* condition) { fired.emplace_back(condition); }

/// Puts `handler` in place for one test and the previous one back after it.
class AssertTest : public ::testing::Test {
protected:
    void SetUp() override {
        fired.clear();
        previous_ = assertion::setHandler(&record);
    }
    void TearDown() override { assertion::setHandler(previous_); }

private:
    assertion::Handler previous_ = nullptr;
};
}  // namespace

TEST_F(AssertTest, ABrokenConditionReachesTheHandlerAndTheCallerCarriesOn) {
    int value = 1;
    EXPECT_TRUE(OFFROAD_ASSERT(value == 1));
    EXPECT_FALSE(OFFROAD_ASSERT(value == 2));
    EXPECT_EQ(fired, std::vector<std::string>{"value == 2"});
}

TEST_F(AssertTest, DereferencingAHandleToARemovedTargetFires) {
    Handle<Target> handle;
    {
        Target target;
        handle = &target;
        EXPECT_EQ(&*handle, &target);
        EXPECT_TRUE(fired.empty());
    }
    EXPECT_FALSE(handle);  // reading it as missing is fine; dereferencing is the fault
    EXPECT_EQ(handle.operator->(), nullptr);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NE(fired[0].find("after its target was removed"), std::string::npos) << fired[0];
}

TEST_F(AssertTest, TheGamesOwnHandlerLogsFileLineAndConditionOncePerPlace) {
    assertion::setHandler(nullptr);
    std::vector<std::string> lines;
    logging::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (int i = 0; i < 3; ++i) OFFROAD_ASSERT(i < 0);
    OFFROAD_ASSERT(lines.size() > 5);
    logging::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("AssertTest.cpp:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(": i < 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("lines.size() > 5"), std::string::npos) << lines[1];
}
