// What a file name a web page offers becomes where the host shows it in its own words.

#include "app/ShownFileName.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Text.h"

namespace dochost::testing {
namespace {

// The name as shown, without the isolation around it.
std::u16string Inside(const std::u16string& shown) {
  EXPECT_GE(shown.size(), 2u);
  if (shown.size() < 2) return shown;
  EXPECT_EQ(shown.front(), u'\u2068');
  EXPECT_EQ(shown.back(), u'\u2069');
  return shown.substr(1, shown.size() - 2);
}

struct NameCase {
  const char* name;
  std::u16string_view offered;
  std::u16string_view shown;
};

const NameCase kNameCases[] = {
    {"PlainNameStaysAsItIs", u"tool.zip", u"tool.zip"},
    {"LettersOfAnyScriptStay", u"\u00DCbersicht \u65E5\u672C \u05E9\u05DC\u05D5\u05DD.pdf",
     u"\u00DCbersicht \u65E5\u672C \u05E9\u05DC\u05D5\u05DD.pdf"},
    {"OverrideCannotTurnTheExtensionAround", u"setup\u202Efdp.exe", u"setup\uFFFDfdp.exe"},
    {"EmbeddingsIsolatesAndMarksAreNeutralised", u"a\u202Ab\u2067c\u200Fd\u061Ce\u2069f",
     u"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe\uFFFDf"},
    {"ZeroWidthAndTagCharactersShow", u"a\u200Bb\uFEFFc\U000E0041d", u"a\uFFFDb\uFFFDc\uFFFDd"},
    {"ControlCharactersShow", u"a\x1B[2Jb\x07.zip", u"a\uFFFD[2Jb\uFFFD.zip"},
    {"LineBreaksAndRunsOfSpacesAreOneSpace", u"  one\n\ntwo\u2028three\t  \u3000four  ",
     u"one two three four"},
    {"QuotesCannotCloseTheHostsQuote",
     u"a\u201D b\u201C c\" d' e\u2019 f\u2018 g\u00BB h\u00AB i\u201E j\u300D k\uFF02.zip",
     u"a_ b_ c_ d_ e_ f_ g_ h_ i_ j_ k_.zip"},
    {"LoneSurrogateIsNoCharacter", u"a\xD800" u"b", u"a\uFFFDb"},
};

class ShownFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShownFileNameTest, NameReadsAsTheHostsWords) {
  EXPECT_EQ(Inside(ShownFileName(GetParam().offered)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(ShownFileName, ShownFileNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name longer than a line is cut in its middle, so that its start and its extension show.
TEST(ShownFileName, LongNameFillsTheBar) {
  std::u16string offered;
  for (int i = 0; i < 200; ++i) offered += u"setup.exe is required ";
  offered += u"\U0001F600\U0001F600\U0001F600 end.pdf";
  const std::u16string shown = Inside(ShownFileName(offered));
  std::size_t characters = 0;
  for (const char16_t c : shown) characters += c >= 0xDC00 && c <= 0xDFFF ? 0 : 1;
  EXPECT_LE(characters, kShownFileNameLength);
  EXPECT_EQ(shown.substr(0, 10), u"setup.exe ");
  EXPECT_NE(shown.find(u'\u2026'), std::u16string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 8), u" end.pdf");
  // Never between the halves of a character.
  EXPECT_EQ(ToUtf8(shown).find("\xEF\xBF\xBD"), std::string::npos);
  const std::u16string exact(kShownFileNameLength, u'x');
  EXPECT_EQ(Inside(ShownFileName(exact)), exact);
}

}  // namespace
}  // namespace dochost::testing
