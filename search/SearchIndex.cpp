#include "search/SearchIndex.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "base/Text.h"
#include "search/Excerpt.h"
#include "search/Folding.h"
#include "search/IndexDatabase.h"
#include "search/Query.h"
#include "search/Sqlite.h"

namespace dochost::search {

namespace {

// What ranks a page lower, each below the next: a page found only through a word a typing
// mistake away from one typed, one in another language than the reader's, one whose title and
// headings do not name the identifier typed, a generated index, one whose title is not what
// was typed.
constexpr int kTierCorrected = 16;
constexpr int kTierOtherLanguage = 8;
constexpr int kTierNotNamed = 4;
// An index or table of contents below the pages it lists.
constexpr int kTierGenerated = 2;
// A page whose title is what was typed ("EXPLAIN", "psql") before the pages that mention it.
constexpr int kTierNotTitled = 1;
// Fewer pages found than this, and words a typing mistake away are searched too.
constexpr std::size_t kFewResults = 3;
// Words shorter than this are not corrected: too many words are one edit away from them.
constexpr std::size_t kMinCorrected = 4;
// Words this long or longer may be two edits away, shorter ones one.
constexpr std::size_t kTwoEdits = 7;

}  // namespace

bool IsCjk(char16_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
         (c >= 0x3040 && c <= 0x30FF) ||  // kana
         (c >= 0x3100 && c <= 0x31BF) ||  // bopomofo, Hangul compatibility jamo, kanbun
         (c >= 0x31F0 && c <= 0x31FF) ||  // kana extension
         (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs, extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF66 && c <= 0xFF9F) ||  // half-width kana
         (c >= 0xD840 && c <= 0xD87F);    // high surrogates of the ideograph extensions
}

TSearchIndex::TSearchIndex()
    : db_(std::make_unique<Database>()), ranking_(std::make_unique<Ranking>()) {}
TSearchIndex::~TSearchIndex() = default;

std::vector<TSearchHit> TSearchIndex::Search(std::u16string_view text, std::u16string_view language,
                                             std::size_t limit) const {
  return Find(text, language, 0, limit).hits;
}

TSearchIndex::Ranking& TSearchIndex::Rank(std::u16string_view text,
                                          std::u16string_view language) const {
  Ranking& ranking = *ranking_;
  if (ranking.valid && ranking.query == text && ranking.language == language) return ranking;
  ranking = Ranking{};
  ranking.query = std::u16string(text);
  ranking.language = std::u16string(language);
  ranking.lang = ToUtf8(language);
  ranking.valid = true;
  const TQuery query = ParseQuery(text);
  ranking.words = query.words;
  ranking.cjk = query.cjk;
  if (query.words.empty() || query.terms.empty()) return ranking;
  std::string typed;
  for (const auto& term : query.terms) {
    if (!typed.empty()) typed += ' ';
    typed += ToUtf8(term);
  }
  ranking.typed = IdentifierText(typed);
  if (!query.cjk) {
    RankWords(ranking, query);
    // A word that finds nothing or little may be mistyped: the documentation's own words a
    // typing mistake or two away are searched too, their pages after those of the words typed.
    if (ranking.rows.size() + ranking.pendingCount < kFewResults) RankCorrected(ranking, query);
    ranking.identifiers = query.identifiers;
    MarkNamed(ranking, 0);
  } else {
    RankCjk(ranking, query);
  }
  std::sort(ranking.rows.begin(), ranking.rows.end());
  Count(ranking, 0);
  return ranking;
}

void TSearchIndex::AddRow(Ranking& ranking, long long row, double score, int expression) const {
  const bool otherLanguage = !ranking.lang.empty() && db_->LanguageOfRow(row) != ranking.lang;
  ranking.rows.push_back(
      {(otherLanguage ? kTierOtherLanguage : 0) + Tier(ranking, row), score, row, expression});
}

void TSearchIndex::RankMatching(Ranking& ranking, const std::string& match, int expression,
                                const std::vector<long long>& leftOut) const {
  Statement found(db_->db, "SELECT rowid, rank FROM pages WHERE pages MATCH ?1");
  found.Bind(1, match);
  while (found.Step()) {
    const sqlite3_int64 row = found.Integer(0);
    if (std::find(leftOut.begin(), leftOut.end(), row) != leftOut.end()) continue;
    AddRow(ranking, row, sqlite3_column_double(found.Handle(), 1), expression);
  }
}

void TSearchIndex::RankWords(Ranking& ranking, const TQuery& query) const {
  // Every page found is ranked, so that the count is true and any stretch of the results can
  // be shown; excerpts are made later, for the pages shown only.
  std::string expression = "{title headings body} : (";
  expression += MatchExpression(query.terms, query.lastIsPrefix);
  expression += ')';
  ranking.expressions.push_back(expression);
  if (ranking.lang.empty()) {
    RankMatching(ranking, expression, 0, {});
    return;
  }
  // The reader's language's pages are ranked now; the others are only counted, and ranked
  // when the reader scrolls to them: ranking is most of a query's time.
  std::string language = "lang : ";
  language += Quoted(ranking.lang);
  RankMatching(ranking, expression + " AND " + language, 0, {});
  const std::string others = expression + " NOT " + language;
  Statement count(db_->db, "SELECT count(*) FROM pages WHERE pages MATCH ?1");
  count.Bind(1, others);
  const auto otherCount = count.Step() ? static_cast<std::size_t>(count.Integer(0)) : 0;
  if (ranking.rows.size() + otherCount < kFewResults) {
    RankMatching(ranking, others, 0, {});
  } else {
    ranking.pending = others;
    ranking.pendingCount = otherCount;
  }
}

void TSearchIndex::RankCorrected(Ranking& ranking, const TQuery& query) const {
  const std::vector<std::u16string> corrected = Corrected(query.terms, query.lastIsPrefix);
  if (corrected.empty()) return;
  std::string fuzzy = "{title headings body} : (";
  fuzzy += MatchExpression(corrected, query.lastIsPrefix);
  fuzzy += ')';
  std::vector<long long> exact;
  for (const Ranked& ranked : ranking.rows) exact.push_back(ranked.row);
  const std::size_t before = ranking.rows.size();
  // Among them, the page titled with the words searched first.
  const std::string typedWords = ranking.typed;
  std::string searched;
  for (const auto& term : corrected) {
    if (!searched.empty()) searched += ' ';
    searched += ToUtf8(term);
  }
  ranking.typed = IdentifierText(searched);
  RankMatching(ranking, fuzzy, 1, exact);
  ranking.typed = typedWords;
  if (ranking.rows.size() == before) return;
  for (std::size_t i = before; i < ranking.rows.size(); ++i) ranking.rows[i].tier += kTierCorrected;
  ranking.expressions.push_back(fuzzy);
  for (const auto& term : corrected) {
    if (!ranking.searchedFor.empty()) ranking.searchedFor += u' ';
    ranking.searchedFor += term;
  }
}

void TSearchIndex::RankCjk(Ranking& ranking, const TQuery& query) const {
  // Runs of Chinese, Japanese or Korean characters are looked up as they stand, in the table
  // of three-character sequences; shorter words than three characters are too short for it
  // and are looked for in the text.
  std::vector<std::u16string> longWords;
  std::vector<std::string> patterns;
  for (const auto& word : query.words) {
    if (CharacterCount(word) >= 3) {
      longWords.push_back(word);
    } else {
      patterns.push_back(LikePattern(word));
    }
  }
  std::string conditions;
  const auto condition = [&](const std::string& part) {
    if (!conditions.empty()) conditions += " AND ";
    conditions += part;
  };
  int parameter = 1;
  if (!longWords.empty()) condition("cjk MATCH " + Parameter(parameter++));
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const std::string p = Parameter(parameter++);
    condition("(title LIKE " + p + " ESCAPE '\\' OR headings LIKE " + p +
              " ESCAPE '\\' OR body LIKE " + p + " ESCAPE '\\')");
  }
  // Ranked where the trigram index was asked; text found by LIKE has no rank.
  const std::string sql = std::string("SELECT rowid, ") + (longWords.empty() ? "0.0" : "rank") +
                          " FROM cjk WHERE " + conditions;
  Statement found(db_->db, sql);
  parameter = 1;
  if (!longWords.empty()) found.Bind(parameter++, MatchExpression(longWords, false));
  for (const auto& pattern : patterns) found.Bind(parameter++, pattern);
  while (found.Step())
    AddRow(ranking, found.Integer(0), sqlite3_column_double(found.Handle(), 1), -1);
}

std::vector<std::u16string> TSearchIndex::Corrected(const std::vector<std::u16string>& terms,
                                                    bool lastIsPrefix) const {
  const auto& vocabulary = db_->Vocabulary();
  std::vector<std::u16string> corrected = terms;
  bool changed = false;
  for (std::size_t t = 0; t < terms.size(); ++t) {
    const std::vector<std::string> words = IndexWords(db_->db, ToUtf8(terms[t]));
    // Identifiers are typed as they are written.
    if (words.size() != 1) continue;
    const std::string& word = words.front();
    if (CharacterCount(terms[t]) < kMinCorrected) continue;
    const bool prefix = lastIsPrefix && t + 1 == terms.size();
    const auto at = std::lower_bound(vocabulary.begin(), vocabulary.end(), word,
                                     [](const std::pair<std::string, int>& entry,
                                        const std::string& w) { return entry.first < w; });
    if (at != vocabulary.end() && prefix && at->first.starts_with(word)) continue;
    // A word the documentation holds on a few pages may be a typing mistake in them: a word
    // near it on more pages is searched too.
    const int known = at != vocabulary.end() && at->first == word ? at->second : 0;
    if (known >= static_cast<int>(kFewResults)) continue;
    const std::size_t limit = CharacterCount(terms[t]) >= kTwoEdits ? 2 : 1;
    const std::pair<std::string, int>* best = nullptr;
    std::size_t bestDistance = limit + 1;
    for (const auto& entry : vocabulary) {
      const std::string& candidate = entry.first;
      if (candidate.size() + limit < word.size() || candidate.size() > word.size() + limit)
        continue;
      if (entry.second <= known || candidate == word) continue;
      if (candidate.find_first_not_of("0123456789") == std::string::npos) continue;
      const std::size_t distance = EditDistance(word, candidate, limit);
      if (distance < bestDistance ||
          (distance == bestDistance && best && entry.second > best->second)) {
        best = &entry;
        bestDistance = distance;
      }
    }
    if (!best) continue;
    corrected[t] = FromUtf8(best->first);
    changed = true;
  }
  if (!changed) corrected.clear();
  return corrected;
}

