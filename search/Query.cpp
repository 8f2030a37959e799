#include "search/Query.h"

#include <algorithm>

#include "base/Text.h"
#include "search/Folding.h"
#include "search/SearchIndex.h"

namespace dochost::search {

namespace {

// Characters of the last word before it also matches longer words.
constexpr std::size_t kMinPrefix = 3;

// Punctuation and spaces outside ASCII that are never part of a word.
bool IsOtherSeparator(char16_t c) {
  return (c >= 0x00A0 && c <= 0x00BF && c != 0x00AA && c != 0x00B5 && c != 0x00BA) || c == 0x00D7 ||
         c == 0x00F7 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x3003) ||
         (c >= 0x3008 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF0F) ||
         (c >= 0xFF1A && c <= 0xFF20) || c == 0xFEFF;
}

bool IsWordCharacter(char16_t c) {
  return c < 0x80 ? IsAsciiLetterOrDigit(c) : !IsOtherSeparator(c);
}

bool IsQuerySpace(char16_t c) {
  return c <= 0x20 || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

}  // namespace

std::size_t CharacterCount(std::u16string_view text) {
  std::size_t count = 0;
  for (const char16_t c : text)
    if (c < 0xDC00 || c > 0xDFFF) ++count;
  return count;
}

// ASCII letters in lower case, after the letters readers type differently are folded.
std::string IdentifierText(std::string_view utf8) {
  std::string text = FoldLetters(utf8);
  for (char& c : text) c = AsciiLower(c);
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

}  // namespace dochost::search
