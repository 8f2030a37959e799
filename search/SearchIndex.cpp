#include "search/SearchIndex.h"

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "app/Text.h"
#include "search/Folding.h"
#include "search/Memory.h"
#include "search/PageText.h"

namespace dochost::search {

namespace {

// Marks around matched words in excerpts; page text holds no control characters (see
// ExtractPageText), so they cannot come from a page.
constexpr char kMarkStart = '\x01';
constexpr char kMarkEnd = '\x02';
constexpr char16_t kEllipsis = u'\u2026';
// Words in an excerpt.
constexpr int kExcerptWords = 16;
// Characters shown before and after the first match when an excerpt is cut by hand.
constexpr std::size_t kExcerptBefore = 30;
constexpr std::size_t kExcerptLength = 90;
// Characters of the last word before it also matches longer words.
constexpr std::size_t kMinPrefix = 3;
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
// Pages added to the tables at a time, between which queries are answered.
constexpr std::size_t kBatch = 64;
// Pages parsed ahead of the thread that adds them.
constexpr std::size_t kQueueLength = 64;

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

void Execute(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "SQLite error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

// Text compressed with zlib, after its length in four bytes.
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
  packed.resize(4 + size);
  return packed;
}

void Unpack(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* packed = static_cast<const Bytef*>(sqlite3_value_blob(arguments[0]));
  const int bytes = sqlite3_value_bytes(arguments[0]);
  if (!packed || bytes < 4) {
    sqlite3_result_text(context, "", 0, SQLITE_STATIC);
    return;
  }
  std::uint32_t length = 0;
  std::memcpy(&length, packed, 4);
  std::string text(length, '\0');
  uLongf size = length;
  if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, packed + 4,
                 static_cast<uLong>(bytes - 4)) != Z_OK ||
      size != length) {
    sqlite3_result_error(context, "damaged page text", -1);
    return;
  }
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool IsAsciiWordCharacter(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Punctuation and spaces outside ASCII that are never part of a word.
bool IsOtherSeparator(char16_t c) {
  return (c >= 0x00A0 && c <= 0x00BF && c != 0x00AA && c != 0x00B5 && c != 0x00BA) || c == 0x00D7 ||
         c == 0x00F7 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x3003) ||
         (c >= 0x3008 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF0F) ||
         (c >= 0xFF1A && c <= 0xFF20) || c == 0xFEFF;
}

bool IsWordCharacter(char16_t c) {
  return c < 0x80 ? IsAsciiWordCharacter(c) : !IsOtherSeparator(c);
}

// The number of characters, a surrogate pair counting as one.
std::size_t CharacterCount(std::u16string_view text) {
  std::size_t count = 0;
  for (const char16_t c : text)
    if (c < 0xDC00 || c > 0xDFFF) ++count;
  return count;
}

struct TQuery {
  // The words, split at every character that is not part of a word: for Chinese, Japanese and
  // Korean text, looked up without the full-text index.
  std::vector<std::u16string> words;
  // What the reader typed between spaces, without punctuation at its edges: a word, or an
  // identifier such as "pg_dump", "os.path.join" or "--no-sandbox" whose parts the full-text
  // index matches as adjacent words.
  std::vector<std::u16string> terms;
  // The identifiers among the terms, folded and in lower case (UTF-8), for finding them whole in
  // titles and headings.
  std::vector<std::string> identifiers;
  // The last word is still being typed: it also matches longer words.
  bool lastIsPrefix = false;
  bool cjk = false;
};

bool IsQuerySpace(char16_t c) {
  return c <= 0x20 || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

// ASCII letters in lower case, after the letters readers type differently are folded.
std::string IdentifierText(std::string_view utf8) {
  std::string text = FoldLetters(utf8);
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

TQuery ParseQuery(std::u16string_view text) {
  TQuery query;
  std::u16string word;
  for (const char16_t c : text) {
    if (IsWordCharacter(c)) {
      word += c;
      query.cjk = query.cjk || IsCjk(c);
    } else if (!word.empty()) {
      query.words.push_back(std::move(word));
      word.clear();
    }
  }
  // From its third character on: one or two letters would be the start of most words in the
  // documentation, slow to look up and no help to the reader. In an identifier, whose earlier
  // parts narrow it down, from the second.
  const std::size_t lastRun = CharacterCount(word);
  if (!word.empty()) query.words.push_back(std::move(word));

  bool lastIsIdentifier = false;
  std::size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && IsQuerySpace(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !IsQuerySpace(text[end])) ++end;
    std::u16string_view term = text.substr(start, end - start);
    start = end;
    while (!term.empty() && !IsWordCharacter(term.front())) term.remove_prefix(1);
    while (!term.empty() && !IsWordCharacter(term.back())) term.remove_suffix(1);
    if (term.empty()) continue;
    lastIsIdentifier = !std::all_of(term.begin(), term.end(), IsWordCharacter);
    if (lastIsIdentifier) query.identifiers.push_back(IdentifierText(ToUtf8(term)));
    query.terms.emplace_back(term);
  }
  query.lastIsPrefix = lastRun >= (lastIsIdentifier ? 2 : kMinPrefix);
  return query;
}

// A string in FTS5's query syntax.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Every term as a quoted FTS5 string, so that nothing typed is read as query syntax; a term
// of several words is a phrase.
std::string MatchExpression(const std::vector<std::u16string>& terms, bool lastIsPrefix) {
  std::string expression;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i) expression += ' ';
    expression += Quoted(ToUtf8(terms[i]));
    if (i + 1 == terms.size() && lastIsPrefix) expression += '*';
  }
  return expression;
}

