#pragma once
// The progress file on SQLite: one key/value table, checked when opened and written in
// transactions through statements prepared once, with every key and value bound.
//
// Journal: WAL. A crash or power cut at any moment leaves a WAL database sound; with
// synchronous=NORMAL (background commits) it may only lose the newest commits, and a commit
// made with synchronous=FULL (explicit saves) survives a power cut too.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// One stored value: a 32-bit integer or a 32-bit float.
struct StoredValue {
    bool isFloat = false;
    int32_t intValue = 0;
    float floatValue = 0.0f;
};

struct StoredRow {
    std::string key;
    StoredValue value;
};

/// fsync of a file, and of the folder that names it (a rename lasts only once that is synced).
bool syncFile(const std::filesystem::path& file);
bool syncFolderOf(const std::filesystem::path& file);

class ProgressDatabase {
public:
    enum class Status {
        Sound,    ///< our table, checked from end to end; its rows were appended
        Empty,    ///< a database with nothing in it: a new file, or one whose creation was cut short
        Damaged,  ///< not a database, corrupt, or another program's / another layout's file
        Failed,   ///< could not be opened or read at all (permissions, disk); nothing to judge
    };
    enum class Access { ReadWrite, ReadOnly };

    ProgressDatabase() = default;
    ~ProgressDatabase();
    ProgressDatabase(const ProgressDatabase&) = delete;
    ProgressDatabase& operator=(const ProgressDatabase&) = delete;

    /// Opens `file` (ReadWrite creates it when missing) and checks it. A Sound file opened
    /// ReadWrite is ready for writes unless `readOnly()`; after Empty call `create()`;
    /// otherwise it is closed again. A file cut short of a whole page is Damaged.
    Status open(const std::filesystem::path& file, Access access, std::vector<StoredRow>& rows);
    /// What was wrong, in a few words, after Damaged or Failed, or after a failed write.
    const std::string& problem() const { return problem_; }
    /// A Sound file opened ReadWrite that cannot be written after all; `problem()` says why.
    bool readOnly() const { return readOnly_; }

    /// Makes an Empty file ours: the table and our application id, in one transaction.
    bool create();

    /// A write transaction; `durable` commits it with synchronous=FULL and syncs the folder.
    bool begin(bool durable);
    bool put(std::string_view key, const StoredValue& value);
    bool commit();
    void rollback();

    /// Makes earlier background commits durable (their WAL frames reach the disk).
    bool syncCommitted();
    /// Writes a consistent, synced copy of the database to `file` (replaced atomically).
    bool copyTo(const std::filesystem::path& file);

    /// `keepAsFound` leaves a damaged file and its WAL exactly as they were.
    void close(bool keepAsFound = false);
    bool isOpen() const { return db_ != nullptr; }

    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

private:
    Status check(std::vector<StoredRow>& rows);
    Status fail(Status status);
    Status failFromDb();
    Statement prepare(const char* sql);
    bool startWrites();
    bool setSynchronous(bool full);
    bool run(const Statement& statement);
    bool queryText(const char* sql, std::string& text);

    std::unique_ptr<sqlite3, ConnectionCloser> db_;
    Statement beginStmt_, commitStmt_, rollbackStmt_, putStmt_, checkpointStmt_, copyStmt_;
    std::string problem_;
    bool readOnly_ = false;
    bool durable_ = false;  ///< the open transaction is an explicit save
};
