#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dochost {

// UTF-16 is the program's text; these convert where text leaves or enters it.
// Ill-formed input (a lone surrogate, a broken UTF-8 sequence) becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Plain decimal, no sign, grouping or leading zeros.
std::u16string ToDecimal(std::uint64_t value);

}  // namespace dochost