// The number of letters inserted, left out, replaced or swapped with the next that make `a`
// into `b`, or `limit` + 1 once it is more than `limit`.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = a.size(), m = b.size();
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  // Reused from call to call: the whole vocabulary may be compared with a word.
  thread_local std::vector<std::size_t> before, previous, current;
  before.assign(m + 1, 0);
  previous.assign(m + 1, 0);
  current.assign(m + 1, 0);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = i;
    std::size_t best = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
      best = std::min(best, current[j]);
    }
    if (best > limit) return limit + 1;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m];
}

// Whether `text` holds `identifier` as a whole, not as part of a longer name: "pg_dump" in
// "The pg_dump program" but not in "pg_dumpall".
bool HoldsWhole(std::string_view text, std::string_view identifier) {
  const auto isNamePart = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  for (std::size_t at = text.find(identifier); at != std::string_view::npos;
       at = text.find(identifier, at + 1)) {
    const std::size_t end = at + identifier.size();
    if ((at == 0 || !isNamePart(text[at - 1])) && (end == text.size() || !isNamePart(text[end])))
      return true;
  }
  return false;
}

// "?3": a numbered SQL parameter. Appended, not concatenated to a literal: GCC 12 reports a
// false overlap there at -O3.
std::string Parameter(int number) {
  std::string parameter = "?";
  parameter += std::to_string(number);
  return parameter;
}

std::string LikePattern(const std::u16string& word) {
  std::string pattern = "%";
  for (const char c : ToUtf8(word)) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// An excerpt marked by snippet() as UTF-16, with the marks turned into ranges.
void ReadMarkedExcerpt(std::string_view marked, TSearchHit& hit) {
  const std::u16string text = FromUtf8(marked);
  hit.excerpt.clear();
  hit.highlights.clear();
  std::size_t start = 0;
  for (const char16_t c : text) {
    if (c == kMarkStart) {
      start = hit.excerpt.size();
    } else if (c == kMarkEnd) {
      if (hit.excerpt.size() > start)
        hit.highlights.emplace_back(start, hit.excerpt.size() - start);
    } else {
      hit.excerpt += c;
    }
  }
}

char16_t FoldAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::size_t FindFolded(std::u16string_view text, std::u16string_view word, std::size_t from) {
  if (word.empty() || text.size() < word.size()) return std::u16string_view::npos;
  for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < word.size() && FoldAscii(text[i + k]) == FoldAscii(word[k])) ++k;
    if (k == word.size()) return i;
  }
  return std::u16string_view::npos;
}

