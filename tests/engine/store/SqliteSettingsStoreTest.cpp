/*
 * Checks the settings store against real files on disk: values go in through one store object, the
 * store is closed, and a second one opened on the same folder must read them back. Between the
 * two, tests cut, overwrite or edit progress.db with plain file calls or SQL, or kill the writing
 * process, then compare the values, the logged lines and the copies set aside. Closing matters: it
 * flushes pending values and frees the folder's lock, which is why many stores live in inner
 * blocks that end before the file is touched or opened again.
 */
#include "engine/store/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "engine/store/StoreTestSupport.h"

namespace {

// Each test gets its own folder and log capture, so expected log sizes count from zero.
class StoreTest : public ::testing::Test {
protected:
    // A refused open is recorded as a failure but the store is still returned; ASSERT_TRUE cannot
    // be used in a function that returns a value.
    std::unique_ptr<SqliteSettingsStore> openStore() {
        auto store = std::make_unique<SqliteSettingsStore>();
        const StoreOpenResult result = store->open(dir.path());
        EXPECT_TRUE(result.ok) << result.message;
        return store;
    }
    std::filesystem::path file() const { return dir / SqliteSettingsStore::kFileName; }
    std::filesystem::path backup() const { return dir / SqliteSettingsStore::kBackupName; }
    std::vector<std::filesystem::path> keptCopies() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("progress.db.damaged-")) found.push_back(entry.path());
        return found;
    }

    TempDir dir;
    LogCapture log;
};

TEST_F(StoreTest, ValuesAndTheirTypesSurviveReopen) {
    const TempDir outer;
    const std::filesystem::path nested = outer / "not/yet/there";
    {
        SqliteSettingsStore store;
        ASSERT_TRUE(store.open(nested).ok);
        store.setInt("Cash", 1);
        store.setInt("Cash", std::numeric_limits<int>::min());
        store.setInt("Max", std::numeric_limits<int>::max());
        // -0.1 has no exact binary form, and EXPECT_EQ allows no tolerance, so the float must come
        // back bit for bit.
        store.setFloat("Speed", -0.1f);
        store.setInt("TurnedFloat", 3);
        store.setFloat("TurnedFloat", 2.5f);
    }  // no save(): the store flushes when it closes
    SqliteSettingsStore store;
    ASSERT_TRUE(store.open(nested).ok);
    EXPECT_EQ(store.getInt("Cash", 7), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getFloat("Speed"), -0.1f);
    EXPECT_EQ(store.getFloat("TurnedFloat"), 2.5f);
    EXPECT_EQ(store.getInt("TurnedFloat", 9), 9) << "a float key reads as absent through getInt";
    EXPECT_EQ(store.getFloat("Cash", 4.0f), 4.0f);
    EXPECT_FALSE(store.hasKey("Never"));
    std::string listed;
    store.forEachKey([&](std::string_view key, double value, bool isFloat) {
        listed += std::string(key) + "=" + std::to_string(value) + (isFloat ? "f " : " ");
    });
    EXPECT_EQ(listed, "Cash=-2147483648.000000 Max=2147483647.000000 Speed=-0.100000f TurnedFloat=2.500000f ");
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(StoreTest, KeysWithQuotesAndSqlAreStoredVerbatim) {
    // The last key passes its length, 3 + 1 + 6 = 10, because a string built from the bare literal
    // would stop at the NUL.
    const std::vector<std::string> keys = {
        "Robert'); DROP TABLE progress;--",
        "\"quoted\" and 'single'",
        "?1 :name @x $y",
        "%_ LIKE *",
        "line\nbreak\ttab",
        "",
        "ключ 鍵",
        std::string("nul\0inside", 10),
    };
    {
        auto store = openStore();
        // Values 100 to 107 differ per key, so two keys mixed up would show as a wrong number.
        for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(100 + i));
        store->save();
    }
    EXPECT_EQ(querySql(file(), "SELECT count(*) FROM progress"), std::to_string(keys.size()));
    auto store = openStore();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i], -1), static_cast<int>(100 + i)) << keys[i];
    EXPECT_FALSE(store->hasKey("nul")) << "the key must not end at its NUL";
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(StoreTest, BackgroundWritesReachTheFileOnTheTimer) {
    auto store = openStore();
    store->setInt("Ticked", 5);
    // Time is passed in, so no real waiting is needed. The loop stops short of kFlushInterval, and
    // the empty query result means the row is not there yet.
    for (double now = 0; now < SqliteSettingsStore::kFlushInterval; now += 0.25) store->tick(now);
    EXPECT_EQ(querySql(file(), "SELECT value FROM progress WHERE key = 'Ticked'"), "") << "not on every frame";
    store->tick(SqliteSettingsStore::kFlushInterval);
    EXPECT_EQ(querySql(file(), "SELECT value FROM progress WHERE key = 'Ticked'"), "5");
    store->setInt("Flushed", 6);
    store->flush();
    EXPECT_EQ(querySql(file(), "SELECT value FROM progress WHERE key = 'Flushed'"), "6");
}

