/*
 * Wraps SQLite's connection and statement handles in move-only owners that return result codes
 * instead of throwing. A statement is prepared once, then goes round a cycle of binding, Step,
 * reading columns and Reset.
 */
#include "engine/prefs/Sqlite.h"

#include <cassert>
#include <limits>
#include <system_error>

namespace eng::sqlite {

Connection::~Connection() {
    // The v2 close accepts null and, while statements are still open, puts off the real close
    // until the last is finalized, so members may be destroyed in either order.
    sqlite3_close_v2(db_);
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

int Connection::Exec(const char* sql) const {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
// 0xff is 10, SQLITE_IOERR.
std::string Connection::ErrorMessage() const {
    if (!db_) return "out of memory";
    std::string message = sqlite3_errmsg(db_);
    // The system's reason ("Permission denied") is kept only for failed opens and I/O, and is stale otherwise.
    const int primary = sqlite3_extended_errcode(db_) & 0xff;
    const int sys = sqlite3_system_errno(db_);
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && sys != 0)
        message += " (" + std::error_code(sys, std::generic_category()).message() + ")";
    return message;
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

int Statement::Prepare(sqlite3* db, std::string_view sql) {
    // Frees an earlier statement first, so preparing again on the same object does not leak it.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

void Statement::BindText(int index, std::string_view text) {
    assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()));
    // An empty view may have no data pointer, which SQLite would bind as NULL rather than as "".
    const char* data = text.data() ? text.data() : "";
    sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::BindInt(int index, std::int64_t v) {
    sqlite3_bind_int64(stmt_, index, v);
}

void Statement::BindDouble(int index, double v) {
    sqlite3_bind_double(stmt_, index, v);
}

int Statement::Step() {
    return sqlite3_step(stmt_);
}

void Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bindings, so without this a parameter not bound next time would
    // reuse its old value.
    sqlite3_clear_bindings(stmt_);
}

// Ask for the type before reading the column in another form, because SQLite leaves it undefined
// after a conversion.
int Statement::ColumnType(int index) const {
    return sqlite3_column_type(stmt_, index);
}

// A NULL column and an empty text both give an empty view; ColumnType tells them apart.
std::string_view Statement::ColumnText(int index) const {
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    // Bytes are asked for after the text so that the length is that of the text form.
    int size = sqlite3_column_bytes(stmt_, index);
    return text ? std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string_view();
}

std::int64_t Statement::ColumnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

double Statement::ColumnDouble(int index) const {
    return sqlite3_column_double(stmt_, index);
}

} // namespace eng::sqlite
