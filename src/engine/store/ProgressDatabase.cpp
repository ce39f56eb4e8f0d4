#include "engine/store/ProgressDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// The exact text SQLite keeps in sqlite_schema; any other text is another layout. The checks
// repeat the value rules so that a hand-edited row cannot slip in through this game.
constexpr const char* kCreateTable =
    "CREATE TABLE progress ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float')), "
    "value NOT NULL CHECK ((type = 'int' AND typeof(value) = 'integer' AND "
    "value BETWEEN -2147483648 AND 2147483647) OR (type = 'float' AND typeof(value) = 'real'))"
    ") WITHOUT ROWID";

// The view points into memory owned by the statement, so it must be copied before the next step or
// finalize. A NULL column gives an empty view.
std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

// A row is only taken when it is exactly what put() writes.
bool readRow(sqlite3_stmt* statement, StoredRow& row) {
    row.key = columnText(statement, 0);
    const std::string_view type = columnText(statement, 1);
    if (type == "int" && sqlite3_column_type(statement, 2) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
        row.value = {false, static_cast<int32_t>(value), 0.0f};
        return true;
    }
    if (type == "float" && sqlite3_column_type(statement, 2) == SQLITE_FLOAT) {
        // What setFloat refuses (inf, NaN, out of float range) cannot come back from the file.
        const double value = sqlite3_column_double(statement, 2);
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
        row.value = {true, 0, static_cast<float>(value)};
        return true;
    }
    return false;
}

// SQLite reads a file cut short by a few bytes without complaint, since the lost bytes may be
// free space of the last page; a database is always a whole number of pages.
bool wholePages(const std::filesystem::path& file, std::string& problem) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // SQLite will say what is wrong
    unsigned char header[100];
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    if (size == 0) return true;
    if (size < 512) {  // SQLite would take it for an empty database
        problem = "it is only " + std::to_string(size) + " bytes, it was cut short";
        return false;
    }
    constexpr char kMagic[] = "SQLite format 3";
    if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) return true;
    const unsigned field = header[16] << 8 | header[17];
    const off_t pageSize = field == 1 ? 65536 : field;
    if (pageSize >= 512 && size % pageSize == 0) return true;
    problem = "its size is not a whole number of pages (" + std::to_string(size) + " bytes), it was cut short";
    return false;
}

}  // namespace

bool syncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // fsync works on the file, not on one descriptor's writes, so this also flushes what SQLite
    // wrote through its own descriptor.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool syncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void ProgressDatabase::ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void ProgressDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

ProgressDatabase::~ProgressDatabase() { close(); }

ProgressDatabase::Status ProgressDatabase::open(const std::filesystem::path& file, Access access,
                                                std::vector<StoredRow>& rows) {
    close();
    problem_.clear();
    readOnly_ = false;
    if (!wholePages(file, problem_)) return Status::Damaged;
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) return fail(Status::Failed);
    sqlite3_extended_result_codes(db_.get(), 1);

    const Status status = check(rows);
    const bool usable = status == Status::Sound || status == Status::Empty;
    if (status == Status::Sound && access == Access::ReadWrite && !startWrites()) {
        close(true);
        return Status::Failed;
    }
    if (!usable) close(true);
    return status;
}

ProgressDatabase::Status ProgressDatabase::check(std::vector<StoredRow>& rows) {
    // Every page is read here (a truncated file or a zeroed page shows), and the first read
    // also replays a WAL that a killed run left behind.
    std::string verdict;
    // The argument 1 stops the check at the first problem; a sound file yields the single row
    // "ok".
    if (!queryText("PRAGMA integrity_check(1)", verdict)) return failFromDb();
    if (verdict != "ok") {
        constexpr std::string_view kHeading = "*** in database main ***\n";
        problem_ = verdict.starts_with(kHeading) ? verdict.substr(kHeading.size()) : verdict;
        return Status::Damaged;
    }
    std::string objects;
    if (!queryText("SELECT count(*) FROM sqlite_schema", objects)) return failFromDb();
    if (objects == "0") return Status::Empty;

    std::string layout;
    if (!queryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'progress'", layout)) {
        return failFromDb();
    }
    // queryText() succeeds with empty text when no row matches, so this means the table is absent,
    // not that the query failed.
    if (layout.empty()) {
        problem_ = "no progress table, likely another program's database";
        return Status::Damaged;
    }
    // Compared character by character: changing even a space in kCreateTable makes existing files
    // count as Damaged.
    if (layout != kCreateTable) {
        problem_ = "a progress table of another layout";
        return Status::Damaged;
    }

    Statement select = prepare("SELECT key, type, value FROM progress");
    if (!select) return failFromDb();
    // The caller's vector may already hold rows. If it came with 3 and the fifth stored row is
    // bad, it is cut back to those 3.
    const size_t firstRow = rows.size();
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        StoredRow& row = rows.emplace_back();
        if (!readRow(select.get(), row)) {
            problem_ = "the value of key '" + row.key + "' is not a 32-bit int or float";
            rows.resize(firstRow);
            return Status::Damaged;
        }
    }
    if (rc != SQLITE_DONE) {
        rows.resize(firstRow);
        return failFromDb();
    }
    return Status::Sound;
}

ProgressDatabase::Status ProgressDatabase::fail(Status status) {
    // The message is copied before close() frees the handle it belongs to. The handle is null only
    // when SQLite could not allocate one.
    problem_ = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    close(true);
    return status;
}

ProgressDatabase::Status ProgressDatabase::failFromDb() {
    // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives
    // 11, SQLITE_CORRUPT. Without the mask such variants would be reported as Failed.
    const int primary = sqlite3_extended_errcode(db_.get()) & 0xff;
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    problem_ = sqlite3_errmsg(db_.get());
    return damaged ? Status::Damaged : Status::Failed;
}

