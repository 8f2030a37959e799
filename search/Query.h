#pragma once

// What a query typed into the search asks for, and the text matching it works on: words and
// identifiers, FTS5 query strings, typing mistakes, names in titles.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dochost::search {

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

TQuery ParseQuery(std::u16string_view text);

// The number of characters, a surrogate pair counting as one.
std::size_t CharacterCount(std::u16string_view text);
// ASCII letters in lower case, after the letters readers type differently are folded.
std::string IdentifierText(std::string_view utf8);
// A string in FTS5's query syntax.
std::string Quoted(std::string_view text);
// Every term as a quoted FTS5 string, so that nothing typed is read as query syntax; a term
// of several words is a phrase.
std::string MatchExpression(const std::vector<std::u16string>& terms, bool lastIsPrefix);
// The number of letters inserted, left out, replaced or swapped with the next that make `a`
// into `b`, or `limit` + 1 once it is more than `limit`.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit);
// Whether `text` holds `identifier` as a whole, not as part of a longer name: "pg_dump" in
// "The pg_dump program" but not in "pg_dumpall".
bool HoldsWhole(std::string_view text, std::string_view identifier);
// "?3": a numbered SQL parameter.
std::string Parameter(int number);
// A LIKE pattern that finds the word anywhere.
std::string LikePattern(const std::u16string& word);
// Whether a title is `typed` (folded and in lower case).
bool TitleIs(std::string_view title, std::string_view typed);
// A title's part before a dash set between spaces, where a name is followed by its summary;
// empty when the title has none.
std::string_view TitleName(std::string_view title);

}  // namespace dochost::search
