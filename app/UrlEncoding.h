#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dochost {

// Decodes URL-encoded text: "%" and two hexadecimal digits give that byte, "%%" gives "%",
// "+" gives a space, any other character gives its UTF-8 bytes; the bytes are then read as
// UTF-8. Nothing is returned when the text cannot be decoded: a "%" without two hexadecimal
// digits after it, a lone surrogate, or bytes that are not valid UTF-8.
std::optional<std::u16string> URLDecode(std::u16string_view text);

}  // namespace dochost
