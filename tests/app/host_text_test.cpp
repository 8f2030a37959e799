/*
 * Checks that the reader's display language leads to the right translation and that the
 * translations are complete. One table goes from a numeric language identifier through a fake
 * locale to the host's words; another fills the match count for a language chosen by its code.
 * Between them, one test walks all the languages for gaps, and one puts names into texts with
 * placeholders. Several test names describe the failure they guard against, not the result they
 * expect.
 */
#include "app/HostText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/Text.h"
#include "tests/support/Fakes.h"

namespace dochost {
namespace {

// The reader's display language, through the resolver's table, to the host's words.
struct LanguageCase {
  const char* name;
  // A Windows language identifier: the low ten bits give the language, the bits above them the
  // region.
  std::uint16_t identifier;
  std::u16string_view code;
  std::u16string_view noMatches;
  std::u16string_view qtLocale;
};

// Regional variants share a translation: 3079 is 0x0C07, whose low ten bits are 7, German, so
// Austria gets DEWW. Chinese needs the region as well: 4100 and 3076 both have 4 there, yet one
// gets simplified and the other traditional script.
const LanguageCase kLanguageCases[] = {
    {"EnglishUS", 1033, u"ENWW", u"No matches", u"en"},
    {"GermanAustria", 3079, u"DEWW", u"Keine Treffer", u"de"},
    {"FrenchCanada", 3084, u"FRWW", u"Aucun résultat", u"fr"},
    {"SpanishMexico", 2058, u"ESWW", u"Sin coincidencias", u"es"},
    {"Italian", 1040, u"ITWW", u"Nessun risultato", u"it"},
    {"PortuguesePortugal", 2070, u"PTWW", u"Nenhuma correspondência", u"pt_BR"},
    {"DutchBelgium", 2067, u"NLWW", u"Geen overeenkomsten", u"nl"},
    {"Polish", 1045, u"PLWW", u"Brak wyników", u"pl"},
    {"Russian", 1049, u"RUWW", u"Совпадений нет", u"ru"},
    {"Japanese", 1041, u"JAWW", u"一致する項目はありません", u"ja"},
    {"Korean", 1042, u"KOWW", u"일치 항목 없음", u"ko"},
    {"ChineseSingapore", 4100, u"ZHCN", u"无匹配项", u"zh_CN"},
    {"ChineseHongKong", 3076, u"ZHTW", u"沒有相符項目", u"zh_TW"},
    // Languages without a translation of their own get English.
    {"Czech", 1029, u"ENWW", u"No matches", u"en"},
    {"NotInTheTable", 1106, u"ENWW", u"No matches", u"en"},
};

class HostLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(HostLanguageTest, DisplayLanguageGetsTheWrongWords) {
  const LanguageCase& c = GetParam();
  testing::FakeLocale locale;
  locale.language = c.identifier;
  const THostLanguage& language = HostLanguage(locale);
  EXPECT_EQ(ToUtf8(language[THostText::NoMatches]), ToUtf8(c.noMatches));
  EXPECT_EQ(ToUtf8(language.qtLocale), ToUtf8(c.qtLocale));
  // Rows that expect English are checked by their words and Qt locale alone.
  if (c.code != u"ENWW") {
    EXPECT_EQ(ToUtf8(language.code), ToUtf8(c.code));
  }
}

INSTANTIATE_TEST_SUITE_P(HostText, HostLanguageTest, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostText, LanguageWithATextMissingOrACodeTwice) {
  std::set<std::u16string_view> codes;
  for (const THostLanguage& language : HostLanguages()) {
    // insert reports false in second when the code is already in the set, which is how a code used
    // twice shows up.
    EXPECT_TRUE(codes.insert(language.code).second) << ToUtf8(language.code);
    for (std::size_t i = 0; i < kHostTextCount; ++i)
      EXPECT_FALSE(language.texts[i].empty()) << ToUtf8(language.code) << " text " << i;
    // The count needs both placeholders, since a translation lacking one would silently drop the
    // current match or the total. Their order is free, as word order differs between languages.
    const std::u16string_view count = language[THostText::MatchOf];
    EXPECT_NE(count.find(u"%1"), std::u16string_view::npos) << ToUtf8(language.code);
    EXPECT_NE(count.find(u"%2"), std::u16string_view::npos) << ToUtf8(language.code);
    for (const THostText named : {THostText::OutsideDocumentation, THostText::NotDownloadedHere})
      EXPECT_NE(language[named].find(u"%1"), std::u16string_view::npos) << ToUtf8(language.code);
  }
  EXPECT_EQ(HostLanguages().front().code, u"ENWW");
}

TEST(HostText, NamePutInIsReadAsAPlaceholder) {
  // The name itself contains %1 and %2 and must come out untouched, so text already put in must
  // not be searched for placeholders again.
  EXPECT_EQ(HostTextWith(HostLanguage(u"ENWW"), THostText::NotDownloadedHere, u"%1%2.zip"),
            u"\u201c%1%2.zip\u201d cannot be downloaded here.");
  EXPECT_EQ(HostTextWith(HostLanguage(u"DEWW"), THostText::OutsideDocumentation, u"example.com"),
            u"Au\u00dferhalb der Dokumentation: example.com");
}

// Active is the match the reader stands on, total the number found; shown is the finished text.
struct CountCase {
  std::u16string_view code;
  int active;
  int total;
  std::u16string_view shown;
};

class MatchCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(MatchCountTest, NumbersSwappedOrPlaceholderLeft) {
  const CountCase& c = GetParam();
  EXPECT_EQ(ToUtf8(MatchCount(HostLanguage(c.code), c.active, c.total)), ToUtf8(c.shown));
}

// Unequal numbers reveal a swap: 3 and 12 would read "12 of 3", which the German row with 12 twice
// could not show. XXWW is no known code and falls back to English.
INSTANTIATE_TEST_SUITE_P(HostText, MatchCountTest,
                         ::testing::Values(CountCase{u"ENWW", 3, 12, u"3 of 12"},
                                           CountCase{u"DEWW", 12, 12, u"12 von 12"},
                                           CountCase{u"JAWW", 1, 2, u"1 / 2 件"},
                                           CountCase{u"ZHCN", 2, 21, u"第 2 项，共 21 项"},
                                           CountCase{u"XXWW", 1, 100, u"1 of 100"}));

}  // namespace
}  // namespace dochost