int TSearchIndex::Tier(const Ranking& ranking, long long row) const {
  int tier = db_->IsGenerated(row) ? kTierGenerated : 0;
  const auto index = static_cast<std::size_t>(row - 1);
  if (index >= db_->rowTitles.size()) return tier + kTierNotTitled;
  // The whole title, or the name before its summary: "argparse — Parser for command-line
  // options" names argparse, as reference pages and manual pages title themselves.
  const std::string_view title = db_->rowTitles[index];
  return tier + (TitleIs(title, ranking.typed) || TitleIs(TitleName(title), ranking.typed)
                     ? 0
                     : kTierNotTitled);
}

void TSearchIndex::MarkNamed(Ranking& ranking, std::size_t from) const {
  // A page whose title, a heading or an anchor's name holds every identifier typed, whole, is
  // the page about it.
  if (ranking.identifiers.empty()) return;
  Statement named(db_->db, "SELECT title, headings, names FROM store WHERE id = ?1");
  for (std::size_t i = from; i < ranking.rows.size(); ++i) {
    Ranked& ranked = ranking.rows[i];
    if (ranked.tier >= kTierCorrected) continue;
    named.Bind(1, ranked.row);
    if (named.Step()) {
      std::string text = IdentifierText(named.Text(0));
      text += '\n';
      text += IdentifierText(named.Text(1));
      text += '\n';
      text += IdentifierText(named.Text(2));
      for (const std::string& identifier : ranking.identifiers) {
        if (!HoldsWhole(text, identifier)) {
          ranked.tier += kTierNotNamed;
          break;
        }
      }
    }
    named.Reset();
  }
}

void TSearchIndex::RankPending(Ranking& ranking) const {
  if (ranking.pending.empty()) return;
  const std::size_t from = ranking.rows.size();
  Statement found(db_->db, "SELECT rowid, rank FROM pages WHERE pages MATCH ?1");
  found.Bind(1, ranking.pending);
  while (found.Step()) {
    const sqlite3_int64 row = found.Integer(0);
    ranking.rows.push_back({kTierOtherLanguage + Tier(ranking, row),
                            sqlite3_column_double(found.Handle(), 1), row, 0});
  }
  ranking.pending.clear();
  ranking.pendingCount = 0;
  MarkNamed(ranking, from);
  std::sort(ranking.rows.begin() + static_cast<std::ptrdiff_t>(from), ranking.rows.end());
  Count(ranking, from);
}

void TSearchIndex::Count(Ranking& ranking, std::size_t from) const {
  for (std::size_t i = from; i < ranking.rows.size(); ++i) {
    const auto index = static_cast<std::size_t>(ranking.rows[i].row - 1);
    if (index >= db_->rowTitles.size()) continue;
    ++ranking.titles[db_->rowTitles[index]];
    ++ranking.headings[db_->rowTitles[index] + '\n' + db_->rowHeadings[index]];
  }
}

