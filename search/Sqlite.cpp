/*
 * Runs SQL with failures turned into exceptions, and keeps page text as a zlib stream behind a
 * four-byte length, which Pack writes and Unpack, an SQL function's callback, reads to size its
 * buffer.
 */
#include "search/Sqlite.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace dochost::search {

void Execute(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied before sqlite3_free releases SQLite's own text.
    const std::string message = error ? error : "SQLite error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

std::string Pack(std::string_view text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string packed(4 + size, '\0');
  const auto length = static_cast<std::uint32_t>(text.size());
  std::memcpy(packed.data(), &length, 4);
  // The fastest level: the text is packed while the reader waits, and read back rarely.
  if (compress2(reinterpret_cast<Bytef*>(packed.data() + 4), &size,
                reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                Z_BEST_SPEED) != Z_OK)
    throw std::runtime_error("cannot compress a page's text");
  // compress2 has set size to the bytes written, so the rest of the worst-case room is cut off.
  packed.resize(4 + size);
  return packed;
}

void Unpack(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* packed = static_cast<const Bytef*>(sqlite3_value_blob(arguments[0]));
  const int bytes = sqlite3_value_bytes(arguments[0]);
  // NULL, or a blob too short for the length, gives empty text, not an error.
  if (!packed || bytes < 4) {
    sqlite3_result_text(context, "", 0, SQLITE_STATIC);
    return;
  }
  std::uint32_t length = 0;
  std::memcpy(&length, packed, 4);
  std::string text(length, '\0');
  uLongf size = length;
  // A stream holding more than the stated length fails here; one holding less leaves size below
  // length.
  if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, packed + 4,
                 static_cast<uLong>(bytes - 4)) != Z_OK ||
      size != length) {
    sqlite3_result_error(context, "damaged page text", -1);
    return;
  }
  // SQLITE_TRANSIENT has SQLite copy the text, which is destroyed on return.
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace dochost::search
