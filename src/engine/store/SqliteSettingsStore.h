#pragma once
// SettingsStore over an SQLite file in the player's data folder.
//
// Values live in memory: reading or writing a key that exists is a hash lookup without heap
// allocation. They reach the file by this policy:
//  - save(): at once, as a durable commit (synchronous=FULL); then the backup is refreshed;
//  - flush(): on scene change and at exit, a commit that does not wait for the disk;
//  - tick(): a flush every kFlushInterval seconds of real time when anything changed.
// A failed commit keeps the values in memory and is tried again (a failed save as a save);
// "saved" is only announced once the save reached the disk, and trouble() tells the player.
// A damaged or foreign file is moved aside under a timestamped name and a synced copy of the
// backup of the last explicit save takes its place when that is sound, else the store starts
// from defaults: one warning line. A file or folder that cannot be written is told at open.
// A lock file beside the database keeps a second running copy of the game out.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/DirectoryLock.h"
#include "engine/store/ProgressDatabase.h"
#include "engine/core/RuntimeStore.h"

struct StoreOpenResult {
    bool ok = false;
    std::string message;  ///< one line for the player when !ok
};

class SqliteSettingsStore final : public RuntimeStore {
public:
    static constexpr const char* kFileName = "progress.db";
    static constexpr const char* kBackupName = "progress.db.bak";
    static constexpr const char* kLockName = "progress.lock";
    static constexpr double kFlushInterval = 5.0;  ///< s, real time between background commits

    SqliteSettingsStore() = default;
    /// Flushes what is pending, then closes the file and lets go of the folder.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    /// Opens the progress file in `dataDir`, creating the folder and the file when missing.
    /// Call once, before play. A damaged file is no failure (see above); !ok means the game
    /// cannot keep progress here (another copy runs, no permission, disk error).
    StoreOpenResult open(const std::filesystem::path& dataDir);

    int getInt(std::string_view key, int defaultValue = 0) const override;
    void setInt(std::string_view key, int value) override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    void forEachKey(const KeyVisitor& visit) const override;

    void save() override;
    void flush() override;
    void tick(double unscaledTime) override;
    std::string_view trouble() const override { return trouble_; }

private:
    struct Entry {
        StoredValue value;
        bool dirty = false;  ///< written since the last commit
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    void write(std::string_view key, const StoredValue& value);
    bool commit(bool durable);
    void reportWriteFailure(std::string_view why);
    void takeWhatOnlyTheBackupHolds(std::vector<StoredRow>& saved);

    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values_;
    DirectoryLock lock_;  // declared before db_: the file closes before the folder is let go
    ProgressDatabase db_;
    std::filesystem::path file_, backup_;
    size_t dirtyCount_ = 0;
    double lastTimedFlush_ = 0;      ///< s, real time since start at the last timed flush
    bool unsynced_ = false;          ///< background commits the disk may not hold yet
    bool writeFailing_ = false;      ///< one error line per run of failed commits
    bool saveWanted_ = false;        ///< an explicit save failed and is due again
    std::string trouble_;            ///< what keeps progress from the disk, for the player
    bool refusedNonFinite_ = false;  ///< one warning line per run of the game
};
