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

TEST(Text, Utf8WrittenWrongAtASequenceLengthsEdge) {
  struct Case {
    char32_t code;
    std::string_view utf8;
  };
  const Case cases[] = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "a";
    AppendUtf8(out, c.code);
    EXPECT_EQ(out, "a" + std::string(c.utf8)) << static_cast<std::uint32_t>(c.code);
    EXPECT_EQ(ReadUtf8(c.utf8, 0).code, c.code);
  }
}

TEST(Text, BrokenUtf8TakenForValidOrValidForBroken) {
  struct Case {
    std::string_view bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xED\x9F\xBF", true},           // U+D7FF, just below the surrogates
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
      {"caf\xE9", false},               // Latin-1
      {"\x80", false},                  // a continuation byte alone
      {"\xC3", false},                  // cut short at the end
      {"\xE2\x82", false},              // cut short at the end
      {"\xE2\x82x", false},             // cut short before another character
      {"\xC0\xAF", false},              // overlong
      {"\xE0\x80\xAF", false},          // overlong
      {"\xED\xA0\x80", false},          // an encoded surrogate
      {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},  // a five-byte form
      {"\xFF", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
}

TEST(Text, AsciiLowerChangesMoreThanAsciiLetters) {
  EXPECT_EQ(AsciiLower(std::string_view("@AZ[`az{ \xC3\x89")), "@az[`az{ \xC3\x89");
  EXPECT_EQ(AsciiLower(std::u16string_view(u"@AZ[`az{ \u00C9\uFF21")), u"@az[`az{ \u00C9\uFF21");
  for (int c = 0; c < 0x100; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    const auto byte = static_cast<char>(c);
    EXPECT_EQ(AsciiLower(byte), upper ? static_cast<char>(c + 32) : byte) << c;
    EXPECT_EQ(AsciiLower(static_cast<char16_t>(c)), upper ? c + 32 : c) << c;
  }
}

TEST(Text, LetterOrDigitTakesPunctuationBesideTheRanges) {
  for (int c = 0; c < 0x100; ++c) {
    const bool expected =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    EXPECT_EQ(IsAsciiLetterOrDigit(static_cast<char16_t>(c)), expected) << c;
    EXPECT_EQ(IsAsciiLetterOrDigit(static_cast<char>(c)), expected) << c;
  }
  EXPECT_FALSE(IsAsciiLetterOrDigit(u'\uFF21'));  // a full-width A
}

TEST(Text, DecimalHasNoGroupingOrPadding) {
  EXPECT_EQ(ToDecimal(0), u"0");
  EXPECT_EQ(ToDecimal(65535), u"65535");
}

}  // namespace
}  // namespace dochost
