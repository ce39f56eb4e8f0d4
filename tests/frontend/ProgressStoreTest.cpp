// The game's progress keys on the real store.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/StoreTestSupport.h"
#include "frontend/ProgressKeys.h"
#include "support/CountingAllocator.h"

namespace {

TEST(ProgressStoreTest, NewInstallationStartsFromTheDocumentedProgress) {
    struct IntKey {
        std::string_view key;
        // Written out as a literal, because a renamed key would leave the progress of existing
        // players unread.
        const char* storedAs;  // the text in the file, fixed for every release
        int readDefault;
        // Kept apart from readDefault so that a changed default constant fails here instead of
        // agreeing with itself.
        int expected;
    };
    const IntKey keys[] = {
        {kUserCash, "UserCash", kUserCashDefault, 0},                    // no cash
        {kSelectedBus, "SelectedBus", kSelectedBusDefault, 1},           // vehicle 1 chosen
        {kCurrentLevel, "CurrentLevel", kCurrentLevelDefault, 1},        // level 1 current
        {kTotalLevels, "totalLevels", kTotalLevelsDefault, 1},           // and the only one unlocked
        {kMusicStatus, "MusicStatus", kMusicStatusDefault, 1},           // music on
        {kShowRateDialog, "ShowRateDialog", kShowRateDialogDefault, 1},  // rating counter before the first start
        {kAlreadyRated, "AlreadyRated", kAlreadyRatedDefault, 0},        // rating prompt not answered
        {kModeSelection, "ModeSelection", kModeSelectionDefault, 0},     // free drive
        {kCheckPointCount, "CheckPointCount", kCheckPointCountDefault, 0},
        {kTiltEnabled, "tiltEnabled", kTiltEnabledDefault, 0},
    };
    const TempDir dir;
    const LogCapture log;
    {
        // Lives in an inner scope so that the store is closed before the file is queried below.
        SqliteSettingsStore store;
        ASSERT_TRUE(store.open(dir.path()).ok);
        for (const IntKey& k : keys) {
            EXPECT_EQ(k.key, k.storedAs);
            EXPECT_FALSE(store.hasKey(k.key)) << k.storedAs;
            EXPECT_EQ(store.getInt(k.key, k.readDefault), k.expected) << k.storedAs;
        }
        for (int vehicle = 2; vehicle <= kVehicleCount; ++vehicle) {  // vehicles 2 to 8 locked
            EXPECT_EQ(store.getInt(busStatusKey(vehicle), kBusStatusDefault), kBusLocked) << vehicle;
        }
        EXPECT_EQ(kBusSpeed, "BusSpeed");
        EXPECT_EQ(store.getFloat(kBusSpeed, kBusSpeedDefault), 0.0f);
        EXPECT_EQ(kControls, "Controls");
        EXPECT_FALSE(store.hasKey(kControls));
    }
    EXPECT_EQ(querySql(dir / SqliteSettingsStore::kFileName, "SELECT count(*) FROM progress"), "0")
        << "reads never create keys";
    EXPECT_EQ(log.size(), 0u);
}

TEST(ProgressStoreTest, BusStatusKeyIsSpelledWithoutLeadingZeros) {
    const std::pair<int, std::string_view> cases[] = {
        {1, "Bus1Status"},
        {8, "Bus8Status"},
        {10, "Bus10Status"},
        {INT_MIN, "Bus-2147483648Status"},  // the longest int still fits the buffer
    };
    // The view is used within the expression that creates the key, so it does not outlive the
    // temporary it points into.
    for (const auto& [vehicle, expected] : cases) EXPECT_EQ(busStatusKey(vehicle).view(), expected);
}

TEST(ProgressStoreTest, PerStepReadsAndWritesAllocateNothing) {
    const TempDir dir;
    SqliteSettingsStore store;
    ASSERT_TRUE(store.open(dir.path()).ok);
    // Both keys are created before counting starts, so the loop measures updates and not first
    // insertions.
    store.setFloat(kBusSpeed, 0.0f);
    store.setInt(kCheckPointCount, 0);
    long sum = 0;
    const long before = allocationCount();
    for (int step = 0; step < 1000; ++step) {
        store.setFloat(kBusSpeed, static_cast<float>(step) * 0.5f);
        // The values read go into a sum that is checked at the end, which keeps the reads from
        // being optimised away.
        sum += static_cast<long>(store.getFloat(kBusSpeed, kBusSpeedDefault));
        store.setInt(kCheckPointCount, step);
        sum += store.getInt(busStatusKey(1 + step % kVehicleCount), kBusStatusDefault);
        sum += store.getInt(kUserCash, kUserCashDefault);
    }
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_GT(sum, 0);
}

// A purchase followed by the player killing the game at once keeps both its halves.
TEST(ProgressStoreTest, PurchaseSavedThenKilledKeepsCashAndOwnership) {
    const TempDir dir;
    const LogCapture log;
    for (int run = 0; run < 30; ++run) {
        // The amount differs in each run, from 50000 down to 21000, so a value left by an earlier
        // run cannot pass for this one's.
        const int cash = 50000 - 1000 * run;
        // With eight vehicles this buys 2 to 8 in runs 0 to 6 and starts again at 2 in run 7.
        const int vehicle = 2 + run % (kVehicleCount - 1);
        // No store is open in the parent here, since the one below closes at the end of each pass.
        // An SQLite connection must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqliteSettingsStore store;
            // _exit leaves the child without running the test program's exit handlers. Codes 2 and
            // 3 tell a failed open from a kill that did not take effect.
            if (!store.open(dir.path()).ok) _exit(2);
            store.setInt(kUserCash, cash);
            store.setInt(busStatusKey(vehicle), kBusOwned);
            store.save();
            // SIGKILL cannot be caught, so no destructor runs and nothing but save() can have
            // secured the data.
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run << ", status " << status;

        SqliteSettingsStore store;
        ASSERT_TRUE(store.open(dir.path()).ok);
        EXPECT_EQ(store.getInt(kUserCash, kUserCashDefault), cash) << "run " << run;
        // Looks at earlier purchases too: run 3 expects vehicles 2 to 5, and from run 6 on all up
        // to 8.
        for (int owned = 2; owned <= std::min(kVehicleCount, 2 + run); ++owned) {
            EXPECT_EQ(store.getInt(busStatusKey(owned), kBusStatusDefault), kBusOwned) << "run " << run;
        }
    }
    EXPECT_EQ(log.size(), 0u);
}

}  // namespace
