#include "engine/store/SqliteSettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/Assert.h"
#include "platform/Log.h"

namespace {

std::filesystem::path withSuffix(std::filesystem::path file, std::string_view suffix) {
    file += suffix;
    return file;
}

// Renames a damaged file, with its WAL and rollback journal, to <file>.damaged-<local time>.
// Empty path on failure, with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::error_code& error) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = withSuffix(file, std::string(".damaged-") + stamp);
    std::filesystem::path kept = base;
    // Two files damaged within the same second get the same stamp, so the second one is kept with
    // "-2" at its end and replaces nothing.
    for (int n = 2; std::filesystem::exists(kept); ++n) kept = withSuffix(base, "-" + std::to_string(n));

    // The database goes first: if this rename fails, its journals have not been touched and the
    // set is still complete under the old name.
    std::filesystem::rename(file, kept, error);
    if (error) return {};
    std::error_code ignored;
    for (const char* companion : {"-wal", "-journal"}) {
        const std::filesystem::path from = withSuffix(file, companion);
        // A missing companion sets `ignored`, so it takes the other branch, where removing nothing
        // does no harm. One with content follows the database under the matching name, since
        // SQLite looks for <database>-wal and <database>-journal.
        if (std::filesystem::file_size(from, ignored) > 0 && !ignored) {
            std::filesystem::rename(from, withSuffix(kept, companion), ignored);
        } else {
            std::filesystem::remove(from, ignored);  // an empty one holds nothing to keep
        }
    }
    // Only an index of the WAL; SQLite rebuilds it.
    std::filesystem::remove(withSuffix(file, "-shm"), ignored);
    return kept;
}

// Log lines and messages stay one line whatever a path, a key or SQLite put in them.
std::string oneLine(const std::string& text) { return logging::escapeControl(text); }

StoreOpenResult failure(std::string message) { return {false, oneLine(std::move(message))}; }

// Puts a synced copy of `backup` in place of `file` in one rename, so that a kill at any
// point leaves either no file (the next start restores again) or the whole copy.
bool copyIntoPlace(const std::filesystem::path& backup, const std::filesystem::path& file, std::error_code& error) {
    const std::filesystem::path temporary = withSuffix(file, ".restoring");
    std::filesystem::copy_file(backup, temporary, std::filesystem::copy_options::overwrite_existing, error);
    if (!error && !syncFile(temporary)) error = std::error_code(errno, std::generic_category());
    if (!error) {
        // A WAL or index left without its file would be read into the copy.
        for (const char* companion : {"-wal", "-shm"}) std::filesystem::remove(withSuffix(file, companion), error);
    }
    if (!error) std::filesystem::rename(temporary, file, error);
    if (!error && !syncFolderOf(file)) error = std::error_code(errno, std::generic_category());
    std::error_code ignored;
    if (error) std::filesystem::remove(temporary, ignored);
    return !error;
}

// The rows of the backup, when it is sound; else empty with `problem` set.
bool readBackup(const std::filesystem::path& backup, std::vector<StoredRow>& rows, std::string& problem) {
    ProgressDatabase saved;
    const ProgressDatabase::Status status = saved.open(backup, ProgressDatabase::Access::ReadOnly, rows);
    if (status == ProgressDatabase::Status::Sound) return true;
    rows.clear();
    problem = status == ProgressDatabase::Status::Empty ? "it is empty" : saved.problem();
    return false;
}

bool present(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

}  // namespace

SqliteSettingsStore::~SqliteSettingsStore() { flush(); }

