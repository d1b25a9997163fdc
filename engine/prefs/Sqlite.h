#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace eng::sqlite {

/// Owns one SQLite connection and closes it when destroyed.
class Connection {
public:
    Connection() = default;
    /// Takes ownership of `db` (may be null).
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection();
    Connection(Connection&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// The connection, or null.
    sqlite3* Get() const { return db_; }
    /// Runs SQL that returns no rows; SQLite's result code.
    int Exec(const char* sql) const;
    /// The connection's last error message, with the system's reason for a failed open or I/O.
    std::string ErrorMessage() const;

private:
    sqlite3* db_ = nullptr;
};

/// A prepared statement that is finalized when destroyed. Parameters are bound, never spliced into the SQL.
class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Compiles `sql` for repeated use on `db`; SQLite's result code.
    int Prepare(sqlite3* db, std::string_view sql);

    /// Binds parameter `index` (1-based). Text is copied by SQLite only when the step needs it, so it must
    /// stay valid until Reset.
    void BindText(int index, std::string_view text);
    /// Binds an integer to parameter `index`.
    void BindInt(int index, std::int64_t v);
    /// Binds a double to parameter `index`; SQLite stores a NaN as NULL.
    void BindDouble(int index, double v);

    /// One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    /// Clears the bindings and rewinds for the next use.
    void Reset();

    /// Storage class (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL) of a column of the
    /// current row.
    int ColumnType(int index) const;
    /// A column of the current row as text; valid until the next Step or Reset.
    std::string_view ColumnText(int index) const;
    /// A column of the current row as an integer.
    std::int64_t ColumnInt(int index) const;
    /// A column of the current row as a double.
    double ColumnDouble(int index) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace eng::sqlite
