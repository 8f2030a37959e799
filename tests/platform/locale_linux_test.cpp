/*
 * Checks how Linux locale settings become Windows language identifiers, and how those identifiers
 * travel on to a documentation language code. Fake environments built from maps are handed to the
 * code under test, so a case sets no variable in the real process. The first group of cases checks
 * the mapping alone. The second sends LANG through the locale services and the resolver, then
 * reads the answer and the log. The last tests examine the locale list itself: its order, its
 * names, and that instances share it.
 */
#include "platform/os/LocaleLinux.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/AppLog.h"
#include "language/LanguageUtility.h"

namespace dochost {
namespace {

// An environment of the given variables; all others are unset.
TEnvironmentReader Environment(std::map<std::string, std::string> variables) {
  // The closure owns the map, so a returned pointer is good only while that copy of the closure
  // lives and must not be kept beyond it.
  return [variables = std::move(variables)](const char* name) -> const char* {
    const auto it = variables.find(name);
    // An unset variable gives a null pointer, as getenv does, while one set to "" gives a pointer
    // to an empty string. The cases AllEmpty and AllUnset depend on this difference to reach both
    // paths.
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

// --- Environment to display language -----------------------------------------------------------

struct TEnvironmentCase {
  const char* name;                                // test name suffix
  std::map<std::string, std::string> environment;  // the variables that are set
  // 0 is expected when the setting names no known language, as for "xx_YY"; it is distinct from
  // 1033, which unset, "C" and "POSIX" settings give.
  std::uint16_t language;                          // the Windows language identifier expected
};

// GoogleTest finds this overload by argument type and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const TEnvironmentCase& c, std::ostream* os) {
  *os << c.name;
}

class DisplayLanguage : public testing::TestWithParam<TEnvironmentCase> {};

TEST_P(DisplayLanguage, WrongVariableOrWrongMapping) {
  EXPECT_EQ(DisplayLanguageFromEnvironment(Environment(GetParam().environment)),
            GetParam().language);
}

// An empty value or entry falls through to the next candidate: LANGUAGE ":fr_FR:de" skips the
// empty first entry and gives 1036, and "::" holds no entry, so LANG decides. The region selects
// within a language, de_CH giving 2055 where de_DE gives 1031, and an unknown region such as de_XX
// still gives 1031. A modifier matters only where it names a script: "@latin" turns sr_RS from
// 10266 into 9242, while "@euro" changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayLanguage,
    testing::Values(
        // Which variable wins.
        TEnvironmentCase{"LanguageBeforeLcAllAndLang",
                         {{"LANGUAGE", "de_DE"}, {"LC_ALL", "fr_FR"}, {"LANG", "it_IT"}},
                         1031},
        TEnvironmentCase{"FirstLanguageEntry", {{"LANGUAGE", "pt_BR:en"}}, 1046},
        TEnvironmentCase{"EmptyLanguageEntrySkipped", {{"LANGUAGE", ":fr_FR:de"}}, 1036},
        TEnvironmentCase{"EmptyLanguageIgnored", {{"LANGUAGE", ""}, {"LANG", "de_DE"}}, 1031},
        TEnvironmentCase{
            "OnlyColonsInLanguageIgnored", {{"LANGUAGE", "::"}, {"LANG", "it_IT"}}, 1040},
        TEnvironmentCase{"LcAllBeforeLcMessages",
                         {{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}},
                         1036},
        TEnvironmentCase{
            "LcMessagesBeforeLang", {{"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}}, 1031},
        TEnvironmentCase{"EmptyLcAllIgnored", {{"LC_ALL", ""}, {"LANG", "it_IT"}}, 1040},
        TEnvironmentCase{"LangAlone", {{"LANG", "ja_JP.UTF-8"}}, 1041},
        // How a setting maps.
        TEnvironmentCase{"LanguageWithoutRegion", {{"LANG", "de"}}, 1031},
        TEnvironmentCase{"EnglishWithoutRegion", {{"LANG", "en"}}, 1033},
        TEnvironmentCase{"CodeSetStripped", {{"LANG", "de_DE.UTF-8"}}, 1031},
        TEnvironmentCase{"OtherModifierIgnored", {{"LANG", "de_DE.UTF-8@euro"}}, 1031},
        TEnvironmentCase{"RegionKept", {{"LANG", "de_CH.UTF-8"}}, 2055},
        TEnvironmentCase{"UnknownRegionTakesLikelyOne", {{"LANG", "de_XX"}}, 1031},
        TEnvironmentCase{"ChineseTaiwan", {{"LANG", "zh_TW.UTF-8"}}, 1028},
        TEnvironmentCase{"ChineseChina", {{"LANG", "zh_CN.UTF-8"}}, 2052},
        TEnvironmentCase{"ChineseHongKong", {{"LANG", "zh_HK.UTF-8"}}, 3076},
        TEnvironmentCase{"PortugueseBrazil", {{"LANG", "pt_BR.UTF-8"}}, 1046},
        TEnvironmentCase{"NorwegianBokmal", {{"LANG", "nb_NO.UTF-8"}}, 1044},
        TEnvironmentCase{"SerbianCyrillicByDefault", {{"LANG", "sr_RS"}}, 10266},
        TEnvironmentCase{"SerbianLatinModifier", {{"LANG", "sr_RS@latin"}}, 9242},
        TEnvironmentCase{"UzbekLatinByDefault", {{"LANG", "uz_UZ.UTF-8"}}, 1091},
        TEnvironmentCase{"UzbekCyrillicModifier", {{"LANG", "uz_UZ@cyrillic"}}, 2115},
        TEnvironmentCase{"HyphenatedTag", {{"LANGUAGE", "es-ES"}}, 3082},
        TEnvironmentCase{"CLocale", {{"LANG", "C"}}, 1033},
        TEnvironmentCase{"CUtf8Locale", {{"LANG", "C.UTF-8"}}, 1033},
        TEnvironmentCase{"PosixLocale", {{"LC_ALL", "POSIX"}}, 1033},
        TEnvironmentCase{"AllEmpty", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", ""}}, 1033},
        TEnvironmentCase{"AllUnset", {}, 1033},
        TEnvironmentCase{"UnknownLanguage", {{"LANG", "xx_YY"}}, 0},
        TEnvironmentCase{"NotALocale", {{"LANG", "123"}}, 0}),
    [](const testing::TestParamInfo<TEnvironmentCase>& info) {
      // GoogleTest requires these suffixes to be unique and made of ASCII letters and digits, so a
      // new case name may hold no space or hyphen.
      return std::string(info.param.name);
    });

// --- End to end through the resolver -------------------------------------------------------------

struct TResolutionCase {
  const char* name;                     // test name suffix
  const char* lang;                     // value of LANG, the only variable set
  std::u16string code;                  // documentation language code expected
  // nullopt demands that no such line appears at all; it does not mean the line goes unchecked.
  std::optional<std::u16string> found;  // the "Found <locale>" line expected, if any
};

void PrintTo(const TResolutionCase& c, std::ostream* os) {
  *os << c.name;
}

class LinuxResolution : public testing::TestWithParam<TResolutionCase> {};

TEST_P(LinuxResolution, IdentifierOrLocaleNameLostOnTheWay) {
  const TResolutionCase& c = GetParam();
  TAppLog log;
  const TLinuxLocaleServices locale(Environment({{"LANG", c.lang}}));
  // The resolver appends its lines during this call, so the log must be read after it.
  EXPECT_EQ(TLanguageUtility(log, locale).GetLocaleName(), c.code);
  std::vector<std::u16string> foundLines;
  for (const std::u16string& line : log.Lines()) {
    // Two kinds of line begin with "Found ": "Found de-DE" from the locale scan and "Found DEWW in
    // language utility." from the code table. The suffix test drops the second kind, leaving just
    // the locale names.
    if (line.starts_with(u"Found ") && !line.ends_with(u" in language utility.")) {
      foundLines.push_back(line);
    }
  }
  if (c.found) {
    // Comparing whole vectors also fails when a second locale line is logged, not just when the
    // name is wrong.
    EXPECT_EQ(foundLines, std::vector<std::u16string>{*c.found});
  } else {
    EXPECT_TRUE(foundLines.empty());
  }
}

// Welsh and Unmappable both end at ENWW, so the code alone cannot tell them apart. The log does:
// cy_GB is in the locale list but has no row in the code table, while xx_YY is in neither.
INSTANTIATE_TEST_SUITE_P(
    Settings, LinuxResolution,
    testing::Values(TResolutionCase{"German", "de_DE.UTF-8", u"DEWW", u"Found de-DE"},
                    TResolutionCase{"ChineseTaiwan", "zh_TW.UTF-8", u"ZHTW", u"Found zh-TW"},
                    TResolutionCase{"Welsh", "cy_GB.UTF-8", u"ENWW", u"Found cy-GB"},
                    TResolutionCase{"Unmappable", "xx_YY", u"ENWW", std::nullopt}),
    [](const testing::TestParamInfo<TResolutionCase>& info) {
      return std::string(info.param.name);
    });

// --- The system locale list ----------------------------------------------------------------------

bool IsLanguageCountry(const std::u16string& name) {
  const auto dash = name.find(u'-');
  // Only the first hyphen counts, so a name with a script such as "zh-Hant-TW" passes here but
  // fails at the end, its country part being the seven characters "Hant-TW".
  if (dash == std::u16string::npos || dash < 2 || dash > 3) return false;
  for (std::size_t i = 0; i < dash; ++i) {
    if (name[i] < u'a' || name[i] > u'z') return false;
  }
  const std::u16string country = name.substr(dash + 1);
  const auto all = [&country](char16_t first, char16_t last) {
    for (const char16_t c : country) {
      if (c < first || c > last) return false;
    }
    return true;
  };
  // Two capital letters, or a UN M.49 area code such as "419".
  return (country.size() == 2 && all(u'A', u'Z')) || (country.size() == 3 && all(u'0', u'9'));
}

TEST(LinuxLocaleList, UnsortedDuplicatedOrBadlyNamedEntries) {
  // The services object is a temporary that is gone after this statement, so the reference is
  // usable only because the list belongs to the process and not to the instance.
  const std::vector<TLocaleEntry>& locales = TLinuxLocaleServices().Languages();
  // An empty list would otherwise pass, since the loop would check nothing.
  ASSERT_FALSE(locales.empty());
  for (std::size_t i = 0; i < locales.size(); ++i) {
    if (i > 0) {
      // Strictly less, so one comparison of neighbours rejects both a wrong order and a repeated
      // identifier.
      EXPECT_LT(locales[i - 1].LocaleID, locales[i].LocaleID) << "at index " << i;
    }
    EXPECT_TRUE(IsLanguageCountry(locales[i].LocaleName)) << "LocaleID " << locales[i].LocaleID;
  }
}

TEST(LinuxLocaleList, EntryMissingOrNamedAfterAnotherLocaleOfTheSameId) {
  std::map<std::uint16_t, std::u16string> byId;
  for (const TLocaleEntry& entry : TLinuxLocaleServices().Languages()) {
    // A repeated identifier would silently keep its last name here; the strict ordering test is
    // what catches repeats.
    byId[entry.LocaleID] = entry.LocaleName;
  }
  const std::map<std::uint16_t, std::u16string> expected = {
      {1031, u"de-DE"}, {1033, u"en-US"}, {2052, u"zh-CN"}, {1028, u"zh-TW"},
      {2057, u"en-GB"}, {3082, u"es-ES"}, {9242, u"sr-RS"}, {1044, u"nb-NO"}};
  for (const auto& [id, name] : expected) {
    // Indexing a missing identifier inserts an empty name, so an absent entry fails as a mismatch.
    // The insertion cannot disturb the neutral check below, which looks for other identifiers.
    EXPECT_EQ(byId[id], name) << "LocaleID " << id;
  }
  // Neutral identifiers stay out, the invariant locale (127) among them.
  for (const std::uint16_t neutral : {4, 7, 9, 127, 31748, 31770}) {
    EXPECT_EQ(byId.count(neutral), 0u) << "LocaleID " << neutral;
  }
}

TEST(LinuxLocaleList, RebuiltPerInstanceInsteadOfOncePerProcess) {
  // Both temporaries live until the comparison ends, so lists held per instance would have
  // different addresses and fail.
  EXPECT_EQ(&TLinuxLocaleServices().Languages(), &TLinuxLocaleServices().Languages());
}

}  // namespace
}  // namespace dochost
