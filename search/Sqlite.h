#pragma once

// The SQLite calls the index makes, releasing what they hold and throwing on errors, and the
// compression of the page text it stores.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace dochost::search {

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, sqlite3_int64 value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  bool Step() {
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    return false;
  }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string_view Text(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string_view(text,
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string_view();
  }
  sqlite3_int64 Integer(int column) { return sqlite3_column_int64(stmt_, column); }
  sqlite3_stmt* Handle() { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Runs statements that return no rows.
void Execute(sqlite3* db, const char* sql);

// Text compressed with zlib, after its length in four bytes.
std::string Pack(std::string_view text);
// unpack(packed): the SQL function that gives back the text Pack packed.
void Unpack(sqlite3_context* context, int, sqlite3_value** arguments);

}  // namespace dochost::search