// An excerpt cut around the first of the words in the text, for matches made without the
// full-text index (runs of Chinese, Japanese or Korean characters).
void CutExcerpt(std::u16string_view text, const std::vector<std::u16string>& words,
                TSearchHit& hit) {
  std::size_t first = std::u16string_view::npos;
  for (const auto& word : words) first = std::min(first, FindFolded(text, word, 0));
  if (first == std::u16string_view::npos) first = 0;
  std::size_t begin = first > kExcerptBefore ? first - kExcerptBefore : 0;
  std::size_t end = std::min(text.size(), begin + kExcerptLength);
  // Never between the two halves of a surrogate pair.
  if (begin > 0 && text[begin] >= 0xDC00 && text[begin] <= 0xDFFF) ++begin;
  if (end < text.size() && text[end] >= 0xDC00 && text[end] <= 0xDFFF) ++end;
  hit.excerpt.clear();
  hit.highlights.clear();
  if (begin > 0) hit.excerpt += kEllipsis;
  const std::size_t offset = hit.excerpt.size();
  const std::u16string_view part = text.substr(begin, end - begin);
  hit.excerpt += part;
  if (end < text.size()) hit.excerpt += kEllipsis;
  for (const auto& word : words) {
    for (std::size_t at = FindFolded(part, word, 0); at != std::u16string_view::npos;
         at = FindFolded(part, word, at + word.size()))
      hit.highlights.emplace_back(offset + at, word.size());
  }
  std::sort(hit.highlights.begin(), hit.highlights.end());
}

// A language named by the first folder of a page's path: "de/setup.htm", "pt-br/a.htm".
std::string FolderLanguage(std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view folder = path.substr(0, slash);
  if (const std::size_t dash = folder.find_first_of("-_"); dash != std::string_view::npos)
    folder = folder.substr(0, dash);
  if (folder.size() < 2 || folder.size() > 3) return {};
  std::string language;
  for (const char c : folder) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower < 'a' || lower > 'z') return {};
    language += lower;
  }
  return language;
}

// The two-letter language codes (ISO 639-1) a file name may carry: a name part is taken for a
// language only when it is one of them, so that "os.path.html" names none.
constexpr std::string_view kLanguageCodes =
    "aa ab ae af ak am an ar as av ay az ba be bg bh bi bm bn bo br bs ca ce ch co cr cs cu cv "
    "cy da de dv dz ee el en eo es et eu fa ff fi fj fo fr fy ga gd gl gn gu gv ha he hi ho hr "
    "ht hu hy hz ia id ie ig ii ik io is it iu ja jv ka kg ki kj kk kl km kn ko kr ks ku kv kw "
    "ky la lb lg li ln lo lt lu lv mg mh mi mk ml mn mr ms mt my na nb nd ne ng nl nn no nr nv "
    "ny oc oj om or os pa pi pl ps pt qu rm rn ro ru rw sa sc sd se sg si sk sl sm sn so sq sr "
    "ss st su sv sw ta te tg th ti tk tl tn to tr ts tt tw ty ug uk ur uz ve vi vo wa wo xh yi "
    "yo za zh zu";

// A language named in a file name before its extension, as DocBook and Debian's web pages
// name their translations: "ch02.de.html", "index.pt-br.html", "index.zh_CN.html".
std::string FileNameLanguage(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t extension = name.rfind('.');
  if (extension == std::string_view::npos) return {};
  name = name.substr(0, extension);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string_view part = name.substr(dot + 1);
  // "pt-br", "zh_CN": a region after the language.
  if (part.size() == 5 && (part[2] == '-' || part[2] == '_')) part = part.substr(0, 2);
  if (part.size() != 2) return {};
  std::string language;
  for (const char c : part)
    language += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (std::size_t at = 0; at + 2 <= kLanguageCodes.size(); at += 3)
    if (kLanguageCodes.substr(at, 2) == language) return language;
  return {};
}

bool HasCjk(std::string_view utf8) {
  // CJK characters are all three- or four-byte sequences; only those lead bytes are decoded.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0xE0) continue;
    if (c >= 0xF0) {
      // Outside the Basic Multilingual Plane: the ideograph extensions are planes 2 and 3.
      if (i + 1 < utf8.size()) {
        const unsigned plane =
            ((c & 0x07u) << 2) | ((static_cast<unsigned char>(utf8[i + 1]) >> 4) & 0x03u);
        if (plane == 2 || plane == 3) return true;
      }
      continue;
    }
    if (i + 2 >= utf8.size()) break;
    const auto code = static_cast<char16_t>(
        ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
        (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu));
    if (IsCjk(code)) return true;
    i += 2;
  }
  return false;
}

// Whether a title is `typed` (folded and in lower case). Folding changes a title's length by a
// few bytes at most: most titles are told apart by it without folding them.
bool TitleIs(std::string_view title, std::string_view typed) {
  return !title.empty() && title.size() + 8 >= typed.size() && title.size() <= typed.size() + 8 &&
         IdentifierText(title) == typed;
}

