/*
 * Rebuilds a file name code point by code point: surrogates are joined, white space is folded,
 * unwanted characters are replaced, and only then is the length cut. Counting code points keeps
 * the cut from splitting a surrogate pair. The isolates go on last, outside the length limit, so
 * the cut cannot remove them.
 */
#include "app/ShownFileName.h"

#include <vector>

#include "base/Text.h"

namespace dochost {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;
// The characters kept before the ellipsis of a cut name; the rest of the length is its end.
constexpr std::size_t kKeptStart = 40;

// Quotation marks of every language the host's words use, and of others: any could close or
// open a quote of the host's.
bool IsQuote(char32_t c) {
  switch (c) {
    case U'"':
    case U'\'':
    case U'`':
    case 0x00AB:  // «
    case 0x00BB:  // »
    case 0x2018:  // ‘
    case 0x2019:  // ’
    case 0x201A:  // ‚
    case 0x201B:  // ‛
    case 0x201C:  // “
    case 0x201D:  // ”
    case 0x201E:  // „
    case 0x201F:  // ‟
    case 0x2039:  // ‹
    case 0x203A:  // ›
    case 0x2E42:  // ⹂
    case 0x300C:  // 「
    case 0x300D:  // 」
    case 0x300E:  // 『
    case 0x300F:  // 』
    case 0x301D:  // 〝
    case 0x301E:  // 〞
    case 0x301F:  // 〟
    case 0xFE41:  // ﹁
    case 0xFE42:  // ﹂
    case 0xFE43:  // ﹃
    case 0xFE44:  // ﹄
    case 0xFF02:  // ＂
    case 0xFF07:  // ＇
    case 0xFF62:  // ｢
    case 0xFF63:  // ｣
      return true;
    default:
      return false;
  }
}

}  // namespace

std::u16string ShownFileName(std::u16string_view name) {
  std::vector<char32_t> characters;
  bool space = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char32_t c = name[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
        name[i + 1] <= 0xDFFF) {
      // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    if (IsWhiteSpace(c)) {
      // A space is only remembered here and written before the next kept character, so leading and
      // trailing white space vanishes. This test precedes the control character test, or line
      // breaks would become U+FFFD.
      space = !characters.empty();
      continue;
    }
    if (space) characters.push_back(U' ');
    space = false;
    if (IsControlOrFormat(c)) {
      characters.push_back(kReplacement);
    } else if (IsQuote(c)) {
      characters.push_back(U'_');
    } else {
      characters.push_back(c);
    }
  }
  if (characters.size() > kShownFileNameLength) {
    // That is 60 - 40 - 1 = 19 characters, which keeps the extension. The cut runs only from 61
    // characters up, so the 40 at the start and the 19 at the end cannot overlap.
    const std::size_t end = kShownFileNameLength - kKeptStart - 1;
    std::vector<char32_t> cut(characters.begin(), characters.begin() + kKeptStart);
    cut.push_back(kEllipsis);
    cut.insert(cut.end(), characters.end() - static_cast<std::ptrdiff_t>(end), characters.end());
    characters = std::move(cut);
  }
  std::u16string shown = u"\u2068";
  for (const char32_t c : characters) AppendUtf16(shown, c);
  shown += u'\u2069';
  return shown;
}

}  // namespace dochost
