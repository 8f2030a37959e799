#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "search/PageSource.h"

namespace dochost::search {

struct TQuery;

// What a result holds at most, whatever the page: its title and the context beside it are a
// line (UTF-16 code units, the ellipsis of a cut one included), its excerpt a few lines, so that
// drawing a result costs the same for any page.
inline constexpr std::size_t kMaxTitleLength = 1001;
inline constexpr std::size_t kMaxExcerptLength = 300;
// Longer words are indexed by their first this many bytes (of their folded, lower-case form),
// and typed words likewise: no word a reader types is near it, and the typing-mistake search
// compares every word of the documentation with the word typed.
inline constexpr std::size_t kMaxWordBytes = 128;

struct TSearchHit {
  // The page's path relative to the documentation folder, '/' between folders.
  std::u16string page;
  std::u16string title;
  // A few words around the best match, and where the matched words stand in it
  // (start and length, in UTF-16 code units).
  std::u16string excerpt;
  std::vector<std::pair<std::size_t, std::size_t>> highlights;
  std::u16string language;
  // Said beside the title when other pages found have the same title: the page's first
  // heading, or its path.
  std::u16string context;
};

// One stretch of the results for a query, and how many there are in all.
struct TSearchResults {
  std::vector<TSearchHit> hits;
  std::size_t total = 0;
  // The words searched besides those typed, when a word typed found nothing or little and words
  // of the documentation's own a typing mistake or two away were searched too ("vacuum" for
  // "vacum"); their pages come after those of the words typed. Empty otherwise.
  std::u16string searchedFor;
};

struct TBuildEvents {
  // Pages done so far and in all; called from the building thread.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // A page left out because it could not be read or is not an HTML page, once per page.
  std::function<void(const std::u16string& page, const std::u16string& reason)> skipped;
  // Set from another thread to stop building early.
  const std::atomic<bool>* cancel = nullptr;
};

// Full-text search over the documentation's pages, held in memory only: an SQLite database
// of its own with FTS5 tables. Words are matched without regard to case or accents (and "ß" as
// "ss", see Folding.h), the last word of a query also as the start of a word; titles weigh more
// than headings, headings more than the rest. Chinese, Japanese and Korean text, which has no
// spaces between words, is matched as a run of characters instead.
class TSearchIndex {
 public:
  TSearchIndex();
  ~TSearchIndex();
  TSearchIndex(const TSearchIndex&) = delete;
  TSearchIndex& operator=(const TSearchIndex&) = delete;

  // Reads and adds every page of `source`; pages marked noindex are left out. Pages are
  // parsed on other threads while this one fills the tables, a batch at a time: meanwhile
  // queries from another thread are answered from the pages added so far.
  void Build(TPageSource& source, const TBuildEvents& events = {});

  // The results for a query from the `offset`th on, at most `count` of them, with the number
  // of pages found in all: the best pages first, those in `language` (a primary language
  // code, "de") before the others. Excerpts are made for the results returned only; the
  // ranking of the last query is kept, so that the reader scrolling on costs no new ranking.
  TSearchResults Find(std::u16string_view query, std::u16string_view language, std::size_t offset,
                      std::size_t count) const;
  // The first `limit` results.
  std::vector<TSearchHit> Search(std::u16string_view query, std::u16string_view language,
                                 std::size_t limit) const;

  // The language of an indexed page: its <html lang> (or xml:lang), else a language named in
  // its file name ("setup.de.html"), else a language folder it lies in ("de/setup.htm"); empty
  // when none is known or the page is not indexed.
  std::u16string LanguageOf(std::u16string_view page) const;

  std::size_t PageCount() const;

  // The database and what is kept beside it (IndexDatabase.h), for the index's own parts.
  struct Database;

 private:
  // A page found, and what orders it: a lower tier first (the reader's language before the
  // others, ...), then a lower score, then the order the pages were added in. `expression`
  // is the full-text query that found it, for its excerpt.
  struct Ranked {
    int tier;
    double score;
    long long row;
    int expression;
    bool operator<(const Ranked& other) const {
      if (tier != other.tier) return tier < other.tier;
      if (score != other.score) return score < other.score;
      return row < other.row;
    }
  };
  struct Ranking {
    bool valid = false;
    std::u16string query;
    std::u16string language;
    // The reader's language as the tables hold it.
    std::string lang;
    std::vector<std::u16string> words;
    bool cjk = false;
    std::vector<std::string> expressions;
    std::vector<Ranked> rows;
    // Pages in other languages than the reader's, counted but not yet ranked, and the query
    // that finds them.
    std::string pending;
    std::size_t pendingCount = 0;
    std::vector<std::string> identifiers;
    // What was typed, folded and in lower case, to find the pages whose title it is.
    std::string typed;
    std::u16string searchedFor;
    // How many pages found have each title, and each title and first heading.
    std::unordered_map<std::string, int> titles;
    std::unordered_map<std::string, int> headings;
  };
  Ranking& Rank(std::u16string_view query, std::u16string_view language) const;
  // Adds a page found, in its tier.
  void AddRow(Ranking& ranking, long long row, double score, int expression) const;
  // Adds the pages a full-text query finds, but those in `leftOut`; `expression` is the number
  // of the query in ranking.expressions that makes their excerpts.
  void RankMatching(Ranking& ranking, const std::string& match, int expression,
                    const std::vector<long long>& leftOut) const;
  // The pages the words typed find: those in the reader's language ranked, the others counted.
  void RankWords(Ranking& ranking, const TQuery& query) const;
  // The pages found by the documentation's words nearest to those typed, after the others.
  void RankCorrected(Ranking& ranking, const TQuery& query) const;
  // The pages holding runs of Chinese, Japanese or Korean characters typed.
  void RankCjk(Ranking& ranking, const TQuery& query) const;
  // What ranks a page lower besides its language: being generated, a title that is not what
  // was typed.
  int Tier(const Ranking& ranking, long long row) const;
  // Ranks the pages counted but not yet ranked, after those ranked.
  void RankPending(Ranking& ranking) const;
  // Ranks the pages from `from` on that do not name the identifiers typed below those that do.
  void MarkNamed(Ranking& ranking, std::size_t from) const;
  // Counts the titles and headings of the pages from `from` on, for TellApart.
  void Count(Ranking& ranking, std::size_t from) const;
  // The terms with each word that the documentation does not hold replaced by the nearest that
  // it does, or nothing when no word was replaced.
  std::vector<std::u16string> Corrected(const std::vector<std::u16string>& terms,
                                        bool lastIsPrefix) const;
  void TellApart(const Ranking& ranking, long long row, TSearchHit& hit) const;
  // The titles and excerpts of the results shown from `offset` on that the `expression`th
  // full-text query found, marked by FTS5.
  void MarkedExcerpts(const Ranking& ranking, std::size_t expression, std::size_t offset,
                      std::vector<TSearchHit>& hits) const;
  // The titles and excerpts of results matched without the full-text index, cut by hand.
  void CutExcerpts(const Ranking& ranking, std::size_t offset, std::vector<TSearchHit>& hits) const;

  std::unique_ptr<Database> db_;
  std::unique_ptr<Ranking> ranking_;
};

// Whether a character belongs to a script written without spaces between words (Chinese,
// Japanese, Korean).
bool IsCjk(char16_t c);

}  // namespace dochost::search