// A title's part before a dash set between spaces, where a name is followed by its summary;
// empty when the title has none.
std::string_view TitleName(std::string_view title) {
  std::size_t end = std::string_view::npos;
  for (const std::string_view dash : {" \u2014 ", " \u2013 ", " - "})
    end = std::min(end, title.find(dash));
  return end == std::string_view::npos ? std::string_view() : title.substr(0, end);
}

struct TParsedPage {
  std::u16string page;
  std::optional<TPageText> text;
  std::string packedBody;
  std::u16string failure;
};

TParsedPage ParsePage(TPageSource& source, const std::u16string& page) {
  TParsedPage parsed{page, std::nullopt, {}, {}};
  std::u16string problem;
  if (auto bytes = source.Read(page, problem)) {
    parsed.text = ExtractPageText(*bytes);
    if (!parsed.text) {
      parsed.failure = u"not an HTML page that can be parsed";
    } else if (!parsed.text->noindex) {
      parsed.packedBody = Pack(parsed.text->body);
    }
  } else {
    parsed.failure = problem.empty() ? u"cannot be read" : problem;
  }
  return parsed;
}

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

  const std::vector<std::pair<std::string, int>>& Vocabulary() {
    if (!vocabularyRead) {
      vocabulary.clear();
      Statement words(db, "SELECT term, doc FROM vocabulary");
      while (words.Step())
        vocabulary.emplace_back(std::string(words.Text(0)), static_cast<int>(words.Integer(1)));
      vocabularyRead = true;
    }
    return vocabulary;
  }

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

  Database() {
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
  ~Database() { sqlite3_close(db); }
};

TSearchIndex::TSearchIndex()
    : db_(std::make_unique<Database>()), ranking_(std::make_unique<Ranking>()) {}
TSearchIndex::~TSearchIndex() = default;

