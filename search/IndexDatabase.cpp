#include "search/IndexDatabase.h"

#include <stdexcept>

#include "search/Folding.h"
#include "search/Sqlite.h"

namespace dochost::search {

namespace {

// The page text, kept for excerpts, is stored compressed: it is most of the index's memory,
// and only the few pages shown are ever read back. The full-text tables index it through a view
// that unpacks it. The page's language is a column of its own, so that a query can ask for one
// language's pages and let FTS5 rank them and make excerpts for the pages shown only. Column
// weights: a word in the title counts as ten in the text, in a heading as five; the language
// counts for nothing. Large pages and fewer merges while the index is built: it is built once,
// in one go, and the machine's processors are busy with the parser meanwhile.
constexpr const char* kSchema = R"sql(
PRAGMA page_size = 65536;
CREATE TABLE store(id INTEGER PRIMARY KEY, title TEXT, headings TEXT, packed BLOB, lang TEXT,
  names TEXT);
CREATE VIEW content(id, title, headings, body, lang) AS
  SELECT id, title, headings, unpack(packed), lang FROM store;
CREATE VIRTUAL TABLE pages USING fts5(title, headings, body, lang, content = 'content',
  content_rowid = 'id', tokenize = 'dochost remove_diacritics 2');
INSERT INTO pages(pages, rank) VALUES('rank', 'bm25(10.0, 5.0, 1.0, 0.0)');
INSERT INTO pages(pages, rank) VALUES('automerge', 16);
CREATE VIRTUAL TABLE cjk USING fts5(title, headings, body, content = 'content',
  content_rowid = 'id', tokenize = 'trigram');
INSERT INTO cjk(cjk, rank) VALUES('rank', 'bm25(10.0, 5.0, 1.0)');
CREATE VIRTUAL TABLE vocabulary USING fts5vocab(pages, 'row');
)sql";

}  // namespace

TSearchIndex::Database::Database() {
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open an in-memory database");
  }
  RegisterFoldingTokenizer(db);
  sqlite3_create_function_v2(db, "unpack", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Unpack,
                             nullptr, nullptr, nullptr);
  Execute(db, kSchema);
}

TSearchIndex::Database::~Database() {
  sqlite3_close(db);
}

const std::vector<std::pair<std::string, int>>& TSearchIndex::Database::Vocabulary() {
  if (!vocabularyRead) {
    vocabulary.clear();
    Statement words(db, "SELECT term, doc FROM vocabulary");
    while (words.Step())
      vocabulary.emplace_back(std::string(words.Text(0)), static_cast<int>(words.Integer(1)));
    vocabularyRead = true;
  }
  return vocabulary;
}

}  // namespace dochost::search
