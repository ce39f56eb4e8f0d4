// The progress store as the disk sees it: a store program runs under a shim that logs each
// write, sync and rename in the progress folder, kills the program at any one of them, or
// fails them as a full disk or a read-only file would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/StoreTestSupport.h"
#include "support/RunCommand.h"

namespace {

class StoreSyscallTest : public ::testing::Test {
protected:
    std::filesystem::path data() const { return root / "data"; }
    std::filesystem::path file() const { return data() / "progress.db"; }
    std::filesystem::path traceFile() const { return root / "trace.log"; }

    /// Runs the store program on the data folder; `shim` holds the shim's settings, none: no shim.
    CommandResult drive(const std::string& actions, const std::string& shim = "") {
        std::error_code ignored;
        std::filesystem::remove(traceFile(), ignored);
        std::string command = "exec env ASAN_OPTIONS=verify_asan_link_order=0";
        if (!shim.empty()) {
            command += " LD_PRELOAD=" STORE_SHIM " OFFROAD_SHIM_DIR=" + data().string() +
                       " OFFROAD_SHIM_LOG=" + traceFile().string() + " " + shim;
        }
        return runCommand(command + " " STORE_DRIVER " " + data().string() + " " + actions);
    }
    std::vector<std::string> trace() const {
        std::vector<std::string> lines;
        std::ifstream in(traceFile());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static size_t find(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
        return static_cast<size_t>(std::find(lines.begin() + static_cast<long>(from), lines.end(), line) - lines.begin());
    }
    static bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    /// Copies of every file of the data folder, to put back before each run.
    std::vector<std::pair<std::string, std::string>> snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(data()))
            files.emplace_back(entry.path().filename().string(), readBytes(entry.path()));
        return files;
    }
    void restore(const std::vector<std::pair<std::string, std::string>>& files) {
        std::filesystem::remove_all(data());
        std::filesystem::create_directories(data());
        for (const auto& [name, bytes] : files) writeBytes(data() / name, bytes);
    }

    TempDir root;
};

// A kill anywhere in a recovery leaves what the next start restores in full.
TEST_F(StoreSyscallTest, AKillAtAnyStepOfARecoveryStillRestoresTheBackup) {
    ASSERT_EQ(drive("UserCash=4000 Bus3Status=1 save").code, 0);
    writeBytes(file(), std::string(8192, '\x5a'));  // damaged after the save
    const auto damaged = snapshot();

    int killed = 0;
    for (int at = 1; at < 500; ++at) {
        restore(damaged);
        const CommandResult run = drive("get:UserCash", "OFFROAD_SHIM_KILL_AT=" + std::to_string(at));
        if (contains(run.out, "UserCash=")) break;  // the recovery ran to its end before this call
        ASSERT_EQ(run.code, -1) << run.out;
        ++killed;
        const CommandResult next = drive("get:UserCash get:Bus3Status");
        EXPECT_TRUE(contains(next.out, "UserCash=4000") && contains(next.out, "Bus3Status=1"))
            << "killed at call " << at << ": " << trace().back() << "\n" << next.out;
    }
    EXPECT_GE(killed, 5);
    RecordProperty("kill_points", killed);
}

// Killed at any call while playing, the store keeps every value it announced as saved.
TEST_F(StoreSyscallTest, AKillAtAnyStepOfPlayKeepsEverySave) {
    const std::string play = "UserCash=100 save UserCash=200 flush Bus2Status=1 UserCash=300 save UserCash=400 flush";
    const int savedCash[] = {0, 100, 300};
    ASSERT_EQ(drive("UserCash=0 save").code, 0);
    const auto start = snapshot();
    int killed = 0;
    for (int at = 1; at < 500; ++at) {
        restore(start);
        const CommandResult run = drive(play, "OFFROAD_SHIM_KILL_AT=" + std::to_string(at));
        if (run.code == 0) break;
        ASSERT_EQ(run.code, -1) << run.out;
        ++killed;
        size_t saves = 0;
        for (size_t p = run.out.find("store saved"); p != std::string::npos; p = run.out.find("store saved", p + 1)) ++saves;
        const CommandResult next = drive("get:UserCash get:Bus2Status");
        const size_t eq = next.out.find("UserCash=");
        ASSERT_NE(eq, std::string::npos) << next.out;
        EXPECT_GE(std::atoi(next.out.c_str() + eq + 9), savedCash[std::min<size_t>(saves, 2)]) << "killed at call " << at;
        if (saves >= 2) {
            EXPECT_TRUE(contains(next.out, "Bus2Status=1")) << "killed at call " << at;
        }
        EXPECT_FALSE(contains(next.out, "warning") || contains(next.out, "error")) << next.out;
    }
    EXPECT_GE(killed, 10);
    RecordProperty("kill_points", killed);
}