StoreOpenResult SqliteSettingsStore::open(const std::filesystem::path& dataDir) {
    if (db_.isOpen()) return failure("the progress store is already open");
    if (dataDir.empty()) return failure("no folder for the progress file: set OFFROAD_DATA_DIR or HOME");
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) return failure("cannot create the data folder " + dataDir.string() + ": " + error.message());
    const std::filesystem::path lockFile = dataDir / kLockName;
    if (const int lockError = lock_.acquire(lockFile)) {
        if (lockError == EWOULDBLOCK) return failure("another copy of the game is using " + dataDir.string());
        return failure("cannot lock " + lockFile.string() + ": " + std::strerror(lockError));
    }

    const std::filesystem::path file = dataDir / kFileName;
    const std::filesystem::path backup = dataDir / kBackupName;
    std::vector<StoredRow> rows, saved;
    std::string backupProblem;
    const bool backupSound = present(backup) && readBackup(backup, saved, backupProblem);

    // A start cut short between moving a damaged file aside and restoring its backup.
    if (!present(file) && backupSound && !copyIntoPlace(backup, file, error)) {
        lock_.release();
        return failure("cannot restore " + backup.string() + " as " + file.string() + ": " + error.message());
    }
    ProgressDatabase::Status status = db_.open(file, ProgressDatabase::Access::ReadWrite, rows);
    std::string problem = db_.problem();
    // Our own file is never empty once a save made the backup: something wiped it.
    if (status == ProgressDatabase::Status::Empty && present(backup)) {
        db_.close(true);
        status = ProgressDatabase::Status::Damaged;
        problem = "it is empty";
    }

    if (status == ProgressDatabase::Status::Damaged) {
        std::string line = "progress file " + file.string() + " is unusable (" + problem + ")";
        const std::filesystem::path kept = moveAside(file, error);
        if (kept.empty()) {
            lock_.release();
            return failure(line + " and cannot be moved aside: " + error.message());
        }
        line += "; kept it as " + kept.string();
        if (backupSound && copyIntoPlace(backup, file, error)) {
            line += "; restored the last save from " + backup.string();
        } else if (backupSound) {
            line += "; cannot restore " + backup.string() + " (" + error.message() + "); starting from defaults";
        } else if (present(backup)) {
            line += "; its backup " + backup.string() + " is unusable too (" + backupProblem + "); starting from defaults";
        } else {
            line += "; starting from defaults";
        }
        logWarning(oneLine(line));
        rows.clear();
        status = db_.open(file, ProgressDatabase::Access::ReadWrite, rows);
        problem = db_.problem();
    }
    if (status == ProgressDatabase::Status::Empty && !db_.create()) {
        status = ProgressDatabase::Status::Failed;
        problem = db_.problem();
    }
    if (status != ProgressDatabase::Status::Sound && status != ProgressDatabase::Status::Empty) {
        db_.close();
        lock_.release();
        return failure("cannot open the progress file " + file.string() + ": " + problem);
    }

    file_ = file;
    backup_ = backup;
    // Values written before open() are newer than the file's.
    for (StoredRow& row : rows) values_.try_emplace(std::move(row.key), Entry{row.value, false});
    takeWhatOnlyTheBackupHolds(saved);
    if (db_.readOnly()) {
        trouble_ = oneLine("progress cannot be saved: " + file.string() + " cannot be written (" + db_.problem() + ")");
        logError(trouble_);
    }
    return {true, {}};
}

void SqliteSettingsStore::takeWhatOnlyTheBackupHolds(std::vector<StoredRow>& saved) {
    // No key is ever deleted, so the file holds every key of the last save; a key only in the
    // backup was lost (a cut-short recovery of an earlier build), and the next save would drop it.
    std::string keys;
    size_t taken = 0;
    for (StoredRow& row : saved) {
        if (values_.find(row.key) != values_.end()) continue;
        if (taken++ < 3) keys += (keys.empty() ? "'" : ", '") + row.key + "'";
        values_.emplace(std::move(row.key), Entry{row.value, true});
        ++dirtyCount_;
    }
    if (taken == 0) return;
    logWarning(oneLine("progress file " + file_.string() + " lacks " + std::to_string(taken) +
                       " values its backup holds (" + keys + (taken > 3 ? ", …" : "") + "); took them from " +
                       backup_.string()));
    commit(true);
}

// The type must match, with no conversion: a key stored as the float 2.5 gives defaultValue here,
// though hasKey() finds it.
int SqliteSettingsStore::getInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it != values_.end() && !it->second.value.isFloat ? it->second.value.intValue : defaultValue;
}

float SqliteSettingsStore::getFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.value.isFloat ? it->second.value.floatValue : defaultValue;
}

bool SqliteSettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SqliteSettingsStore::forEachKey(const KeyVisitor& visit) const {
    // Sorts pointers, as the map has no order of its own and copying each key would allocate. The
    // map's elements keep their addresses even when it rehashes.
    std::vector<const std::pair<const std::string, Entry>*> sorted;
    sorted.reserve(values_.size());
    for (const auto& item : values_) sorted.push_back(&item);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* item : sorted) {
        const StoredValue& value = item->second.value;
        // Through double on each side: a common float type would round large ints.
        const double number = value.isFloat ? static_cast<double>(value.floatValue) : static_cast<double>(value.intValue);
        visit(item->first, number, value.isFloat);
    }
}

void SqliteSettingsStore::setInt(std::string_view key, int value) {
    write(key, StoredValue{false, value, 0.0f});
    // Runs even when write() found the value unchanged.
    notifyWrite(key, value, false);
}

void SqliteSettingsStore::setFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which the table refuses, and every later commit would fail.
    if (!std::isfinite(value)) {
        if (!refusedNonFinite_) logWarning("progress store: refused a value that is not a finite number for key '", key, "'");
        refusedNonFinite_ = true;
        return;
    }
    write(key, StoredValue{true, 0, value});
    notifyWrite(key, value, true);
}

// Keeps dirtyCount_ equal to the number of entries marked dirty, which flush() and commit() rely
// on to skip work.
void SqliteSettingsStore::write(std::string_view key, const StoredValue& value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), Entry{value, true});
        ++dirtyCount_;
        return;
    }
    Entry& entry = it->second;
    // The type is part of the comparison, so replacing the int 1 with the float 1.0 counts as a
    // change.
    if (entry.value.isFloat == value.isFloat && entry.value.intValue == value.intValue &&
        entry.value.floatValue == value.floatValue) {
        return;
    }
    entry.value = value;
    // Counts entries, not writes: setting a clean key to 3, 4 and then 5 adds one.
    if (!entry.dirty) ++dirtyCount_;
    entry.dirty = true;
}

void SqliteSettingsStore::save() {
    // Until it succeeds, a failed save is tried again on the timer, still as a save.
    saveWanted_ = true;
    if (!commit(true)) return;
    saveWanted_ = false;
    if (!db_.copyTo(backup_)) logWarning("could not refresh the progress backup ", backup_.string(), ": ", db_.problem());
    notifySave();
}

void SqliteSettingsStore::flush() {
    // Without this check, a flush before open() with nothing written would report an error.
    if (dirtyCount_ > 0) commit(false);
}

void SqliteSettingsStore::tick(double unscaledTime) {
    // A clock that went back (a new one) counts as due.
    if (unscaledTime >= lastTimedFlush_ && unscaledTime - lastTimedFlush_ < kFlushInterval) return;
    lastTimedFlush_ = unscaledTime;
    saveWanted_ ? save() : flush();
}

bool SqliteSettingsStore::commit(bool durable) {
    if (!db_.isOpen()) {
        reportWriteFailure("no progress file is open");
        return false;
    }
    if (dirtyCount_ == 0) {
        // Nothing new to commit, but earlier background commits must reach the disk too.
        if (!durable || !unsynced_) return true;
        if (!db_.syncCommitted()) {
            reportWriteFailure(db_.problem());
            return false;
        }
        unsynced_ = false;
        return true;
    }
    bool ok = db_.begin(durable);
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
        if (it->second.dirty) ok = db_.put(it->first, it->second.value);
    }
    if (ok) {
        ok = db_.commit();
    } else {
        db_.rollback();
    }
    if (!ok) {
        reportWriteFailure(db_.problem());  // the values stay dirty for the next try
        return false;
    }
    size_t dirty = 0;
    for (auto& [key, entry] : values_) {
        dirty += entry.dirty;
        entry.dirty = false;
    }
    OFFROAD_ASSERT(dirty == dirtyCount_);  // else a change was counted twice or never
    dirtyCount_ = 0;
    unsynced_ = !durable;
    if (writeFailing_) {
        writeFailing_ = false;
        if (!db_.readOnly()) trouble_.clear();
        logInfo("progress written to ", file_.string(), " again");
    }
    return true;
}

void SqliteSettingsStore::reportWriteFailure(std::string_view why) {
    if (writeFailing_) return;
    writeFailing_ = true;
    // The values stay in memory and the next flush or save tries again.
    const std::string line = oneLine("progress not written" + (file_.empty() ? "" : " to " + file_.string()) +
                                     ": " + std::string(why) + "; will retry");
    logError(line);
    if (trouble_.empty()) trouble_ = line;
}
