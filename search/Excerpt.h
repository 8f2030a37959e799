#pragma once

// Excerpts of the pages found: FTS5 marks the matched words in them, or, for text matched
// without the full-text index, they are cut around the first match.
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchIndex.h"

namespace dochost::search {

// The arguments after the column of FTS5's snippet() that mark the words for ReadMarkedExcerpt.
std::string SnippetArguments();
// An excerpt marked by snippet() as UTF-16, with the marks turned into ranges, cut to
// kMaxExcerptLength around its first mark: snippet() gives whole words, and a word may be as
// long as a page.
void ReadMarkedExcerpt(std::string_view marked, TSearchHit& hit);
// An excerpt cut around the first of the words in the text, for matches made without the
// full-text index (runs of Chinese, Japanese or Korean characters).
void CutExcerpt(std::u16string_view text, const std::vector<std::u16string>& words,
                TSearchHit& hit);

// `text` cut to at most `length` code units, an ellipsis at its end when cut, never between
// the halves of a surrogate pair.
std::u16string CutToLength(std::u16string_view text, std::size_t length);
// UTF-8 text cut to at most `length` bytes and an ellipsis, never inside a character.
void CutUtf8(std::string& text, std::size_t length);

}  // namespace dochost::search