TEST_F(StoreTest, NonFiniteFloatIsRefusedAndLaterSavesStillWork) {
    {
        auto store = openStore();
        store->setFloat("Speed", 2.0f);
        store->setFloat("Speed", std::numeric_limits<float>::quiet_NaN());
        // Both refusals leave 2.0 in place, and together they log a single warning.
        store->setFloat("Speed", std::numeric_limits<float>::infinity());
        EXPECT_EQ(store->getFloat("Speed"), 2.0f);
        store->setInt("Cash", 10);
        store->save();
    }
    auto store = openStore();
    EXPECT_EQ(store->getFloat("Speed"), 2.0f);
    EXPECT_EQ(store->getInt("Cash"), 10);
    EXPECT_EQ(log.at(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.at(LogLevel::Error).size(), 0u);
}

TEST_F(StoreTest, SecondOpenerOfTheFolderIsRefused) {
    auto first = openStore();
    first->setInt("Cash", 3);
    SqliteSettingsStore second;
    const StoreOpenResult refused = second.open(dir.path());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "another copy of the game is using " + dir.path().string());
    EXPECT_EQ(first->getInt("Cash"), 3);
    // Closing the first store flushes Cash, which was never saved, so the second can read 3 after
    // taking over. The refused object is reused, so a failed open must leave it able to open
    // again.
    first.reset();
    EXPECT_TRUE(second.open(dir.path()).ok) << "the lock goes with the first store";
    EXPECT_EQ(second.getInt("Cash"), 3);
}

