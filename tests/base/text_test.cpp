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

// Names from outside (a file's, a page's) on standard error or in a log: what would move a
// terminal's cursor, change its colours, break the line or reorder it shows as an escape.
TEST(Text, ControlCharactersReachALineAsThemselves) {
  struct Case {
    std::u16string_view text;
    std::u16string_view escaped;
  };
  const Case cases[] = {
      {u"setup.htm", u"setup.htm"},
      {u"\u00FCberblick/caf\u00E9 \u65E5\u672C.htm", u"\u00FCberblick/caf\u00E9 \u65E5\u672C.htm"},
      {u"a\x1B[31mred\x1B[0m.htm", u"a\\x1B[31mred\\x1B[0m.htm"},
      {u"two\nlines\r.htm\t", u"two\\x0Alines\\x0D.htm\\x09"},
      {u"del\x7F" u"c1\u0085\u009B.htm", u"del\\x7Fc1\\u0085\\u009B.htm"},
      {u"\u202Emth.exe", u"\\u202Emth.exe"},
      {u"a\u2028b\u2029c\u200Bd\u2066e\u2069\uFEFF", u"a\\u2028b\\u2029c\\u200Bd\\u2066e\\u2069\\uFEFF"},
      {u"tag\U000E0041.htm", u"tag\\U000E0041.htm"},
      // Already escaped bytes of a name that is not UTF-8 stay as they are.
      {u"caf\\xE9.htm", u"caf\\xE9.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControls(c.text), c.escaped) << ToUtf8(c.text);
  for (const char32_t c : {U'\0', U'\x1F', U'\x7F', U'\x80', U'\x9F', U'\u00AD', U'\u061C',
                           U'\u200E', U'\u202A', U'\u2060', U'\u206F', U'\uFFF9', U'\U000E007F'})
    EXPECT_TRUE(IsControlOrFormat(c)) << static_cast<unsigned>(c);
  for (const char32_t c : {U' ', U'~', U'\u00A0', U'\u00E9', U'\u2010', U'\u2030', U'\u2070',
                           U'\uFFFD', U'\U0001F600'})
    EXPECT_FALSE(IsControlOrFormat(c)) << static_cast<unsigned>(c);
}

// A name or a word put into the host's own pages shows as written and never as markup: a file
// called "<b>&amp;.htm" reads as that, and a quote cannot end an attribute.
TEST(Text, HtmlEscapingLeavesTextToBeReadAsMarkup) {
  struct Case {
    std::u16string_view text;
    std::u16string_view escaped;
  };
  const Case cases[] = {
      {u"", u""},
      {u"setup.htm", u"setup.htm"},
      {u"<b>&amp;.htm", u"&lt;b&gt;&amp;amp;.htm"},
      {u"say \"hi\" & 'bye'", u"say &quot;hi&quot; &amp; 'bye'"},
      {u"\u00FCberblick \u65E5\u672C \U0001F600", u"\u00FCberblick \u65E5\u672C \U0001F600"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeHtml(c.text), c.escaped) << ToUtf8(c.text);
}

}  // namespace
}  // namespace dochost
