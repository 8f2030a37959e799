// The Windows locale services: the system locale list from the Win32 locale API, and the
// language resolver's answers from the real system. Runs on Windows or under Wine.

#include "platform/os/LocaleWin.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/AppLog.h"
#include "base/Text.h"
#include "language/LanguageUtility.h"
#include "platform/os/SystemWin.h"
#include "tests/support/Fakes.h"

namespace dochost {

bool operator==(const TLocaleEntry& a, const TLocaleEntry& b) {
  return a.LocaleID == b.LocaleID && a.LocaleName == b.LocaleName;
}

void PrintTo(const TLocaleEntry& entry, std::ostream* os) {
  *os << entry.LocaleID << " " << ToUtf8(entry.LocaleName);
}

namespace {

// --- Building the list from the system's answers -------------------------------------------------

// What a system answers for one locale.
struct FakeLocaleInfo {
  std::u16string abbreviation;  // LOCALE_SABBREVLANGNAME
  std::u16string language;      // LOCALE_SISO639LANGNAME
  std::u16string country;       // LOCALE_SISO3166CTRYNAME
};

TLocaleInfoReader FakeLocaleReader(std::map<LCID, FakeLocaleInfo> locales) {
  return [locales = std::move(locales)](LCID locale, LCTYPE item) -> std::u16string {
    const auto it = locales.find(locale);
    if (it == locales.end()) return {};
    switch (item) {
      case LOCALE_SABBREVLANGNAME:
        return it->second.abbreviation;
      case LOCALE_SISO639LANGNAME:
        return it->second.language;
      case LOCALE_SISO3166CTRYNAME:
        return it->second.country;
      default:
        return {};
    }
  };
}

const std::map<LCID, FakeLocaleInfo> kFakeLocales = {
    {0x0407, {u"DEU", u"de", u"DE"}},  {0x0409, {u"ENU", u"en", u"US"}},
    {0x0404, {u"CHT", u"zh", u"TW"}},  {0x10407, {u"DEU", u"de", u"DE"}},  // phone book sort
    {0x0466, {u"ZZZ", u"bin", u"NG"}}, {0x1C0C, {u"FRB", u"fr", u"029"}},
    {0x0480, {u"", u"ug", u"CN"}},  // no abbreviated name
};

struct ListCase {
  const char* name;
  std::vector<LCID> enumerated;        // what EnumSystemLocalesW reports, in its order
  std::vector<TLocaleEntry> expected;  // the list made of them
};

const ListCase kListCases[] = {
    {"KeepsTheEnumerationOrder",
     {0x0409, 0x0404, 0x0407},
     {{1033, u"en-US"}, {1028, u"zh-TW"}, {1031, u"de-DE"}}},
    {"LeavesOutLocalesWithoutAbbreviatedName",
     {0x0407, 0x0480, 0x0409},
     {{1031, u"de-DE"}, {1033, u"en-US"}}},
    {"LeavesOutLocalesTheSystemKnowsNothingOf", {0x0407, 0x7777}, {{1031, u"de-DE"}}},
    {"PlaceholderAbbreviationIsKept", {0x0466}, {{1126, u"bin-NG"}}},
    {"IdentifierIsTheLanguagePartOnly", {0x10407}, {{1031, u"de-DE"}}},
    {"NumericRegionIsKept", {0x1C0C}, {{7180, u"fr-029"}}},
    {"EmptyEnumeration", {}, {}},
};

class LocaleListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(LocaleListTest, EntriesFollowTheSystemsAnswers) {
  EXPECT_EQ(LocaleListFrom(GetParam().enumerated, FakeLocaleReader(kFakeLocales)),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleListTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The real list -------------------------------------------------------------------------------

TEST(SystemLocales, ListIsBuiltOnceForTheProcess) {
  const TWindowsLocaleServices first;
  const TWindowsLocaleServices second;
  EXPECT_EQ(&first.Languages(), &second.Languages());
  EXPECT_EQ(&first.Languages(), &first.Languages());
}

bool IsLanguageCountry(const std::u16string& name) {
  const auto dash = name.find(u'-');
  if (dash == std::u16string::npos || dash < 2 || dash > 3) return false;
  if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash),
                   [](char16_t c) { return c >= u'a' && c <= u'z'; }))
    return false;
  const std::u16string country = name.substr(dash + 1);
  const auto all = [&country](char16_t first, char16_t last) {
    return std::all_of(country.begin(), country.end(),
                       [&](char16_t c) { return c >= first && c <= last; });
  };
  // Two capital letters, or a UN M.49 area code such as "029".
  return (country.size() == 2 && all(u'A', u'Z')) || (country.size() == 3 && all(u'0', u'9'));
}

TEST(SystemLocales, EveryNameIsLanguageDashCountry) {
  for (const TLocaleEntry& entry : TWindowsLocaleServices().Languages())
    EXPECT_TRUE(IsLanguageCountry(entry.LocaleName))
        << entry.LocaleID << " '" << ToUtf8(entry.LocaleName) << "'";
}

const TLocaleEntry kKnownLocales[] = {
    {1031, u"de-DE"}, {1033, u"en-US"}, {2057, u"en-GB"}, {1028, u"zh-TW"},
    {2052, u"zh-CN"}, {3082, u"es-ES"}, {1106, u"cy-GB"}, {1044, u"nb-NO"},
};

class KnownLocaleTest : public ::testing::TestWithParam<TLocaleEntry> {};

TEST_P(KnownLocaleTest, ListHoldsTheLocaleUnderItsName) {
  const std::vector<TLocaleEntry>& list = TWindowsLocaleServices().Languages();
  EXPECT_NE(std::find(list.begin(), list.end(), GetParam()), list.end());
}

// "de-DE" is named deDE.
std::string CaseName(const ::testing::TestParamInfo<TLocaleEntry>& info) {
  std::string name = ToUtf8(info.param.LocaleName);
  std::erase(name, '-');
  return name;
}

INSTANTIATE_TEST_SUITE_P(SystemLocales, KnownLocaleTest, ::testing::ValuesIn(kKnownLocales),
                         CaseName);

// --- The user's locale ---------------------------------------------------------------------------
// Wine takes the display language and the ANSI code page from the process's POSIX locale
// (LC_ALL, LC_MESSAGES, LANG) and quietly falls back to English (1033) and code page 1252
// when that locale is not generated. ctest runs each case below in its own process with its
// LANG; run by hand in another locale, a case is skipped.

struct UserLocaleCase {
  const char* name;               // the case's name, as ctest selects it
  const char* lang;               // the LANG the case runs under
  std::uint16_t displayLanguage;  // what GetUserDefaultUILanguage answers there
  UINT ansiCodePage;              // what GetACP answers there
  std::u16string code;            // the documentation language code
  std::u16string found;           // the resolver's "Found <locale>" line
  std::u16string last;            // the resolver's last line
  std::u16string logged;          // a line written to the log file
  std::string bytes;              // the log file's bytes for that line
};

void PrintTo(const UserLocaleCase& c, std::ostream* os) {
  *os << c.name;
}

const UserLocaleCase kUserLocales[] = {
    {"German", "de_DE.UTF-8", 1031, 1252, u"DEWW", u"Found de-DE",
     u"Found DEWW in language utility.", u"Gr\u00fc\u00df \u017c\u2014", "Gr\xFC\xDF z\x97\r\n"},
    {"ChineseTaiwan", "zh_TW.UTF-8", 1028, 950, u"ZHTW", u"Found zh-TW",
     u"Found ZHTW in language utility.", u"\u4e2d\u6587 \u00e9", "\xA4\xA4\xA4\xE5 e\r\n"},
    {"Welsh", "cy_GB.UTF-8", 1106, 1252, u"ENWW", u"Found cy-GB",
     u"****Language not found in language utility.  Using EN!", u"\u0175\u00e2", "w\xE2\r\n"},
};

// The POSIX locale setting the process's messages follow.
std::string MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

class UserLocaleTest : public ::testing::TestWithParam<UserLocaleCase> {
 protected:
  void SetUp() override {
    if (MessagesLocale() != GetParam().lang)
      GTEST_SKIP() << "runs with LANG=" << GetParam().lang << " (ctest sets it)";
    ASSERT_EQ(GetUserDefaultUILanguage(), GetParam().displayLanguage)
        << "Wine did not take the display language from " << GetParam().lang
        << ": is that glibc locale generated (localedef)?";
    ASSERT_EQ(GetACP(), GetParam().ansiCodePage);
  }
};

TEST_P(UserLocaleTest, ResolverAnswersFromTheSystemsLanguage) {
  const UserLocaleCase& c = GetParam();
  TAppLog log;
  const TWindowsLocaleServices locale;
  EXPECT_EQ(TLanguageUtility(log, locale).GetLocaleName(), c.code);
  const std::vector<std::u16string>& lines = log.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(),
            u"Language from GetUserDefaultUILanguage: " + ToDecimal(c.displayLanguage));
  EXPECT_EQ(lines[lines.size() - 2], c.found);
  EXPECT_EQ(lines.back(), c.last);
}

TEST_P(UserLocaleTest, LogFileIsInTheUsersCodePage) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder.path() / "log.txt";
  TWindowsSystem system;
  ASSERT_EQ(system.SaveLinesToFile(file.u16string(), {GetParam().logged}), u"");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(UserLocale, UserLocaleTest, ::testing::ValuesIn(kUserLocales),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost
