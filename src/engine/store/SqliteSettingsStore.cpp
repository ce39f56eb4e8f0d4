/*
 * Holds settings in a hash map and carries them to an SQLite file in batches. open() takes the
 * folder lock, reads the rows into the map and swaps a damaged file for its backup. The setters
 * change the map and mark what differs from the file. save(), flush() and tick() all end in
 * commit(), which writes the marked entries in one transaction. Entries written before open() or
 * left by a failed commit stay marked, so a later commit carries them.
 */
#include "engine/store/SqliteSettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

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
std::string oneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

StoreOpenResult failure(std::string message) { return {false, oneLine(std::move(message))}; }

// What recover() tells open(): without movedAside the damaged file still has its name and open()
// gives up; restored means `rows` now holds the backup's rows.
struct Recovery {
    bool movedAside = false;
    bool restored = false;
    std::string line;  ///< the one line that tells the player what happened
};

// Moves a damaged file aside and takes the rows of the backup when it is sound.
Recovery recover(const std::filesystem::path& file, const std::filesystem::path& backup,
                 const std::string& problem, std::vector<StoredRow>& rows) {
    Recovery recovery;
    recovery.line = "progress file " + file.string() + " is unusable (" + problem + ")";
    std::error_code error;
    const std::filesystem::path kept = moveAside(file, error);
    if (kept.empty()) {
        recovery.line += " and cannot be moved aside: " + error.message();
        return recovery;
    }
    recovery.movedAside = true;
    recovery.line += "; kept it as " + kept.string();

    // Whatever was read from the damaged file must not mix with the backup's rows.
    rows.clear();
    ProgressDatabase saved;
    const bool hasBackup = std::filesystem::exists(backup, error);
    const ProgressDatabase::Status status =
        hasBackup ? saved.open(backup, ProgressDatabase::Access::ReadOnly, rows) : ProgressDatabase::Status::Failed;
    // Only Sound counts. An empty backup opens too, but has no rows to restore, so it is reported
    // as unusable.
    recovery.restored = status == ProgressDatabase::Status::Sound;
    if (recovery.restored) {
        recovery.line += "; restored the last save from " + backup.string();
        return recovery;
    }
    rows.clear();
    if (hasBackup) {
        const std::string why = status == ProgressDatabase::Status::Empty ? "it is empty" : saved.problem();
        recovery.line += "; its backup " + backup.string() + " is unusable too (" + why + ")";
    }
    recovery.line += "; starting from defaults";
    return recovery;
}

}  // namespace

SqliteSettingsStore::~SqliteSettingsStore() { flush(); }

StoreOpenResult SqliteSettingsStore::open(const std::filesystem::path& dataDir) {
    if (db_.isOpen()) return failure("the progress store is already open");
    if (dataDir.empty()) return failure("no folder for the progress file: set OFFROAD_DATA_DIR or HOME");
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) return failure("cannot create the data folder " + dataDir.string() + ": " + error.message());
    // The lock comes before the database is touched: recovery renames files, which would pull them
    // from under another running copy. Each failure after this point releases it again.
    const std::filesystem::path lockFile = dataDir / kLockName;
    if (const int lockError = lock_.acquire(lockFile)) {
        if (lockError == EWOULDBLOCK) return failure("another copy of the game is using " + dataDir.string());
        return failure("cannot lock " + lockFile.string() + ": " + std::strerror(lockError));
    }

    const std::filesystem::path file = dataDir / kFileName;
    const std::filesystem::path backup = dataDir / kBackupName;
    std::vector<StoredRow> rows;
    ProgressDatabase::Status status = db_.open(file, ProgressDatabase::Access::ReadWrite, rows);
    std::string problem = db_.problem();
    // Our own file is never empty once a save made the backup: something wiped it.
    if (status == ProgressDatabase::Status::Empty && std::filesystem::exists(backup, error)) {
        // Treated as damage from here on, so the empty file is moved away and the backup read in
        // its place.
        db_.close(true);
        status = ProgressDatabase::Status::Damaged;
        problem = "it is empty";
    }

    bool restored = false;
    if (status == ProgressDatabase::Status::Damaged) {
        const Recovery recovery = recover(file, backup, problem, rows);
        if (!recovery.movedAside) {
            lock_.release();
            return failure(recovery.line);
        }
        logWarning(oneLine(recovery.line));
        restored = recovery.restored;
        // The reopened file gets a list of its own, so `rows` keeps what recover() took from the
        // backup.
        std::vector<StoredRow> none;
        status = db_.open(file, ProgressDatabase::Access::ReadWrite, none);
        problem = db_.problem();
    }
    if (status == ProgressDatabase::Status::Empty && !db_.create()) {
        status = ProgressDatabase::Status::Failed;
        problem = db_.problem();
    }
    // Empty is a success here: create() has just filled in the new file, and `status` is not
    // changed after it. A create() that failed has set Failed.
    if (status != ProgressDatabase::Status::Sound && status != ProgressDatabase::Status::Empty) {
        db_.close();
        lock_.release();
        return failure("cannot open the progress file " + file.string() + ": " + problem);
    }

    file_ = file;
    backup_ = backup;
    // Values written before open() are newer than the file's.
    for (StoredRow& row : rows) {
        // try_emplace leaves an existing key alone. Restored rows go in dirty because the new file
        // holds none of them. With one key set before open() and a backup of three rows that
        // include it, two are inserted and dirtyCount_ goes from 1 to 3.
        const auto [it, inserted] = values_.try_emplace(std::move(row.key), Entry{row.value, restored});
        if (inserted && restored) ++dirtyCount_;
    }
    // A failure here does not fail open(): the entries stay dirty and the next commit tries again.
    if (restored) commit(true);
    return {true, {}};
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
    // The backup is copied only after a durable commit, so a failed one leaves the previous backup
    // as it was. A failed copy is only logged, and notifySave() runs in either case.
    if (commit(true) && !db_.copyTo(backup_)) {
        logWarning("could not refresh the progress backup ", backup_.string(), ": ", db_.problem());
    }
    notifySave();
}

void SqliteSettingsStore::flush() {
    // Without this check, a flush before open() with nothing written would report an error.
    if (dirtyCount_ > 0) commit(false);
}

void SqliteSettingsStore::tick(double unscaledTime) {
    // A clock that went back (a new one) counts as due.
    if (unscaledTime >= lastTimedFlush_ && unscaledTime - lastTimedFlush_ < kFlushInterval) return;
    // Set even when the flush fails or has nothing to do, so a failing disk is tried once per
    // interval and not each frame. After a flush at 10.0, a tick at 14.9 returns and one at 15.0
    // flushes.
    lastTimedFlush_ = unscaledTime;
    flush();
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
    // One transaction for all dirty entries, so the file gets the whole batch or none of it. A
    // failed begin() skips the loop, and the first failed put() ends it.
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
    // Marks are cleared only once the commit has succeeded; clearing them in the loop above would
    // lose the values on a rollback.
    for (auto& [key, entry] : values_) entry.dirty = false;
    dirtyCount_ = 0;
    unsynced_ = !durable;
    writeFailing_ = false;
    return true;
}

void SqliteSettingsStore::reportWriteFailure(std::string_view why) {
    // file_ is empty until open() succeeds, and the message then names no file. A successful
    // commit clears writeFailing_, so the next failure is logged again.
    if (!writeFailing_) logError("progress not written", file_.empty() ? "" : " to " + file_.string(), ": ", why);
    writeFailing_ = true;
}
