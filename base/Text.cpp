/*
 * Converts between UTF-16 and UTF-8, and prepares text for logs and HTML. Decoding rests on
 * ReadUtf8, which reports a code point and how far to move on; the validator stops at the first
 * bad sequence, while the converter carries on with the replacement character. Going the other
 * way, surrogate pairs are joined before a code point is encoded or classified. The functions
 * share no state.
 */
#include "base/Text.h"

#include <algorithm>

namespace dochost {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // For U+1F600 the remainder is 0xF600: its upper bits give 0xD83D and its low ten bits 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins the pair and steps over its second half; a surrogate without its partner falls to
      // the next branch instead.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// The caller must pass a position inside the text, since the lead byte is read unchecked. The lead
// byte's high bits set the number of continuation bytes, and min is the smallest code point that
// needs that length.
Utf8Sequence ReadUtf8(std::string_view text, std::size_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if (b < 0x80) {
    return {b, 1, true};
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1, c = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, c = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, c = b & 0x07, min = 0x10000;
  } else {
    return {kReplacement, 1, false};
  }
  std::size_t j = at + 1;
  // The byte that breaks a sequence is not consumed: E2 82 41 gives length 2, so the next read
  // starts at 0x41 and keeps the "A".
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
      return {kReplacement, std::max<std::size_t>(j - at, 1), false};
    c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
  }
  // These checks need the finished value. C0 80 decodes to 0, below its minimum of 0x80, so it is
  // overlong and both bytes are skipped as one replacement.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kReplacement, j - at, false};
  return {c, j - at, true};
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // Most of a page is ASCII: only the other bytes are decoded.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Sequence sequence = ReadUtf8(text, i);
    if (!sequence.valid) return false;
    i += sequence.length;
  }
  return true;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Sequence sequence = ReadUtf8(text, i);
    // No check of valid is needed: a failed read already carries U+FFFD, and its length of at
    // least one keeps the loop moving.
    AppendUtf16(out, sequence.code);
    i += sequence.length;
  }
  return out;
}

std::u16string ToDecimal(std::uint64_t value) {
  std::u16string digits;
  // The body runs once even for zero, which gives "0" rather than an empty string.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  // Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay intact.
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

std::u16string AsciiLower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = AsciiLower(c);
  return lower;
}

// Takes whole code points: the ranges above U+FFFF can only match once a surrogate pair has been
// joined.
bool IsControlOrFormat(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x00AD ||  // controls, soft hyphen
         (c >= 0x0600 && c <= 0x0605) || c == 0x061C || c == 0x06DD || c == 0x070F ||
         c == 0x08E2 || c == 0x180E ||
         (c >= 0x200B && c <= 0x200F) ||  // zero-width characters, directional marks
         (c >= 0x2028 && c <= 0x202E) ||  // separators, embeddings and overrides
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) ||  // isolates
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || c == 0x110BD || c == 0x110CD ||
         (c >= 0x13430 && c <= 0x1343F) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
         (c >= 0x1D173 && c <= 0x1D17A) || c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F);
}

std::u16string EscapeControls(std::u16string_view text) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    if (!IsControlOrFormat(c)) {
      out += text[i];
      if (pair) out += text[++i];
      continue;
    }
    if (pair) ++i;
    // The width follows the code point: U+001B takes two digits and becomes \x1B, U+202E takes
    // four, U+E0041 eight. A backslash already in the text is copied as it is, so the result can't
    // be reliably turned back.
    const int digits = c < 0x80 ? 2 : c < 0x10000 ? 4 : 8;
    out += u'\\';
    out += c < 0x80 ? u'x' : c < 0x10000 ? u'u' : u'U';
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(c >> shift) & 0xF];
  }
  return out;
}

std::u16string EscapeHtml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Going unit by unit is enough, as no surrogate half equals one of these ASCII characters.
  for (const char16_t c : text) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace dochost
