// Whether a Windows reader's browser runtime can be used, why not, what the reader is told and
// what -log records, and what the host gives the runtime.

#include "app/WebViewRuntime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/Text.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

constexpr std::u16string_view kMachineFolder =
    u"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\144.0.3719.77";
constexpr std::u16string_view kUserFolder =
    u"C:\\Users\\reader\\AppData\\Local\\Microsoft\\EdgeWebView\\Application\\140.0.3485.54";
constexpr std::u16string_view kOldFolder =
    u"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\120.0.2210.91";

struct ChoiceCase {
  const char* name;
  TRuntimeInstall machine;
  TRuntimeInstall user;
  TRuntimeArchitecture architecture;
  TRuntimeVerdict verdict;
  std::u16string_view hive;
  std::u16string_view library;
  std::u16string_view version;
};

const ChoiceCase kChoices[] = {
    {"MachineInstall",
     {std::u16string(kMachineFolder), true},
     {},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::Usable,
     u"HKLM",
     u"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\144.0.3719.77\\EBWebView\\x64"
     u"\\EmbeddedBrowserWebView.dll",
     u"144.0.3719.77"},
    {"UserInstallOnly32Bit",
     {},
     {std::u16string(kUserFolder), true},
     TRuntimeArchitecture::X86,
     TRuntimeVerdict::Usable,
     u"HKCU",
     u"C:\\Users\\reader\\AppData\\Local\\Microsoft\\EdgeWebView\\Application\\140.0.3485.54\\"
     u"EBWebView\\x86\\EmbeddedBrowserWebView.dll",
     u"140.0.3485.54"},
    {"MachineFirstWhereBothCan",
     {std::u16string(kMachineFolder), true},
     {std::u16string(kUserFolder), true},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::Usable,
     u"HKLM",
     {},
     u"144.0.3719.77"},
    {"UserWhereTheMachinesIsTooOld",
     {std::u16string(kOldFolder), true},
     {std::u16string(kUserFolder), true},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::Usable,
     u"HKCU",
     {},
     u"140.0.3485.54"},
    {"UserWhereTheMachinesLacksTheLibrary",
     {std::u16string(kMachineFolder), false},
     {std::u16string(kUserFolder), true},
     TRuntimeArchitecture::X86,
     TRuntimeVerdict::Usable,
     u"HKCU",
     {},
     u"140.0.3485.54"},
    {"NeitherRecorded", {}, {}, TRuntimeArchitecture::X64, TRuntimeVerdict::Missing, {}, {}, {}},
    {"LibraryMissingForThisArchitecture",
     {std::u16string(kMachineFolder), false},
     {},
     TRuntimeArchitecture::X86,
     TRuntimeVerdict::LibraryMissing,
     u"HKLM",
     u"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\144.0.3719.77\\EBWebView\\x86"
     u"\\EmbeddedBrowserWebView.dll",
     u"144.0.3719.77"},
    {"TooOld",
     {std::u16string(kOldFolder), true},
     {},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::TooOld,
     u"HKLM",
     {},
     u"120.0.2210.91"},
    {"OneBuildBeforeTheMinimum",
     {u"D:\\rt\\136.0.3240.43", true},
     {},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::TooOld,
     u"HKLM",
     {},
     u"136.0.3240.43"},
    {"TheMinimumItself",
     {u"D:\\rt\\136.0.3240.44\\", true},
     {},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::Usable,
     u"HKLM",
     u"D:\\rt\\136.0.3240.44\\EBWebView\\x64\\"
     u"EmbeddedBrowserWebView.dll",
     u"136.0.3240.44"},
    {"FolderNotNamedByVersion",
     {u"D:\\WebView", true},
     {},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::TooOld,
     u"HKLM",
     {},
     u"WebView"},
    // Where neither can, the machine's reason is given before the user's.
    {"MachineReasonFirst",
     {std::u16string(kOldFolder), true},
     {std::u16string(kUserFolder), false},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::TooOld,
     u"HKLM",
     {},
     u"120.0.2210.91"},
    {"UserReasonWhereTheMachineRecordsNone",
     {},
     {std::u16string(kOldFolder), true},
     TRuntimeArchitecture::X64,
     TRuntimeVerdict::TooOld,
     u"HKCU",
     {},
     u"120.0.2210.91"},
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.name;
}

class RuntimeChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RuntimeChoiceTest, InstallTakenOrWhyNone) {
  const ChoiceCase& c = GetParam();
  const TRuntimeChoice choice = ChooseRuntime(c.machine, c.user, c.architecture);
  EXPECT_EQ(choice.verdict, c.verdict);
  EXPECT_EQ(ToUtf8(choice.hive), ToUtf8(c.hive));
  if (!c.library.empty()) {
    EXPECT_EQ(ToUtf8(choice.library), ToUtf8(c.library));
  }
  EXPECT_EQ(ToUtf8(choice.version), ToUtf8(c.version));
  EXPECT_EQ(choice.failure, 0u);
}

INSTANTIATE_TEST_SUITE_P(WebViewRuntime, RuntimeChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebViewRuntime, VersionsComparedNumberByNumber) {
  const struct {
    std::u16string_view version;
    std::u16string_view minimum;
    bool atLeast;
  } cases[] = {
      {u"136.0.3240.44", u"136.0.3240.44", true},
      {u"136.0.3240.100", u"136.0.3240.44", true},  // not as text
      {u"99.0.9999.99", u"136.0.3240.44", false},
      {u"1000.0.0.0", u"136.0.3240.44", true},
      {u"136.1", u"136.0.3240.44", true},
      {u"136", u"136.0.0.0", true},
      {u"136.0.3240", u"136.0.3240.44", false},
      {u"", u"136.0.3240.44", false},
      {u"136..3240.44", u"136.0.3240.44", false},
      {u"136.0.3240.44 beta", u"136.0.3240.44", false},
      {u"-1.0.0.0", u"1.0.0.0", false},
      {u"4294967296.0.0.0", u"1.0.0.0", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RuntimeVersionAtLeast(c.version, c.minimum), c.atLeast)
        << ToUtf8(c.version) << " against " << ToUtf8(c.minimum);
}

TEST(WebViewRuntime, CreationCodesAreTheRulesReasons) {
  const TRuntimeChoice found =
      ChooseRuntime({std::u16string(kMachineFolder), true}, {}, TRuntimeArchitecture::X64);
  const struct {
    std::uint32_t result;
    TRuntimeVerdict verdict;
    std::uint32_t failure;
  } cases[] = {
      {0x00000000u, TRuntimeVerdict::Usable, 0},
      {0x00000001u, TRuntimeVerdict::Usable, 0},
      {0x80070002u, TRuntimeVerdict::Missing, 0x80070002u},
      {0x8007007Eu, TRuntimeVerdict::LibraryMissing, 0x8007007Eu},
      {0x80070057u, TRuntimeVerdict::Failed, 0x80070057u},
      {0x80004005u, TRuntimeVerdict::Failed, 0x80004005u},
  };
  for (const auto& c : cases) {
    const TRuntimeChoice after = AfterEnvironmentCreation(found, c.result);
    EXPECT_EQ(after.verdict, c.verdict) << std::hex << c.result;
    EXPECT_EQ(after.failure, c.failure) << std::hex << c.result;
    EXPECT_EQ(after.library, found.library);
  }
}

TEST(WebViewRuntime, LogLineNamesTheRuntimeOrWhyNone) {
  const auto x64 = TRuntimeArchitecture::X64;
  const TRuntimeChoice usable = ChooseRuntime({std::u16string(kMachineFolder), true}, {}, x64);
  const TRuntimeChoice noLibrary = ChooseRuntime({}, {u"D:\\rt\\140.0.3485.54", false}, x64);
  const struct {
    TRuntimeChoice choice;
    std::u16string_view line;
  } cases[] = {
      {usable,
       u"Using the WebView2 Runtime 144.0.3719.77 (HKLM): C:\\Program Files (x86)\\Microsoft\\"
       u"EdgeWebView\\Application\\144.0.3719.77\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"},
      {ChooseRuntime({}, {}, x64), u"No usable WebView2 Runtime: none is installed"},
      {AfterEnvironmentCreation(usable, 0x80070002u),
       u"No usable WebView2 Runtime: none is installed in C:\\Program Files (x86)\\Microsoft\\"
       u"EdgeWebView\\Application\\144.0.3719.77 (error 0x80070002)"},
      {noLibrary,
       u"No usable WebView2 Runtime: its library for x64 is missing: "
       u"D:\\rt\\140.0.3485.54\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"},
      {ChooseRuntime({u"D:\\rt\\120.0.2210.91", true}, {}, x64),
       u"No usable WebView2 Runtime: version 120.0.2210.91 is older than 136.0.3240.44: "
       u"D:\\rt\\120.0.2210.91"},
      {AfterEnvironmentCreation(usable, 0x80004005u),
       u"No usable WebView2 Runtime: it did not start: C:\\Program Files (x86)\\Microsoft\\"
       u"EdgeWebView\\Application\\144.0.3719.77\\EBWebView\\x64\\EmbeddedBrowserWebView.dll "
       u"(error 0x80004005)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(RuntimeLogLine(c.choice, x64)), ToUtf8(c.line));
}

// Every language: a reason of its own for each verdict, then where the runtime comes from.
TEST(WebViewRuntime, EveryLanguageSaysWhyAndWhereTheRuntimeComesFrom) {
  for (const THostLanguage& language : HostLanguages()) {
    const std::string code = ToUtf8(language.code);
    EXPECT_TRUE(RuntimeAdvice(language, TRuntimeVerdict::Usable).empty()) << code;
    std::set<std::u16string_view> reasons;
    for (const TRuntimeVerdict verdict :
         {TRuntimeVerdict::Missing, TRuntimeVerdict::TooOld, TRuntimeVerdict::LibraryMissing}) {
      const auto lines = RuntimeAdvice(language, verdict);
      ASSERT_EQ(lines.size(), 4u) << code;
      reasons.insert(lines[0]);
      EXPECT_NE(lines[0].find(u"WebView2"), std::u16string_view::npos) << code;
      EXPECT_NE(lines[1].find(u"Windows 11"), std::u16string_view::npos) << code;
      EXPECT_NE(lines[2].find(u"Windows 10"), std::u16string_view::npos) << code;
      EXPECT_NE(lines[2].find(u"WebView2"), std::u16string_view::npos) << code;
      EXPECT_FALSE(lines[3].empty()) << code;
      EXPECT_EQ(std::set<std::u16string_view>(lines.begin(), lines.end()).size(), 4u) << code;
    }
    EXPECT_EQ(reasons.size(), 3u) << code << ": a reason given for another";
    EXPECT_EQ(RuntimeAdvice(language, TRuntimeVerdict::Failed),
              RuntimeAdvice(language, TRuntimeVerdict::LibraryMissing))
        << code;
  }
  // The reader's display language chooses.
  FakeLocale german;
  german.language = 1031;
  EXPECT_EQ(ToUtf8(RuntimeAdvice(HostLanguage(german), TRuntimeVerdict::Missing)[1]),
            "Windows 11 bringt sie mit.");
  EXPECT_EQ(ToUtf8(RuntimeAdvice(HostLanguage(u"ENWW"), TRuntimeVerdict::TooOld)[0]),
            "The Microsoft Edge WebView2 Runtime on this computer is too old to show this "
            "documentation.");
}

TEST(WebViewRuntime, OptionsGiveTheReadersLanguageAndTheSdksVersion) {
  const struct {
    const char* name;
    std::uint16_t display;
    std::vector<TLocaleEntry> locales;
    std::u16string_view language;
  } cases[] = {
      {"ListedLanguage", 1031, {{1033, u"en-US"}, {1031, u"de-DE"}}, u"de-DE"},
      {"LanguageWithoutHostWords", 1029, {{1029, u"cs-CZ"}}, u"cs-CZ"},
      {"NotListedButTranslated", 1036, {{1033, u"en-US"}}, u"fr"},
      {"NeitherListedNorTranslated", 1029, {{1033, u"en-US"}}, u"en"},
  };
  for (const auto& c : cases) {
    FakeLocale locale;
    locale.language = c.display;
    locale.locales = c.locales;
    const TWebViewEnvironmentOptions options = WebViewEnvironmentOptions(locale);
    EXPECT_EQ(ToUtf8(options.language), ToUtf8(c.language)) << c.name;
    EXPECT_EQ(options.additionalBrowserArguments, u"") << c.name;
    EXPECT_EQ(options.targetCompatibleBrowserVersion, u"144.0.3719.77") << c.name;
  }
}

}  // namespace
}  // namespace dochost::testing
