// Helpers shared by the settings store tests: a temporary profile folder and raw file access,
// so tests can check the store against the bytes and rows on disk.
#pragma once

#include "support/TempFolder.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace verdant::testing {

/// The whole file as bytes; empty if it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Replaces the file with these bytes.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Size of a file, or -1 when it does not exist.
inline long long FileSize(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

/// Runs SQL on a database file through its own connection; returns the first column of the
/// first row (as text), or "ERROR:<message>" on failure.
inline std::string QueryFile(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("ERROR:") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (result.empty()) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "NULL";
        }
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) result = std::string("ERROR:") + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

}  // namespace verdant::testing
