// The title decoder on arbitrary text, and on text percent-encoded here in every way the
// decoder accepts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Text.h"
#include "app/UrlEncoding.h"
#include "tests/fuzz/FuzzText.h"

namespace dochost::fuzz {
namespace {

// Valid UTF-16 from the bytes: an ASCII byte is that character; a byte from 0x80 up and the
// two after it give a code point (surrogate values are moved out of the surrogate range).
FUZZ_HARNESS std::u16string ValidTextFromBytes(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size;) {
    if (data[i] < 0x80) {
      text += static_cast<char16_t>(data[i]);
      ++i;
      continue;
    }
    if (i + 2 >= size) break;
    char32_t c =
        (static_cast<char32_t>(data[i] & 0x1F) << 16 | data[i + 1] << 8 | data[i + 2]) % 0x110000;
    if (c >= 0xD800 && c <= 0xDFFF) c += 0x10000;
    if (c < 0x10000) {
      text += static_cast<char16_t>(c);
    } else {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    i += 3;
  }
  return text;
}

// Encodes each character in one of the forms the decoder reads, the form chosen by `choice`:
// as itself, as percent escapes of its UTF-8 bytes in upper or lower case hexadecimal, and a
// space as "+" or a "%" as "%%".
FUZZ_HARNESS std::u16string PercentEncode(std::u16string_view text, std::uint32_t choice) {
  static constexpr char kUpper[] = "0123456789ABCDEF";
  static constexpr char kLower[] = "0123456789abcdef";
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = IsHighSurrogate(text[i]) ? 2 : 1;
    const std::u16string_view character = text.substr(i, length);
    i += length;
    choice = choice * 1103515245u + 12345u;
    const unsigned form = choice >> 16 & 3;
    if (form == 3 && character == u" ") {
      out += u'+';
    } else if (form == 3 && character == u"%") {
      out += u"%%";
    } else if (form == 0 && character != u"%" && character != u"+") {
      out += character;
    } else {
      const char* hex = form == 1 ? kLower : kUpper;
      for (const char byte : ToUtf8(character)) {
        const auto b = static_cast<unsigned char>(byte);
        out += u'%';
        out += static_cast<char16_t>(hex[b >> 4]);
        out += static_cast<char16_t>(hex[b & 15]);
      }
    }
  }
  return out;
}

FUZZ_HARNESS int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Whether "%" and two hexadecimal digits giving `byte` stand at `at`.
FUZZ_HARNESS bool IsEscapeOf(std::u16string_view text, std::size_t at, int byte) {
  if (at > text.size() || text.size() - at < 3 || text[at] != u'%') return false;
  const int high = HexValue(text[at + 1]);
  const int low = HexValue(text[at + 2]);
  return high >= 0 && low >= 0 && high * 16 + low == byte;
}

// How many U+FFFD the input may honestly decode to: each one written as itself or as the
// escapes of its three UTF-8 bytes, EF BF BD.
FUZZ_HARNESS std::size_t ReplacementCharactersIn(std::u16string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\uFFFD') ++count;
    if (IsEscapeOf(text, i, 0xEF) && IsEscapeOf(text, i + 3, 0xBF) && IsEscapeOf(text, i + 6, 0xBD))
      ++count;
  }
  return count;
}

FUZZ_HARNESS void CheckArbitraryText(const std::u16string& text) {
  const auto decoded = URLDecode(text);
  if (!decoded) return;
  // A result is real text: it survives UTF-8 unchanged, and it shows no replacement
  // character where the input did not ask for one.
  FUZZ_CHECK(IsWellFormed(*decoded));
  const std::string utf8 = ToUtf8(*decoded);
  FUZZ_CHECK(IsValidUtf8(utf8));
  FUZZ_CHECK(FromUtf8(utf8) == *decoded);
  FUZZ_CHECK(CountOf<char16_t>(*decoded, u"\uFFFD") <= ReplacementCharactersIn(text));
  // Plain ASCII without '%' or '+' is its own encoding.
  bool plain = true;
  for (const char16_t c : text) plain = plain && c < 0x80 && c != u'%' && c != u'+';
  if (plain) FUZZ_CHECK(*decoded == text);
}

}  // namespace
}  // namespace dochost::fuzz

FUZZ_HARNESS extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dochost;
  using namespace dochost::fuzz;
  CheckArbitraryText(TextFromBytes(data, size));

  const std::u16string original = ValidTextFromBytes(data, size);
  std::uint32_t choice = static_cast<std::uint32_t>(size);
  for (std::size_t i = 0; i < size && i < 4; ++i) choice = choice << 8 | data[i];
  const std::u16string encoded = PercentEncode(original, choice);
  const auto decoded = URLDecode(encoded);
  FUZZ_CHECK(decoded.has_value());
  FUZZ_CHECK(*decoded == original);
  return 0;
}