// Killed in the middle of commits, saves and backups, the game finds a sound file that has
// lost nothing it had committed before.
TEST_F(StoreTest, KilledAtAnyMomentLeavesASoundFile) {
    std::mt19937 random(7);
    int lastSeen = 0;
    for (int run = 0; run < 20; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child works until it is killed. It leaves by _exit if the open fails, so that it
        // does not run the cleanup of the test process it was copied from.
        if (child == 0) {
            SqliteSettingsStore store;
            if (!store.open(dir.path()).ok) _exit(2);
            // Counting goes on from the stored value, so the counter never falls between runs.
            // Every eighth count is a full save and the others only flush, so kills can land in
            // either.
            for (int count = store.getInt("Counter") + 1;; ++count) {
                store.setInt("Counter", count);
                count % 8 == 0 ? store.save() : store.flush();
            }
        }
        // Waits 2 to 22 ms, so a kill may come during the open as well as during the writes.
        usleep(2000 + random() % 20000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that failed to open exits with 2 instead of dying by a signal, and stops the
        // test here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ", status " << status;

        auto store = openStore();
        // Equal is allowed, as a child may die before its first commit; the check after the loop
        // asks for progress over all runs. This store closes at the end of the round, which frees
        // the folder for the next child.
        EXPECT_GE(store->getInt("Counter"), lastSeen) << "run " << run;
        lastSeen = store->getInt("Counter");
    }
    EXPECT_GT(lastSeen, 0);
    EXPECT_EQ(log.size(), 0u);
}

// A file written by the store itself, flushed at close but never saved, so no backup exists.
void writeSample(const std::filesystem::path& folder) {
    SqliteSettingsStore store;
    ASSERT_TRUE(store.open(folder).ok);
    store.setInt("Cash", 4321);
    for (int n = 2; n <= 8; ++n) store.setInt("Bus" + std::to_string(n) + "Status", 1);
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path& file)> apply;
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

std::string randomBytes(size_t count) {
    std::mt19937 random(42);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// Each entry damages a closed file written by writeSample, and the same expectations hold for them
// all: the whole file is set aside, even where only one row is bad.
const Damage kDamages[] = {
    // cut off in the middle, as a full disk or a crash of the file system leaves it
    {"Truncated", [](const std::filesystem::path& file) {
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     }},
    // the last page wiped, as a failing disk leaves it
    {"ZeroedPage", [](const std::filesystem::path& file) {
         std::string bytes = readBytes(file);
         std::fill(bytes.end() - 4096, bytes.end(), '\0');
         writeBytes(file, bytes);
     }},
    // not a database at all
    {"Garbage", [](const std::filesystem::path& file) { writeBytes(file, randomBytes(8192)); }},
    // another program's database under our name
    {"ForeignDatabase", [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         ASSERT_EQ(runSql(file, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                "INSERT INTO notes (body) VALUES ('hello');"), "");
     }},
    // a table of our name but of another layout
    {"WrongSchema", [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         // A store that read this table without checking its layout could pick up Cash as 99; the
         // test expects the key to be absent.
         ASSERT_EQ(runSql(file, "CREATE TABLE progress (key TEXT PRIMARY KEY, value INTEGER);"
                                "INSERT INTO progress VALUES ('Cash', 99);"), "");
     }},
    // our table, with a row edited by hand past its checks
    {"HandEditedRow", [](const std::filesystem::path& file) {
         ASSERT_EQ(runSql(file, "PRAGMA ignore_check_constraints = ON;"
                                "UPDATE progress SET value = 'lots' WHERE key = 'Cash';"), "");
     }},
    // floats setFloat refuses, written past the game
    {"InfiniteFloat", [](const std::filesystem::path& file) {
         // 9e999 is too large for a double, so SQLite stores infinity.
         ASSERT_EQ(runSql(file, "INSERT INTO progress VALUES ('BusSpeed', 'float', 9e999)"), "");
     }},
    {"FloatBeyondRange", [](const std::filesystem::path& file) {
         // 1e300 fits a double but not a float, whose largest value is about 3.4e38.
         ASSERT_EQ(runSql(file, "INSERT INTO progress VALUES ('BusSpeed', 'float', 1e300)"), "");
     }},
};

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, StartsFromDefaultsWithOneLineAndKeepsTheFile) {
    writeSample(dir.path());
    ASSERT_FALSE(std::filesystem::exists(backup()));
    GetParam().apply(file());
    const std::string damaged = readBytes(file());
    {
        auto store = openStore();
        EXPECT_FALSE(store->hasKey("Cash"));
        EXPECT_FALSE(store->hasKey("Bus2Status"));
        store->setInt("Cash", 5);
    }
    const std::vector<std::string> warnings = log.at(LogLevel::Warning);
    // Checked after the store has closed, so a line logged by the later write or by the close
    // would count too.
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("starting from defaults"), std::string::npos) << warnings[0];
    const auto kept = keptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(warnings[0].find(kept[0].string()), std::string::npos) << warnings[0];
    EXPECT_TRUE(readBytes(kept[0]) == damaged) << "the copy is kept exactly as found";

    auto store = openStore();  // the fresh file is sound and holds what came after
    EXPECT_EQ(store->getInt("Cash"), 5);
    EXPECT_EQ(log.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

struct BackupCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> damageFile, damageBackup;
    bool restored;
    friend void PrintTo(const BackupCase& backupCase, std::ostream* out) { *out << backupCase.name; }
};

const BackupCase kBackupCases[] = {
    // the usual rescue: the last explicit save comes back
    {"Garbage", [](const auto& file) { writeBytes(file, randomBytes(8192)); }, [](const auto&) {}, true},
    // an emptied file is no new installation once a save has been made
    {"EmptiedFile", [](const auto& file) { std::filesystem::resize_file(file, 0); }, [](const auto&) {}, true},
    // both copies bad: defaults, and the line says so
    {"BackupDamagedToo", [](const auto& file) { writeBytes(file, randomBytes(8192)); },
     [](const auto& file) { std::filesystem::resize_file(file, 100); }, false},
};

class BackupTest : public StoreTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupTest, DamagedFileComesBackFromTheLastSave) {
    {
        auto store = openStore();
        store->setInt("Cash", 1234);
        store->setInt("Bus3Status", 1);
        store->save();
        store->setInt("Cash", 99);  // after the save: only in the file, not in the backup
    }
    // At this point the file holds Cash 99 and the backup 1234, so the number read later tells
    // which one it came from; 0 means neither.
    GetParam().damageFile(file());
    GetParam().damageBackup(backup());
    const bool restored = GetParam().restored;
    {
        auto store = openStore();
        EXPECT_EQ(store->getInt("Cash"), restored ? 1234 : 0);
        EXPECT_EQ(store->getInt("Bus3Status"), restored ? 1 : 0);
    }
    const std::vector<std::string> warnings = log.at(LogLevel::Warning);
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string expected = restored ? "restored the last save from " + backup().string() : "is unusable too";
    EXPECT_NE(warnings[0].find(expected), std::string::npos) << warnings[0];
    // The damaged file is kept in every case, even the emptied one; a bad backup adds no second
    // copy under that name.
    EXPECT_EQ(keptCopies().size(), 1u);

