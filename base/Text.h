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

// Plain decimal, no sign, grouping or leading zeros.
std::u16string ToDecimal(std::uint64_t value);

// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(char16_t c);

// ASCII letters in lower case, everything else as it is: for schemes and other protocol
// words, never for the user's text.
std::u16string AsciiLower(std::u16string_view text);

}  // namespace dochost
