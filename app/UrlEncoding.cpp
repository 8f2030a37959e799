/*
 * Gathers the decoded text as UTF-8 bytes and converts it once at the end, because one character
 * may span several escapes: "%C3%A9" gives two bytes that together are "é".
 */
#include "app/UrlEncoding.h"

#include "base/Text.h"

namespace dochost {

std::optional<std::u16string> URLDecode(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'%') {
      // The pair is consumed whole, so "%%41" gives the text "%41" and not a further escape.
      if (i + 1 < text.size() && text[i + 1] == u'%') {
        bytes += '%';
        i += 2;
        continue;
      }
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigitValue(text[i + 1]);
      const int low = HexDigitValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes += static_cast<char>(high * 16 + low);
      i += 3;
    } else if (c == u'+') {
      bytes += ' ';
      ++i;
    } else if (c < 0x80) {
      bytes += static_cast<char>(c);
      ++i;
    } else {
      // A surrogate pair is one character; take both halves together. A lone half is no
      // character at all.
      std::size_t length = 1;
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF)
        length = 2;
      else if (c >= 0xD800 && c <= 0xDFFF)
        return std::nullopt;
      bytes += ToUtf8(text.substr(i, length));
      i += length;
    }
  }
  // Checked before the conversion, since FromUtf8 would turn broken bytes into U+FFFD instead of
  // reporting failure.
  if (!IsValidUtf8(bytes)) return std::nullopt;
  return FromUtf8(bytes);
}

}  // namespace dochost