    auto store = openStore();  // what came back was written into the new file
    EXPECT_EQ(store->getInt("Cash"), restored ? 1234 : 0);
    EXPECT_EQ(log.size(), 1u);
}

// SQLite reads the missing end of a page as zeros, so a file cut short by a byte or two would
// load the last value of the page changed (4000 as 3840 or 0) without a word.
TEST_F(StoreTest, AFileCutShortByAnyLengthIsNeverLoaded) {
    {
        auto store = openStore();
        // 4000 is 0x0FA0, stored high byte first: with the last byte read as zero it becomes
        // 0x0F00, 3840, and with both gone 0.
        store->setInt("UserCash", 4000);
    }
    const std::string whole = readBytes(file());
    for (size_t cut : {size_t{1}, size_t{2}, size_t{3}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        // Each round cuts the original bytes again, because the round before left a fresh file in
        // its place.
        writeBytes(file(), whole.substr(0, whole.size() - cut));
        const size_t lines = log.size();
        {
            auto store = openStore();
            EXPECT_FALSE(store->hasKey("UserCash")) << store->getInt("UserCash");
        }
        EXPECT_EQ(log.size(), lines + 1);
        for (const auto& kept : keptCopies()) std::filesystem::remove(kept);
    }
}

// A sound file that lost keys its backup holds (a recovery of an earlier build cut short between
// creating the table and writing the rows) takes them back rather than saving over the backup.
TEST_F(StoreTest, KeysOnlyTheBackupHoldsAreTakenBackWithOneLine) {
    {
        auto store = openStore();
        store->setInt("UserCash", 4000);
        store->setInt("Bus3Status", 1);
        store->save();
        // Set after the save, so the backup does not hold it. After the DELETE below, the file has
        // only this key and the backup the other two, which are the 2 values the warning counts.
        store->setInt("SelectedBus", 3);
    }
    ASSERT_EQ(runSql(file(), "DELETE FROM progress WHERE key != 'SelectedBus'"), "");
    {
        auto store = openStore();
        EXPECT_EQ(store->getInt("UserCash"), 4000);
        EXPECT_EQ(store->getInt("Bus3Status"), 1);
        EXPECT_EQ(store->getInt("SelectedBus"), 3) << "what the file holds is newer than the backup";
        store->save();
    }
    const std::vector<std::string> warnings = log.at(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("lacks 2 values its backup holds"), std::string::npos) << warnings[0];
    // The save above replaced the backup, so this shows that the values taken back went into it
    // too.
    EXPECT_EQ(querySql(backup(), "SELECT value FROM progress WHERE key = 'UserCash'"), "4000");
    // The temporary store closes at once; an unchanged log shows that the values are now in the
    // file and need not be taken back again.
    openStore();
    EXPECT_EQ(log.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupTest, ::testing::ValuesIn(kBackupCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