// Bad SQL or a failed read gives an empty Statement, which callers must test before stepping it.
ProgressDatabase::Statement ProgressDatabase::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr);
    return Statement(statement);
}

bool ProgressDatabase::queryText(const char* sql, std::string& text) {
    Statement statement = prepare(sql);
    if (!statement) return false;
    const int rc = sqlite3_step(statement.get());
    text = rc == SQLITE_ROW ? columnText(statement.get(), 0) : std::string_view();
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool ProgressDatabase::create() {
    // One transaction, so a run killed halfway leaves a database that check() still reports as
    // Empty.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Read before ROLLBACK, which would replace the connection's error message with its own
        // outcome.
        problem_ = sqlite3_errmsg(db_.get());
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Has to follow the COMMIT: the journal mode cannot change to WAL inside a transaction, and
    // the INSERT can only be prepared once the table exists.
    return startWrites();
}

bool ProgressDatabase::startWrites() {
    // SQLite falls back to reading a file it may not write without a word; a write lock is
    // what a save needs (a folder in the way of the shared-memory index fails only there).
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        readOnly_ = true;
        problem_ = "the file is read-only";
    } else {
        std::string mode;
        if (!queryText("PRAGMA journal_mode=WAL", mode)) {
            problem_ = sqlite3_errmsg(db_.get());
            return false;
        }
        if (mode != "wal") {
            readOnly_ = true;
            problem_ = "cannot switch it to a write-ahead journal";
        } else if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            readOnly_ = true;
            problem_ = sqlite3_errmsg(db_.get());
        }
        if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    beginStmt_ = prepare("BEGIN IMMEDIATE");
    commitStmt_ = prepare("COMMIT");
    rollbackStmt_ = prepare("ROLLBACK");
    putStmt_ = prepare("INSERT OR REPLACE INTO progress (key, type, value) VALUES (?1, ?2, ?3)");
    checkpointStmt_ = prepare("PRAGMA wal_checkpoint(PASSIVE)");
    copyStmt_ = prepare("VACUUM INTO ?1");
    const bool prepared =
        beginStmt_ && commitStmt_ && rollbackStmt_ && putStmt_ && checkpointStmt_ && copyStmt_;
    if (!prepared) problem_ = sqlite3_errmsg(db_.get());
    return prepared && (readOnly_ || setSynchronous(false));
}

bool ProgressDatabase::setSynchronous(bool full) {
    // A pragma takes effect when it is prepared, so a prepared one run again changes nothing.
    const char* sql = full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    problem_ = sqlite3_errmsg(db_.get());
    return false;
}

bool ProgressDatabase::run(const Statement& statement) {
    const int rc = sqlite3_step(statement.get());
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) problem_ = sqlite3_errmsg(db_.get());
    sqlite3_reset(statement.get());
    return ok;
}

bool ProgressDatabase::begin(bool durable) {
    if (!db_ || !beginStmt_) {
        problem_ = "the progress file is not open";
        return false;
    }
    if (durable && !setSynchronous(true)) return false;
    durable_ = durable;
    return run(beginStmt_);
}

// A key already stored is replaced, so the last put() wins. SQLite binds a NaN as NULL, which the
// table refuses, so put() then returns false.
bool ProgressDatabase::put(std::string_view key, const StoredValue& value) {
    sqlite3_stmt* statement = putStmt_.get();
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not as "".
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.isFloat) {
        sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(statement, 3, value.floatValue);
    } else {
        sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, value.intValue);
    }
    const bool ok = run(putStmt_);
    // The key was bound without a copy, so the statement must not keep pointing at the caller's
    // memory after this returns.
    sqlite3_clear_bindings(statement);
    return ok;
}

bool ProgressDatabase::commit() {
    if (!run(commitStmt_)) {
        rollback();
        return false;
    }
    // The first commit may have created the WAL: its name in the folder must last too.
    if (durable_ && !syncFolderOf(sqlite3_db_filename(db_.get(), "main"))) {
        problem_ = "could not sync the folder of the progress file";
        setSynchronous(false);
        return false;
    }
    return setSynchronous(false);
}

void ProgressDatabase::rollback() {
    if (!db_) return;
    const std::string why = problem_;  // the failure that led here is the one worth telling
    if (!sqlite3_get_autocommit(db_.get())) run(rollbackStmt_);
    setSynchronous(false);
    problem_ = why;
}

bool ProgressDatabase::syncCommitted() {
    // A checkpoint syncs the WAL before it copies it into the database file.
    return run(checkpointStmt_);
}

bool ProgressDatabase::copyTo(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::remove(temporary, error);  // VACUUM INTO refuses to overwrite
    const std::string name = temporary.string();
    sqlite3_bind_text(copyStmt_.get(), 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    bool ok = run(copyStmt_);
    sqlite3_clear_bindings(copyStmt_.get());
    // VACUUM INTO leaves syncing its output to the caller.
    if (ok && !syncFile(temporary)) {
        ok = false;
        problem_ = "could not sync " + name;
    }
    if (ok) std::filesystem::rename(temporary, file, error);
    if (ok && error) {
        ok = false;
        problem_ = error.message();
    }
    if (ok && !syncFolderOf(file)) {
        ok = false;
        problem_ = "could not sync the folder of " + file.string();
    }
    if (!ok) std::filesystem::remove(temporary, error);
    return ok;
}

void ProgressDatabase::close(bool keepAsFound) {
    if (!db_) return;
    if (keepAsFound) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (Statement* statement : {&beginStmt_, &commitStmt_, &rollbackStmt_, &putStmt_, &checkpointStmt_, &copyStmt_}) {
        statement->reset();
    }
    db_.reset();
}