void TSearchIndex::TellApart(const Ranking& ranking, sqlite3_int64 row, TSearchHit& hit) const {
  const auto index = static_cast<std::size_t>(row - 1);
  if (index >= db_->rowTitles.size()) return;
  const std::string& title = db_->rowTitles[index];
  const auto same = ranking.titles.find(title);
  if (same == ranking.titles.end() || same->second < 2) return;
  // Its first heading when that is its own among the pages of that title, else its path.
  const std::string& heading = db_->rowHeadings[index];
  const auto sameHeading = ranking.headings.find(title + '\n' + heading);
  hit.context = CutToLength(!heading.empty() && heading != title &&
                                    sameHeading != ranking.headings.end() &&
                                    sameHeading->second == 1
                                ? FromUtf8(heading)
                                : hit.page,
                            kMaxTitleLength);
}

TSearchResults TSearchIndex::Find(std::u16string_view text, std::u16string_view language,
                                  std::size_t offset, std::size_t count) const {
  TSearchResults results;
  std::lock_guard lock(db_->mutex);
  Ranking& ranking = Rank(text, language);
  results.total = ranking.rows.size() + ranking.pendingCount;
  if (offset + count > ranking.rows.size()) RankPending(ranking);
  results.searchedFor = ranking.searchedFor;
  if (offset >= ranking.rows.size()) return results;
  const std::size_t end = std::min(ranking.rows.size(), offset + count);
  results.hits.resize(end - offset);
  if (!ranking.cjk) {
    for (std::size_t expression = 0; expression < ranking.expressions.size(); ++expression)
      MarkedExcerpts(ranking, expression, offset, results.hits);
  } else {
    CutExcerpts(ranking, offset, results.hits);
  }
  for (std::size_t i = offset; i < end; ++i) {
    TSearchHit& hit = results.hits[i - offset];
    TSearchHit known = db_->HitFor(ranking.rows[i].row);
    hit.page = std::move(known.page);
    hit.language = std::move(known.language);
    TellApart(ranking, ranking.rows[i].row, hit);
  }
  return results;
}

void TSearchIndex::MarkedExcerpts(const Ranking& ranking, std::size_t expression,
                                  std::size_t offset, std::vector<TSearchHit>& hits) const {
  // One statement per query that found the rows shown, asking for those rows only: the query
  // (a prefix may stand for hundreds of words) is read once, not once per row ("+" keeps
  // SQLite from looking up each row with the query again).
  const std::size_t end = offset + hits.size();
  std::string rows;
  for (std::size_t i = offset; i < end; ++i) {
    if (static_cast<std::size_t>(ranking.rows[i].expression) != expression) continue;
    if (!rows.empty()) rows += ',';
    rows += std::to_string(ranking.rows[i].row);
  }
  if (rows.empty()) return;
  const std::string excerpt = SnippetArguments();
  Statement shown(db_->db, "SELECT rowid, title, snippet(pages, 2, " + excerpt +
                               "), snippet(pages, 1, " + excerpt +
                               ") FROM pages WHERE pages MATCH ?1 AND +rowid IN (" + rows + ")");
  shown.Bind(1, ranking.expressions[expression]);
  while (shown.Step()) {
    const sqlite3_int64 row = shown.Integer(0);
    std::size_t slot = offset;
    while (slot < end && ranking.rows[slot].row != row) ++slot;
    if (slot == end) continue;
    TSearchHit& hit = hits[slot - offset];
    hit.title = CutToLength(FromUtf8(shown.Text(1)), kMaxTitleLength);
    ReadMarkedExcerpt(shown.Text(2), hit);
    // A page found by its headings alone shows them.
    if (hit.highlights.empty()) {
      TSearchHit heading;
      ReadMarkedExcerpt(shown.Text(3), heading);
      if (!heading.highlights.empty()) {
        hit.excerpt = std::move(heading.excerpt);
        hit.highlights = std::move(heading.highlights);
      }
    }
  }
}

void TSearchIndex::CutExcerpts(const Ranking& ranking, std::size_t offset,
                               std::vector<TSearchHit>& hits) const {
  Statement pageText(db_->db, "SELECT title, body FROM content WHERE id = ?1");
  for (std::size_t i = 0; i < hits.size(); ++i) {
    pageText.Bind(1, ranking.rows[offset + i].row);
    if (pageText.Step()) {
      hits[i].title = CutToLength(FromUtf8(pageText.Text(0)), kMaxTitleLength);
      CutExcerpt(FromUtf8(pageText.Text(1)), ranking.words, hits[i]);
    }
    pageText.Reset();
  }
}

std::u16string TSearchIndex::LanguageOf(std::u16string_view page) const {
  std::lock_guard lock(db_->mutex);
  const auto found = db_->languages.find(std::u16string(page));
  return found == db_->languages.end() ? std::u16string() : found->second;
}

std::size_t TSearchIndex::PageCount() const {
  std::lock_guard lock(db_->mutex);
  return db_->languages.size();
}

}  // namespace dochost::search
