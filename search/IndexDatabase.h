#pragma once

// The index's database and what it keeps of each page beside it, shared by the parts of the
// index (building, ranking, excerpts).
#include <sqlite3.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "search/SearchIndex.h"

namespace dochost::search {

struct TSearchIndex::Database {
  sqlite3* db = nullptr;
  // Held while the index is used: a build adds pages from its own thread while queries come.
  std::mutex mutex;
  std::unordered_map<std::u16string, std::u16string> languages;
  // The language of each row, by rowid less one.
  std::vector<std::string> rowLanguages;
  std::vector<std::string> rowPaths;
  std::vector<bool> rowGenerated;
  // Each row's title and first heading, to tell results with the same title apart.
  std::vector<std::string> rowTitles;
  std::vector<std::string> rowHeadings;

  // The index's words with the number of pages holding each, in the index's order; read when
  // first needed after a build.
  std::vector<std::pair<std::string, int>> vocabulary;
  bool vocabularyRead = false;

  const std::vector<std::pair<std::string, int>>& Vocabulary();

  bool IsGenerated(sqlite3_int64 row) const {
    const auto index = static_cast<std::size_t>(row - 1);
    return row >= 1 && index < rowGenerated.size() && rowGenerated[index];
  }

  const std::string& LanguageOfRow(sqlite3_int64 row) const {
    static const std::string none;
    const auto index = static_cast<std::size_t>(row - 1);
    return row >= 1 && index < rowLanguages.size() ? rowLanguages[index] : none;
  }
  // A result for a row, with what is known of it without reading its text.
  TSearchHit HitFor(sqlite3_int64 row) const {
    TSearchHit hit;
    const auto index = static_cast<std::size_t>(row - 1);
    if (row >= 1 && index < rowPaths.size()) {
      hit.page = FromUtf8(rowPaths[index]);
      hit.language = FromUtf8(rowLanguages[index]);
    }
    return hit;
  }

  Database();
  ~Database();
};

}  // namespace dochost::search