void TSearchIndex::Build(TPageSource& source, const TBuildEvents& events) {
  const std::vector<std::u16string> pages = source.Pages();
  // A page the listing could not name is reported, and the others are indexed.
  if (events.skipped)
    for (const auto& [page, reason] : source.LeftOut()) events.skipped(page, reason);
  const auto cancelled = [&] { return events.cancel && events.cancel->load(); };

  // Pages are read, parsed and packed on worker threads, one per processor, while this one
  // adds them to the tables in the order listed. The workers run ahead by a bounded number.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<TParsedPage>> slots(pages.size());
  std::size_t next = 0;   // the next page a worker takes
  std::size_t taken = 0;  // pages this thread has taken from the slots
  bool stop = false;
  std::exception_ptr failure;
  const auto work = [&] {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock,
                     [&] { return stop || next < std::min(pages.size(), taken + kQueueLength); });
        if (stop || next >= pages.size()) return;
        index = next++;
      }
      TParsedPage parsed;
      try {
        parsed = ParsePage(source, pages[index]);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        changed.notify_all();
        return;
      }
      std::lock_guard lock(mutex);
      slots[index] = std::move(parsed);
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  const auto finish = [&] {
    {
      std::lock_guard lock(mutex);
      stop = true;
      changed.notify_all();
    }
    for (auto& worker : workers) worker.join();
  };
  const unsigned workerCount = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned i = 0; i < workerCount; ++i) workers.emplace_back(work);

  try {
    Statement store(db_->db,
                    "INSERT INTO store(id, title, headings, packed, lang, names) VALUES(?1, ?2, "
                    "?3, ?4, ?5, ?6)");
    Statement insert(
        db_->db,
        "INSERT INTO pages(rowid, title, headings, body, lang) VALUES(?1, ?2, ?3, ?4, ?5)");
    Statement insertCjk(db_->db,
                        "INSERT INTO cjk(rowid, title, headings, body) VALUES(?1, ?2, ?3, ?4)");
    sqlite3_int64 rowid = 0;
    // Pages are added a batch at a time, each in a transaction of its own: between batches the
    // pages indexed so far answer queries.
    std::vector<TParsedPage> batch;
    const auto flush = [&] {
      if (batch.empty()) return;
      std::lock_guard lock(db_->mutex);
      Execute(db_->db, "BEGIN");
      for (const TParsedPage& parsed : batch) {
        const TPageText& text = *parsed.text;
        const std::string path = ToUtf8(parsed.page);
        // The page's own word first, then its file name's, then its folder's.
        std::string language = text.language;
        if (language.empty()) language = FileNameLanguage(path);
        if (language.empty()) language = FolderLanguage(path);
        ++rowid;
        store.Bind(1, rowid).Bind(2, text.title).Bind(3, text.headings).Bind(5, language);
        store.Bind(6, text.names);
        sqlite3_bind_blob(store.Handle(), 4, parsed.packedBody.data(),
                          static_cast<int>(parsed.packedBody.size()), SQLITE_STATIC);
        store.Step();
        store.Reset();
        insert.Bind(1, rowid).Bind(2, text.title).Bind(3, text.headings).Bind(4, text.body);
        insert.Bind(5, language);
        insert.Step();
        insert.Reset();
        if (HasCjk(text.title) || HasCjk(text.headings) || HasCjk(text.body)) {
          insertCjk.Bind(1, rowid).Bind(2, text.title).Bind(3, text.headings).Bind(4, text.body);
          insertCjk.Step();
          insertCjk.Reset();
        }
        db_->languages[parsed.page] = FromUtf8(language);
        db_->rowLanguages.push_back(language);
        db_->rowPaths.push_back(path);
        db_->rowGenerated.push_back(text.generated);
        db_->rowTitles.push_back(text.title);
        db_->rowHeadings.push_back(text.headings.substr(0, text.headings.find('\n')));
      }
      Execute(db_->db, "COMMIT");
      ranking_->valid = false;
      db_->vocabularyRead = false;
      batch.clear();
    };
    for (std::size_t done = 0; done < pages.size() && !cancelled(); ++done) {
      TParsedPage parsed;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return failure || slots[done].has_value(); });
        if (failure) std::rethrow_exception(failure);
        parsed = std::move(*slots[done]);
        slots[done].reset();
        ++taken;
        changed.notify_all();
      }
      if (!parsed.text) {
        if (events.skipped) events.skipped(parsed.page, parsed.failure);
      } else if (!parsed.text->noindex) {
        batch.push_back(std::move(parsed));
      }
      if (batch.size() >= kBatch || done + 1 == pages.size()) flush();
      if (events.progress) events.progress(done + 1, pages.size());
    }
    flush();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  ReturnFreedMemory();
}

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
  ranking.valid = true;
  const TQuery query = ParseQuery(text);
  ranking.words = query.words;
  ranking.cjk = query.cjk;
  if (query.words.empty() || query.terms.empty()) return ranking;
  const std::string lang = ToUtf8(language);
  std::string typed;
  for (const auto& term : query.terms) {
    if (!typed.empty()) typed += ' ';
    typed += ToUtf8(term);
  }
  ranking.typed = IdentifierText(typed);
  const auto add = [&](sqlite3_int64 row, double score, int expression) {
    const bool otherLanguage = !lang.empty() && db_->LanguageOfRow(row) != lang;
    ranking.rows.push_back(
        {(otherLanguage ? kTierOtherLanguage : 0) + Tier(ranking, row), score, row, expression});
  };

  if (!query.cjk) {
    // Every page found is ranked, so that the count is true and any stretch of the results can
    // be shown; excerpts are made later, for the pages shown only.
    std::string expression = "{title headings body} : (";
    expression += MatchExpression(query.terms, query.lastIsPrefix);
    expression += ')';
    ranking.expressions.push_back(expression);
    Statement found(db_->db, "SELECT rowid, rank FROM pages WHERE pages MATCH ?1");
    const auto rankAll = [&](const std::string& match) {
      found.Bind(1, match);
      while (found.Step()) add(found.Integer(0), sqlite3_column_double(found.Handle(), 1), 0);
      found.Reset();
    };
    if (lang.empty()) {
      rankAll(expression);
    } else {
      // The reader's language's pages are ranked now; the others are only counted, and ranked
      // when the reader scrolls to them: ranking is most of a query's time.
      std::string language = "lang : ";
      language += Quoted(lang);
      rankAll(expression + " AND " + language);
      const std::string others = expression + " NOT " + language;
      Statement count(db_->db, "SELECT count(*) FROM pages WHERE pages MATCH ?1");
      count.Bind(1, others);
      const auto otherCount = count.Step() ? static_cast<std::size_t>(count.Integer(0)) : 0;
      if (ranking.rows.size() + otherCount < kFewResults) {
        rankAll(others);
      } else {
        ranking.pending = others;
        ranking.pendingCount = otherCount;
      }
    }
    // A word that finds nothing or little may be mistyped: the documentation's own words a
    // typing mistake or two away are searched too, their pages after those of the words typed.
    if (ranking.rows.size() + ranking.pendingCount < kFewResults) {
      const std::vector<std::u16string> corrected = Corrected(query.terms, query.lastIsPrefix);
      if (!corrected.empty()) {
        std::string fuzzy = "{title headings body} : (";
        fuzzy += MatchExpression(corrected, query.lastIsPrefix);
        fuzzy += ')';
        std::vector<sqlite3_int64> exact;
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
        found.Reset();
        found.Bind(1, fuzzy);
        while (found.Step()) {
          const sqlite3_int64 row = found.Integer(0);
          if (std::find(exact.begin(), exact.end(), row) != exact.end()) continue;
          add(row, sqlite3_column_double(found.Handle(), 1), 1);
          ranking.rows.back().tier += kTierCorrected;
        }
        ranking.typed = typedWords;
        if (ranking.rows.size() > before) {
          ranking.expressions.push_back(fuzzy);
          for (const auto& term : corrected) {
            if (!ranking.searchedFor.empty()) ranking.searchedFor += u' ';
            ranking.searchedFor += term;
          }
        }
      }
    }
    ranking.identifiers = query.identifiers;
    MarkNamed(ranking, 0);
  } else {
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
    std::string expression;
    if (!longWords.empty()) {
      expression = MatchExpression(longWords, false);
      found.Bind(parameter++, expression);
    }
    for (const auto& pattern : patterns) found.Bind(parameter++, pattern);
    while (found.Step()) add(found.Integer(0), sqlite3_column_double(found.Handle(), 1), -1);
  }
  std::sort(ranking.rows.begin(), ranking.rows.end());
  Count(ranking, 0);
  return ranking;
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
  hit.context = !heading.empty() && heading != title && sameHeading != ranking.headings.end() &&
                        sameHeading->second == 1
                    ? FromUtf8(heading)
                    : hit.page;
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
  if (!ranking.cjk) {
    std::string excerpt = "char(1), char(2), '\u2026', ";
    excerpt += std::to_string(kExcerptWords);
    // One statement per query that found the rows shown, asking for those rows only: the
    // query (a prefix may stand for hundreds of words) is read once, not once per row ("+"
    // keeps SQLite from looking up each row with the query again).
    std::vector<TSearchHit> hits(end - offset);
    for (std::size_t expression = 0; expression < ranking.expressions.size(); ++expression) {
      std::string rows;
      for (std::size_t i = offset; i < end; ++i) {
        if (static_cast<std::size_t>(ranking.rows[i].expression) != expression) continue;
        if (!rows.empty()) rows += ',';
        rows += std::to_string(ranking.rows[i].row);
      }
      if (rows.empty()) continue;
      Statement shown(
          db_->db, "SELECT rowid, title, snippet(pages, 2, " + excerpt + "), snippet(pages, 1, " +
                       excerpt + ") FROM pages WHERE pages MATCH ?1 AND +rowid IN (" + rows + ")");
      shown.Bind(1, ranking.expressions[expression]);
      while (shown.Step()) {
        const sqlite3_int64 row = shown.Integer(0);
        std::size_t slot = offset;
        while (slot < end && ranking.rows[slot].row != row) ++slot;
        if (slot == end) continue;
        TSearchHit& hit = hits[slot - offset];
        hit.title = FromUtf8(shown.Text(1));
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
    for (std::size_t i = offset; i < end; ++i) {
      TSearchHit hit = db_->HitFor(ranking.rows[i].row);
      hit.title = std::move(hits[i - offset].title);
      hit.excerpt = std::move(hits[i - offset].excerpt);
      hit.highlights = std::move(hits[i - offset].highlights);
      TellApart(ranking, ranking.rows[i].row, hit);
      results.hits.push_back(std::move(hit));
    }
    return results;
  }
  Statement pageText(db_->db, "SELECT title, body FROM content WHERE id = ?1");
  for (std::size_t i = offset; i < end; ++i) {
    pageText.Bind(1, ranking.rows[i].row);
    TSearchHit hit = db_->HitFor(ranking.rows[i].row);
    if (pageText.Step()) {
      hit.title = FromUtf8(pageText.Text(0));
      CutExcerpt(FromUtf8(pageText.Text(1)), ranking.words, hit);
    }
    pageText.Reset();
    TellApart(ranking, ranking.rows[i].row, hit);
    results.hits.push_back(std::move(hit));
  }
  return results;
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
