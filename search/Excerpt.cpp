#include "search/Excerpt.h"

#include <algorithm>

#include "base/Text.h"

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
// Characters kept before the first mark when a marked excerpt is cut.
constexpr std::size_t kMarkedBefore = 60;

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Cuts a marked excerpt longer than kMaxExcerptLength to a part of it around its first mark,
// with an ellipsis where it was cut, and the marks clipped to the part.
void Bound(TSearchHit& hit) {
  const std::u16string& text = hit.excerpt;
  if (text.size() <= kMaxExcerptLength) return;
  const std::size_t first = hit.highlights.empty() ? 0 : hit.highlights.front().first;
  std::size_t begin = first > kMarkedBefore ? first - kMarkedBefore : 0;
  if (begin > 0 && IsLowSurrogate(text[begin])) ++begin;
  // Room for an ellipsis at each end.
  std::size_t end = std::min(text.size(), begin + kMaxExcerptLength - 2);
  if (end < text.size() && IsLowSurrogate(text[end])) --end;
  std::u16string cut;
  if (begin > 0) cut += kEllipsis;
  const std::size_t offset = cut.size();
  cut.append(text, begin, end - begin);
  if (end < text.size()) cut += kEllipsis;
  std::vector<std::pair<std::size_t, std::size_t>> highlights;
  for (const auto& [start, length] : hit.highlights) {
    const std::size_t from = std::max(start, begin);
    const std::size_t to = std::min(start + length, end);
    if (from < to) highlights.emplace_back(from - begin + offset, to - from);
  }
  hit.excerpt = std::move(cut);
  hit.highlights = std::move(highlights);
}
std::size_t FindFolded(std::u16string_view text, std::u16string_view word, std::size_t from) {
  if (word.empty() || text.size() < word.size()) return std::u16string_view::npos;
  for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < word.size() && AsciiLower(text[i + k]) == AsciiLower(word[k])) ++k;
    if (k == word.size()) return i;
  }
  return std::u16string_view::npos;
}

}  // namespace

std::string SnippetArguments() {
  std::string arguments = "char(1), char(2), '\u2026', ";
  arguments += std::to_string(kExcerptWords);
  return arguments;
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
  Bound(hit);
}

std::u16string CutToLength(std::u16string_view text, std::size_t length) {
  if (text.size() <= length) return std::u16string(text);
  std::size_t end = length > 0 ? length - 1 : 0;
  if (end > 0 && IsLowSurrogate(text[end])) --end;
  std::u16string cut(text.substr(0, end));
  cut += kEllipsis;
  return cut;
}

void CutUtf8(std::string& text, std::size_t length) {
  if (text.size() <= length) return;
  std::size_t cut = length;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  text += "\u2026";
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

}  // namespace dochost::search
