#include <gtest/gtest.h>

#include "base/Text.h"

namespace dochost {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
  const std::u16string text = u"a\u00e9\u20ac\U0001F600z";
  EXPECT_EQ(ToUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Text, IllFormedInputBecomesReplacementCharacter) {
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(FromUtf8("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(FromUtf8("\xE9t\xE9"), u"\uFFFDt\uFFFD");
}

TEST(Text, DecimalHasNoGroupingOrPadding) {
  EXPECT_EQ(ToDecimal(0), u"0");
  EXPECT_EQ(ToDecimal(65535), u"65535");
}

}  // namespace
}  // namespace dochost
