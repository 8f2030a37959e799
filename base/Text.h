#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dochost {

// UTF-16 is the program's text; these convert where text leaves or enters it.
// Ill-formed input (a lone surrogate, a broken UTF-8 sequence) becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// One UTF-8 sequence read at `at`. `valid` is false for a broken, overlong or out-of-range
// sequence or an encoded surrogate; `length` is then how many bytes a decoder skips (at least
// one: a broken sequence ends before the byte that broke it).
struct Utf8Sequence {
  char32_t code;
  std::size_t length;
  bool valid;
};
Utf8Sequence ReadUtf8(std::string_view text, std::size_t at);

// Strict UTF-8: every sequence one ReadUtf8 finds valid, so no overlong form, encoded
// surrogate or code point above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// White space that shows as a gap, line breaks included (Unicode's space separators, line and
// paragraph separators, and the controls that move the text on).
constexpr bool IsWhiteSpace(char32_t c) {
  return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Appends a code point as UTF-16, a surrogate pair above the first plane; the caller gives a
// code point, never a surrogate.
void AppendUtf16(std::u16string& out, char32_t c);

// Appends a code point's UTF-8 sequence; the caller gives a code point, never a surrogate.
// In the header: the page reader writes every byte of a page in another encoding through it.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Plain decimal, no sign, grouping or leading zeros.
std::u16string ToDecimal(std::uint64_t value);

// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(char16_t c);

// ASCII letters in lower case, everything else as it is: for schemes, tag names and other
// protocol words, and for comparing text where only ASCII letters fold; never for text shown
// to the user. The single characters are in the header, for the loops that read every tag and
// name of a page.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
std::string AsciiLower(std::string_view text);
std::u16string AsciiLower(std::u16string_view text);

// A to Z, a to z or 0 to 9; a char outside ASCII is none of them.
constexpr bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Control characters (C0, DEL, C1), the line and paragraph separators, and the format
// characters: bidirectional controls, zero-width characters, the soft hyphen, tags. None shows
// as itself: in a terminal some move the cursor or change its colours, in a line of text they
// break it, reorder what follows or hide it.
bool IsControlOrFormat(char32_t c);

// `text` with each of those characters written as an escape (`\x1B` below U+0080, `\u202E`
// in the Basic Multilingual Plane, `\U000E0041` above): for a name from outside (a file's, a
// page's) written to standard error or a log, so that it shows as one line of its own visible
// characters.
std::u16string EscapeControls(std::u16string_view text);

// `text` as the text of an HTML element or a quoted attribute's value: '&', '<', '>' and '"'
// written as character references, everything else as it is.
std::u16string EscapeHtml(std::u16string_view text);

}  // namespace dochost
