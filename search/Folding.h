#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace dochost::search {

// Letters readers type differently from how the page writes them, and which removing accents
// does not reach: "ß" as "ss", "æ" as "ae", "ø" as "o", "œ" as "oe", "ĳ" as "ij", "ł" as "l",
// "đ" as "d", typographic apostrophes as "'" and dashes as "-". UTF-8 in and out; `origins`,
// when given, gets for each byte of the result the offset of the character in `text` it came
// from, and one more entry, text.size(), for the end.
std::string FoldLetters(std::string_view text, std::vector<int>* origins = nullptr);

// Registers the full-text tokenizer "dochost" with `db`: SQLite's "unicode61" (which takes the
// same options) over text folded as above, with the words' places given in the page's own text,
// so that excerpts mark the words as written.
void RegisterFoldingTokenizer(sqlite3* db);

// The words of `text` as the "dochost" tokenizer of `db` makes them for the full-text index:
// folded, in lower case, without accents.
std::vector<std::string> IndexWords(sqlite3* db, std::string_view text);

}  // namespace dochost::search