// An explicit save is on the disk, names included, before the game says so: the log synced
// after its last write, and the folder synced after the backup's rename. Both for the first
// save of a new file and the first save of a later run.
TEST_F(StoreSyscallTest, EveryFirstSaveOfARunIsSyncedBeforeItIsAnnounced) {
    for (const char* cash : {"1500", "1600"}) {  // a new file, then the file of an earlier run
        SCOPED_TRACE(cash);
        ASSERT_EQ(drive(std::string("UserCash=") + cash + " save", "OFFROAD_SHIM_KILL_AT=0").code, 0);
        const std::vector<std::string> lines = trace();
        const size_t saved = find(lines, "stdout store saved");
        ASSERT_LT(saved, lines.size());
        const std::string wal = file().string() + "-wal";
        size_t lastWrite = lines.size();
        for (size_t i = 0; i < saved; ++i)
            if (lines[i] == "write " + wal) lastWrite = i;
        ASSERT_LT(lastWrite, saved) << "the save wrote its log";
        EXPECT_LT(find(lines, "sync " + wal, lastWrite), saved) << "the log is synced before \"store saved\"";
        const size_t renamed = find(lines, "rename " + (data() / "progress.db.bak").string());
        ASSERT_LT(renamed, saved);
        EXPECT_LT(find(lines, "sync " + data().string(), renamed), saved) << "the folder is synced after the rename";
    }
}

struct Trouble {
    const char* name;
    const char* shim;                          ///< shim settings; "" runs without the shim
    void (*prepare)(const std::filesystem::path& data);
    const char* told;                          ///< in the line and in trouble()
    friend void PrintTo(const Trouble& t, std::ostream* out) { *out << t.name; }
};

const Trouble kTroubles[] = {
    {"ReadOnlyFile", "OFFROAD_SHIM_READONLY=progress.db", nullptr, "cannot be written"},
    {"FolderInTheWayOfTheIndex", "", [](const auto& data) { std::filesystem::create_directory(data / "progress.db-shm"); },
     "cannot be written"},
    {"FullDisk", "OFFROAD_SHIM_FULL=progress.db-wal", nullptr, "progress not written"},
};

class StoreTroubleTest : public StoreSyscallTest, public ::testing::WithParamInterface<Trouble> {};

// A store that cannot keep progress says so at once and never reports a save.
TEST_P(StoreTroubleTest, IsToldAndNeverAnnouncedAsSaved) {
    ASSERT_EQ(drive("UserCash=1000 save").code, 0);
    if (GetParam().prepare) GetParam().prepare(data());
    const std::string shim = GetParam().shim;
    const CommandResult run = drive("UserCash=3000 save trouble", shim.empty() ? "OFFROAD_SHIM_KILL_AT=0" : shim);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_FALSE(contains(run.out, "store saved")) << run.out;
    EXPECT_TRUE(contains(run.out, "error: ") && contains(run.out, GetParam().told)) << run.out;
    const size_t trouble = run.out.find("trouble: ");
    ASSERT_NE(trouble, std::string::npos);
    EXPECT_TRUE(contains(run.out.substr(trouble), GetParam().told)) << run.out;
    if (shim.empty()) std::filesystem::remove(data() / "progress.db-shm");
    EXPECT_TRUE(contains(drive("get:UserCash").out, "UserCash=1000"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreTroubleTest, ::testing::ValuesIn(kTroubles),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that failed keeps its values and goes through once the disk has room again.
TEST_F(StoreSyscallTest, AFailedSaveIsRetriedAndAnnouncedOnlyWhenItLands) {
    ASSERT_EQ(drive("UserCash=1000 save").code, 0);
    const CommandResult run = drive("UserCash=3000 save get:UserCash heal tick:10 trouble", "OFFROAD_SHIM_FULL=progress.db-wal");
    EXPECT_TRUE(contains(run.out, "UserCash=3000")) << "kept in memory: " << run.out;
    const size_t failed = run.out.find("progress not written"), saved = run.out.find("store saved");
    ASSERT_NE(failed, std::string::npos) << run.out;
    ASSERT_NE(saved, std::string::npos) << run.out;
    EXPECT_LT(failed, saved);
    EXPECT_TRUE(contains(run.out, "trouble: \n")) << "cleared once saved: " << run.out;
    EXPECT_TRUE(contains(drive("get:UserCash").out, "UserCash=3000"));
    EXPECT_TRUE(contains(querySql(data() / "progress.db.bak", "SELECT value FROM progress WHERE key = 'UserCash'"), "3000"));
}

}  // namespace
