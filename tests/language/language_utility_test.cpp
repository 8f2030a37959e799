#include "language/LanguageUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/AppLog.h"
#include "language/LocaleServices.h"

namespace dochost {

// Read-only view of the rows a resolver builds.
class TLanguageUtilityTestPeer {
 public:
  static const std::vector<TLanguageCode>& Items(const TLanguageUtility& utility) {
    return utility.LanguageItems;
  }
};

namespace {

class TFakeLocaleServices : public TLocaleServices {
 public:
  explicit TFakeLocaleServices(std::uint16_t language, std::vector<TLocaleEntry> locales = {})
      : language_(language), locales_(std::move(locales)) {}

  std::uint16_t GetUserDefaultUILanguage() const override {
    ++reads_;
    return language_;
  }
  const std::vector<TLocaleEntry>& Languages() const override {
    ++reads_;
    return locales_;
  }

  void SetLanguage(std::uint16_t language) { language_ = language; }
  int Reads() const { return reads_; }

 private:
  std::uint16_t language_;
  std::vector<TLocaleEntry> locales_;
  mutable int reads_ = 0;
};

std::u16string Resolve(std::uint16_t language) {
  TAppLog log;
  const TFakeLocaleServices locale(language);
  return TLanguageUtility(log, locale).GetLocaleName();
}

// --- Identifier to documentation language code -------------------------------------------------

struct TCodeCase {
  std::uint16_t language;  // display language identifier
  std::u16string code;     // documentation language code the resolver must answer
};

void PrintTo(const TCodeCase& c, std::ostream* os) {
  *os << "identifier " << c.language;
}

class ResolvedCode : public testing::TestWithParam<TCodeCase> {};

TEST_P(ResolvedCode, WrongRowOrMissingFallback) {
  EXPECT_EQ(Resolve(GetParam().language), GetParam().code);
}

// The host's own texts follow this lookup; it must land where the resolver lands.
TEST_P(ResolvedCode, QuietLookupWrongRowOrMissingFallback) {
  const TFakeLocaleServices locale(GetParam().language);
  EXPECT_EQ(DocumentationLanguageCode(locale), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, ResolvedCode,
    testing::Values(TCodeCase{1033, u"ENWW"},   // English - United States
                    TCodeCase{2057, u"ENWW"},   // English - United Kingdom
                    TCodeCase{1031, u"DEWW"},   // German - Germany
                    TCodeCase{3082, u"ESWW"},   // Spanish - Spain, modern sort
                    TCodeCase{1034, u"ENWW"},   // Spanish, traditional sort: not in the table
                    TCodeCase{1046, u"PTWW"},   // Portuguese - Brazil
                    TCodeCase{2070, u"PTWW"},   // Portuguese - Portugal
                    TCodeCase{2052, u"ZHCN"},   // Chinese - China: no "WW" suffix
                    TCodeCase{4100, u"ZHCN"},   // Chinese - Singapore
                    TCodeCase{1028, u"ZHTW"},   // Chinese - Taiwan
                    TCodeCase{3076, u"ZHTW"},   // Chinese - Hong Kong SAR
                    TCodeCase{5124, u"ZHTW"},   // Chinese - Macau SAR
                    TCodeCase{4, u"ZHCN"},      // Chinese (Simplified), neutral
                    TCodeCase{31748, u"ZHTW"},  // Chinese (Traditional), neutral
                    TCodeCase{1052, u"ALWW"},   // Albanian: "al", not ISO's "sq"
                    TCodeCase{1044, u"NOWW"},   // Norwegian (Bokmål)
                    TCodeCase{2068, u"NOWW"},   // Norwegian (Nynorsk)
                    TCodeCase{1111, u"KOWW"},   // Konkani shares Korean's code
                    TCodeCase{1042, u"KOWW"},   // Korean
                    TCodeCase{1066, u"VIWW"},   // Vietnamese: the last row
                    TCodeCase{1078, u"AFWW"},   // Afrikaans: the first row
                    TCodeCase{1106, u"ENWW"}),  // Welsh: outside the table
    [](const testing::TestParamInfo<TCodeCase>& info) {
      return "Id" + std::to_string(info.param.language);
    });

// --- The table itself ------------------------------------------------------------------------

std::vector<TLanguageCode> TableRows() {
  TAppLog log;
  const TFakeLocaleServices locale(1033);
  return TLanguageUtilityTestPeer::Items(TLanguageUtility(log, locale));
}

TEST(LanguageTable, RowMissingOrDuplicated) {
  const std::vector<TLanguageCode> rows = TableRows();
  ASSERT_EQ(rows.size(), 136u);
  std::set<std::int32_t> numbers;
  std::set<std::u16string> longCodes;
  for (const TLanguageCode& row : rows) {
    EXPECT_TRUE(numbers.insert(row.languageNum).second) << "languageNum " << row.languageNum;
    EXPECT_TRUE(longCodes.insert(row.languageCodeLong).second) << "languageNum " << row.languageNum;
  }
}

TEST(LanguageTable, QuietLookupDisagreesWithTheResolverOnARow) {
  for (const TLanguageCode& row : TableRows()) {
    const auto language = static_cast<std::uint16_t>(row.languageNum);
    const TFakeLocaleServices locale(language);
    EXPECT_EQ(DocumentationLanguageCode(locale), Resolve(language)) << "languageNum " << language;
  }
}

TEST(LanguageTable, DocumentationCodeMistyped) {
  std::map<std::u16string, int> rowsPerCode;
  for (const TLanguageCode& row : TableRows()) {
    ++rowsPerCode[row.languageCodeWW];
    // The code is the upper-cased short code plus "WW"; Chinese has the short code alone.
    std::u16string expected = row.languageCodeShort;
    std::transform(expected.begin(), expected.end(), expected.begin(), [](char16_t c) {
      return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    });
    if (expected != u"ZHCN" && expected != u"ZHTW") expected += u"WW";
    EXPECT_EQ(row.languageCodeWW, expected) << "languageNum " << row.languageNum;
  }
  EXPECT_EQ(rowsPerCode.size(), 67u);
  EXPECT_EQ(rowsPerCode[u"ARWW"], 16);
  EXPECT_EQ(rowsPerCode[u"ESWW"], 19);
  EXPECT_EQ(rowsPerCode[u"ENWW"], 13);
}

struct TRowCase {
  std::size_t index;  // position in the table, from 0
  TLanguageCode row;  // every field of the row at that position
};

void PrintTo(const TRowCase& c, std::ostream* os) {
  *os << "row " << c.index + 1;
}

class LanguageTableRow : public testing::TestWithParam<TRowCase> {};

// Also catches a constructor that stores a parameter in the wrong field.
TEST_P(LanguageTableRow, FieldMisplacedOrMistyped) {
  const std::vector<TLanguageCode> rows = TableRows();
  const TRowCase& c = GetParam();
  ASSERT_LT(c.index, rows.size());
  const TLanguageCode& row = rows[c.index];
  EXPECT_EQ(row.languageNum, c.row.languageNum);
  EXPECT_EQ(row.languageCodeLong, c.row.languageCodeLong);
  EXPECT_EQ(row.languageCodeShort, c.row.languageCodeShort);
  EXPECT_EQ(row.languageCodeWW, c.row.languageCodeWW);
  EXPECT_EQ(row.languageName, c.row.languageName);
}

INSTANTIATE_TEST_SUITE_P(
    SpotChecks, LanguageTableRow,
    testing::Values(
        // Arguments in constructor order: long code, name, number, short code, documentation code.
        TRowCase{0, {u"af-ZA", u"Afrikaans - South Africa", 1078, u"af", u"AFWW"}},
        TRowCase{1, {u"sq-AL", u"Albanian - Albania", 1052, u"al", u"ALWW"}},
        TRowCase{19, {u"Cy-az-AZ", u"Azeri (Cyrillic) - Azerbaijan", 2092, u"az", u"AZWW"}},
        TRowCase{30, {u"zh-CHS", u"Chinese (Simplified)", 4, u"zhcn", u"ZHCN"}},
        TRowCase{35, {u"div-MV", u"Dhivehi - Maldives", 1125, u"di", u"DIWW"}},
        TRowCase{80, {u"kok-IN", u"Konkani - India", 1111, u"ko", u"KOWW"}},
        TRowCase{85, {u"mk-MK", u"Macedonian (FYROM)", 1071, u"mk", u"MKWW"}},
        TRowCase{90, {u"nb-NO", u"Norwegian (Bokm\u00E5l) - Norway", 1044, u"no", u"NOWW"}},
        TRowCase{125, {u"syr-SY", u"Syriac - Syria", 1114, u"sy", u"SYWW"}},
        TRowCase{135, {u"vi-VN", u"Vietnamese - Vietnam", 1066, u"vi", u"VIWW"}}),
    [](const testing::TestParamInfo<TRowCase>& info) {
      return "Row" + std::to_string(info.param.index + 1);
    });

// --- What the resolver writes to the log -------------------------------------------------------

const std::vector<TLocaleEntry> kFourLocales = {
    {1025, u"ar-SA"}, {1031, u"de-DE"}, {1033, u"en-US"}, {2057, u"en-GB"}};

struct TLogCase {
  const char* name;                   // test name suffix
  std::uint16_t language;             // display language identifier
  std::vector<TLocaleEntry> locales;  // system locale list
  std::u16string code;                // expected answer
  std::vector<std::u16string> lines;  // every line the resolution appends, in order
};

void PrintTo(const TLogCase& c, std::ostream* os) {
  *os << c.name;
}

class ResolverLog : public testing::TestWithParam<TLogCase> {};

TEST_P(ResolverLog, LineMissingMisspelledOrScanNotStopped) {
  const TLogCase& c = GetParam();
  TAppLog log;
  const TFakeLocaleServices locale(c.language, c.locales);
  EXPECT_EQ(TLanguageUtility(log, locale).GetLocaleName(), c.code);
  EXPECT_EQ(log.Lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, ResolverLog,
    testing::Values(
        TLogCase{"LocaleAndRowFound",
                 1033,
                 kFourLocales,
                 u"ENWW",
                 {u"Language from GetUserDefaultUILanguage: 1033", u"Checking 1033 against 1025",
                  u"Checking 1033 against 1031", u"Checking 1033 against 1033", u"Found en-US",
                  u"Found ENWW in language utility."}},
        TLogCase{"NeitherLocaleNorRow",
                 1106,
                 kFourLocales,
                 u"ENWW",
                 {u"Language from GetUserDefaultUILanguage: 1106", u"Checking 1106 against 1025",
                  u"Checking 1106 against 1031", u"Checking 1106 against 1033",
                  u"Checking 1106 against 2057",
                  u"****Language not found in language utility.  Using EN!"}},
        // The scan explains; only the table decides.
        TLogCase{"LocaleButNoRow",
                 1106,
                 {{1106, u"cy-GB"}, {1033, u"en-US"}},
                 u"ENWW",
                 {u"Language from GetUserDefaultUILanguage: 1106", u"Checking 1106 against 1106",
                  u"Found cy-GB", u"****Language not found in language utility.  Using EN!"}},
        TLogCase{
            "EmptyLocaleList",
            1031,
            {},
            u"DEWW",
            {u"Language from GetUserDefaultUILanguage: 1031", u"Found DEWW in language utility."}},
        // Identifiers from 32768 up are written without a sign.
        TLogCase{"IdentifierAboveInt16",
                 58378,
                 {{58378, u"es-419"}},
                 u"ENWW",
                 {u"Language from GetUserDefaultUILanguage: 58378", u"Checking 58378 against 58378",
                  u"Found es-419", u"****Language not found in language utility.  Using EN!"}}),
    [](const testing::TestParamInfo<TLogCase>& info) { return std::string(info.param.name); });

// --- Lifetime
// -------------------------------------------------------------------------------------

TEST(LanguageUtility, DisplayLanguageReadAtConstructionInsteadOfPerRequest) {
  TAppLog log;
  TFakeLocaleServices locale(1033);
  const TLanguageUtility utility(log, locale);
  EXPECT_EQ(locale.Reads(), 0);
  EXPECT_TRUE(log.Lines().empty());

  locale.SetLanguage(1031);
  EXPECT_EQ(utility.GetLocaleName(), u"DEWW");
}

}  // namespace
}  // namespace dochost
