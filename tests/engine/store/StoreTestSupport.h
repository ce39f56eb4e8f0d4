#pragma once
// Helpers of the progress store tests: a throwaway data folder, the log lines a test caused,
// and direct SQL on a file for building foreign or damaged ones.

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LogSink.h"

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "offroad-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Catches every log line while it lives; lines go to stderr again afterwards.
class LogCapture {
public:
    LogCapture() {
        logging::setSink([this](LogLevel level, std::string_view line) { lines_.emplace_back(level, std::string(line)); });
    }
    ~LogCapture() {
        logging::setSink([](LogLevel level, std::string_view line) {
            std::fprintf(stderr, "%s: %.*s\n", logging::name(level), static_cast<int>(line.size()), line.data());
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> at(LogLevel level) const {
        std::vector<std::string> found;
        for (const auto& [lineLevel, text] : lines_)
            if (lineLevel == level) found.push_back(text);
        return found;
    }
    size_t size() const { return lines_.size(); }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Runs fixed SQL on `file` through a connection of its own; returns SQLite's error text or "".
inline std::string runSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return error;
}

/// The first column of the first row of a query run read-only on `file`; "" when there is none.
inline std::string querySql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(statement, 0)) result = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}
