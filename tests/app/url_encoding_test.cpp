// Decoding of titles sent with changetitle://.

#include <gtest/gtest.h>

#include <optional>

#include "base/Text.h"
#include "app/UrlEncoding.h"

namespace dochost {
namespace {

struct DecodeCase {
  std::u16string_view input;
  std::optional<std::u16string_view> output;  // nothing: the text cannot be decoded
};

const DecodeCase kCases[] = {
    {u"", u""},
    {u"Plain", u"Plain"},
    {u"User+Guide", u"User Guide"},
    {u"%41%62", u"Ab"},
    {u"%c3%a9%C3%A9", u"\u00e9\u00e9"},
    {u"100%%", u"100%"},
    {u"%%41", u"%41"},
    {u"\u00e9t\u00e9", u"\u00e9t\u00e9"},  // non-ASCII text passes as itself
    {u"\U0001F600", u"\U0001F600"},
    {u"%F0%9F%98%80", u"\U0001F600"},
    {u"Hello World", u"Hello World"},
    {u"%", std::nullopt},
    {u"%4", std::nullopt},
    {u"abc%", std::nullopt},
    {u"%zz", std::nullopt},
    {u"%4g", std::nullopt},
    {u"%E9", std::nullopt},           // a lone Latin-1 byte is not UTF-8
    {u"%C0%AF", std::nullopt},        // overlong form
    {u"%ED%A0%80", std::nullopt},     // encoded surrogate
    {u"%F4%90%80%80", std::nullopt},  // above U+10FFFF
    {u"%C3", std::nullopt},           // truncated sequence
    {u"%80", std::nullopt},           // stray continuation byte
    {u"a\xD800", std::nullopt},       // lone high surrogate
    {u"\xDC00z", std::nullopt},       // lone low surrogate
    {u"\xDE00\xD83D", std::nullopt},  // a pair's halves in the wrong order
};

class UrlDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(UrlDecodeTest, DecodesValidTextAndRejectsTheRest) {
  const auto result = URLDecode(GetParam().input);
  ASSERT_EQ(result.has_value(), GetParam().output.has_value()) << ToUtf8(GetParam().input);
  if (result) {
    EXPECT_EQ(ToUtf8(*result), ToUtf8(*GetParam().output));
  }
}

INSTANTIATE_TEST_SUITE_P(UrlEncoding, UrlDecodeTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace dochost
