// The Windows OS layer: the log file's bytes, replacing the file safely, the command line and
// the shell request. Runs on Windows or under Wine.

#include "platform/os/SystemWin.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/LogClose.h"
#include "app/Paths.h"
#include "base/Text.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// These tests check the Windows OS layer from the log's encoding to the request made to the shell.
// Lines become bytes in EncodeLogLines, ReplaceFileWith puts bytes in place of a file, and
// SaveLinesToFile is expected to give the result of both with the system's code page. The shell
// tests hand TWindowsSystem a function of their own, so no program is opened. Counting the direct
// entries of a folder reveals a temporary file left beside the log.
std::ptrdiff_t EntriesIn(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

// --- The log file's bytes ------------------------------------------------------------------------

struct EncodeCase {
  // Used as the test's name by the generator below, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  UINT codePage;        // the ANSI code page the file is written in
  std::u16string line;  // the one line logged
  std::string bytes;    // the whole file
};

// Three outcomes are covered for a character: its own bytes, a close form, or a question mark. In
// code page 1252, U+017C becomes z and the infinity sign becomes 8, while U+4E2D has no form and
// becomes one question mark, as does half a surrogate pair. In 932 and 950 each ideograph takes
// two bytes. Only the 65001 rows begin with the mark EF BB BF, even for an empty line.
const EncodeCase kEncodeCases[] = {
    {"Cp1252KeepsWhatItHas", 1252, u"\u00e9\u20ac\u2014\u2026\u2122", "\xE9\x80\x97\x85\x99\r\n"},
    {"Cp1252BestFitsWhatItLacks", 1252, u"\u017c\u0142\u0107\u0141 \u221e \u2212", "zlcL 8 -\r\n"},
    {"Cp1252DefaultCharacterWhereNoFormExists", 1252, u"a\u4e2d\u0410b", "a??b\r\n"},
    {"Cp1252LoneSurrogateIsOneDefaultCharacter", 1252, std::u16string(u"x\xD800y"), "x?y\r\n"},
    {"Cp1251CyrillicAndBestFitLatin", 1251, u"\u0410\u044f \u00e9", "\xC0\xFF e\r\n"},
    {"Cp932DoubleByteCharacters", 932, u"\u4e2d\u6587", "\x92\x86\x95\xB6\r\n"},
    {"Cp950DoubleByteCharacters", 950, u"\u4e2d\u6587", "\xA4\xA4\xA4\xE5\r\n"},
    {"Utf8GetsMarkAndKeepsEveryPlane", 65001, u"\u017c\u2014\U0001F600",
     "\xEF\xBB\xBF\xC5\xBC\xE2\x80\x94\xF0\x9F\x98\x80\r\n"},
    {"Utf8EmptyLineIsMarkAndCrLf", 65001, u"", "\xEF\xBB\xBF\r\n"},
    {"EmptyLineIsJustCrLf", 1252, u"", "\r\n"},
};

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, WritesTheCodePagesBytes) {
  EXPECT_EQ(EncodeLogLines({GetParam().line}, GetParam().codePage), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(LogFile, EncodeTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogFile, EveryLineEndsWithCrLfInOrderAndTheMarkComesOnce) {
  EXPECT_EQ(EncodeLogLines({u"one", u"two", u"Closing application"}, 1252),
            "one\r\ntwo\r\nClosing application\r\n");
  // The mark stands before the first line only; a second one before "two" would be a stray
  // character inside the text.
  EXPECT_EQ(EncodeLogLines({u"one", u"two"}, 65001), "\xEF\xBB\xBFone\r\ntwo\r\n");
}

TEST(LogFile, LongLineIsConvertedWhole) {
  // Longer than one conversion step, with a surrogate pair across the step's end.
  std::u16string line(std::size_t{1} << 20, u'\u00e9');
  line[line.size() - 1] = u'\xD83D';
  line += u"\xDE00z";
  const std::string bytes = EncodeLogLines({line}, 65001);
  // The whole is 2097160 bytes: 3 for the mark, 2 for each of 1048575 letters, 4 for the pair, 1
  // for z and 2 for the line end.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" + ToUtf8(line) + "\r\n");
}

// --- Replacing the file ------------------------------------------------------------------------

TEST(LogFile, ReplacesAnEarlierFileAndLeavesNothingElse) {
  TempFolder folder;
  const fs::path file = folder.path() / "log.txt";
  // The unnamed stream closes the file at the end of this statement, before the replacement
  // starts. The old text is longer than the new, so a leftover tail would show.
  std::ofstream(file) << "an older and much longer log from the run before";
  EXPECT_EQ(ReplaceFileWith(file.u16string(), "new\r\n"), u"");
  EXPECT_EQ(ReadFile(file), "new\r\n");
  EXPECT_EQ(EntriesIn(folder.path()), 1);
}

TEST(LogFile, CreatesTheFileWhereNoneWas) {
  TempFolder folder;
  const fs::path file = folder.path() / "log.txt";
  EXPECT_EQ(ReplaceFileWith(file.u16string(), "first\r\n"), u"");
  EXPECT_EQ(ReadFile(file), "first\r\n");
  EXPECT_EQ(EntriesIn(folder.path()), 1);
}

// What cannot be replaced stays as it was, no temporary file is left, and the reason is the
// system's text without its trailing line break.
TEST(LogFile, FailedReplaceKeepsWhatWasThereAndSaysWhy) {
  TempFolder folder;
  const fs::path target = folder.path() / "log.txt";
  // A folder under the log's name makes the replacement fail, and the file inside it shows whether
  // the folder was touched.
  fs::create_directory(target);
  std::ofstream(target / "inside.txt") << "kept";

  const std::u16string error = ReplaceFileWith(target.u16string(), "new\r\n");

  EXPECT_NE(error, u"");
  EXPECT_NE(error.back(), u'\n');
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(ReadFile(target / "inside.txt"), "kept");
  EXPECT_EQ(EntriesIn(folder.path()), 1);
}

TEST(LogFile, MissingFolderIsReportedNotIgnored) {
  TempFolder folder;
  const fs::path file = folder.path() / "missing" / "log.txt";
  const std::u16string error = ReplaceFileWith(file.u16string(), "x");
  // The exact reason is compared, so the failure must be the missing folder and not some later
  // error.
  EXPECT_EQ(error, SystemErrorText(ERROR_PATH_NOT_FOUND));
  // Zero entries also shows that the missing folder was not created on the way.
  EXPECT_EQ(EntriesIn(folder.path()), 0);
}

TEST(LogFile, ErrorWithoutSystemTextStillSaysWhichError) {
  // 0x2FFFFFFF is 805306367 in decimal. It has bit 29 set, which Windows keeps for applications'
  // own codes, so the system has no text for it.
  EXPECT_EQ(SystemErrorText(0x2FFFFFFF), u"System error 805306367");
}

// Through the interface the close step uses: the bytes are in the system's ANSI code page.
TEST(LogFile, SaveWritesTheAnsiCodePage) {
  TempFolder folder;
  const fs::path file = folder.path() / "log.txt";
  TWindowsSystem system;
  const std::vector<std::u16string> lines = {u"Received command: x\u00e9\u017c\u4e2d",
                                             u"Closing application"};
  EXPECT_EQ(system.SaveLinesToFile(file.u16string(), lines), u"");
  // The ANSI code page differs between machines, so the expected bytes are computed with GetACP
  // instead of being written out.
  EXPECT_EQ(ReadFile(file), EncodeLogLines(lines, GetACP()));
}

// --- Command line --------------------------------------------------------------------------------

struct CommandLineCase {
  const char* name;
  std::u16string commandLine;
  std::vector<std::u16string> arguments;  // after element 0, the executable's path
};

const CommandLineCase kCommandLines[] = {
    {"RelativeProgramNameIsReplaced", u"dochost -log", {u"-log"}},
    {"QuotedProgramPathWithSpaces",
     u"\"E:\\My Docs\\dochost.exe\" -log extra",
     {u"-log", u"extra"}},
    {"QuotedArgumentIsOneArgument", u"dochost.exe \"a b\" c", {u"a b", u"c"}},
    {"EscapedQuoteInsideAnArgument", u"dochost.exe \"say \\\"hi\\\"\"", {u"say \"hi\""}},
    {"BackslashesOfPathsStayLiteral", u"dochost.exe E:\\Docs\\ x", {u"E:\\Docs\\", u"x"}},
    {"NonAsciiArguments",
     u"dochost.exe Handb\u00fccher \u65e5\u672c",
     {u"Handb\u00fccher", u"\u65e5\u672c"}},
    {"NoArguments", u"dochost.exe", {}},
    {"EmptyCommandLine", u"", {}},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ArgumentsAreSplitAndElementZeroIsTheExecutable) {
  const std::u16string executable = u"E:\\Docs\\dochost.exe";
  std::vector<std::u16string> expected = {executable};
  expected.insert(expected.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_EQ(CommandLineArguments(GetParam().commandLine, executable), expected);
}

INSTANTIATE_TEST_SUITE_P(System, CommandLineTest, ::testing::ValuesIn(kCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(System, ElementZeroIsTheFullPathOfThisExecutable) {
  const auto params = TWindowsSystem().ParamStrs();
  ASSERT_FALSE(params.empty());
  const fs::path executable(params[0]);
  EXPECT_TRUE(executable.is_absolute());
  // The test program's own file name is fixed here and in the folder test below, so renaming the
  // build target means changing both.
  EXPECT_EQ(executable.filename(), fs::path("platform_win_tests.exe"));
  EXPECT_TRUE(fs::exists(executable));
  // The run-time library's own copy of the command line has as many arguments.
  EXPECT_EQ(params.size(), static_cast<std::size_t>(__argc));
}

// The log lands beside the executable: the host's folder logic works on the system's paths.
TEST(System, ExecutableFolderIsTheFolderHoldingTheExecutable) {
  const TWindowsSystem system;
  const std::u16string folder = ExecutableFolder(system);
  ASSERT_FALSE(folder.empty());
  // The folder ends with its separator, which lets a file name be appended directly, as the next
  // line does.
  EXPECT_EQ(folder.back(), u'\\');
  EXPECT_EQ(fs::path(folder + u"platform_win_tests.exe"), fs::path(system.ParamStrs()[0]));
}

// --- Shell request -------------------------------------------------------------------------------

struct ShellCall {
  HWND owner;
  std::optional<std::u16string> verb, file, parameters, directory;  // nullopt: a null pointer
  INT show;
};

// Copies the text, as the pointers need not outlive the call, and keeps a null pointer distinct
// from an empty string. The cast works because wchar_t has 16 bits on Windows.
std::optional<std::u16string> Text(LPCWSTR text) {
  if (text == nullptr) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

TEST(Shell, OpenAsksTheShellToOpenTheTargetAsIs) {
  std::vector<ShellCall> calls;
  // The function takes the parameters of ShellExecuteW and records them. It holds calls by
  // reference, so calls is declared first and outlives the system object.
  TWindowsSystem system([&calls](HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                 LPCWSTR directory, INT show) {
    calls.push_back({owner, Text(verb), Text(file), Text(parameters), Text(directory), show});
    // The shell reports success with a value above 32, so 42 stands for a request that worked.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
  });
  // Mixed separators, a percent escape, quotes, an ampersand and a surrogate pair would each show
  // if the target were normalised, decoded or quoted on the way.
  const std::u16string target = u"E:\\Docs\\Manuals/Read%20Me \"x\" & \u00e9\U0001F600.pdf";

  EXPECT_EQ(system.ShellOpen(target), u"");
  EXPECT_EQ(system.ShellOpen(u"http://www.example.com/support?id=7"), u"");

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, nullptr);
  EXPECT_EQ(calls[0].verb, u"OPEN");
  EXPECT_EQ(calls[0].file, target);
  // Parameters and directory arrive as empty strings; a null pointer would be recorded as nullopt
  // and fail here.
  EXPECT_EQ(calls[0].parameters, u"");
  EXPECT_EQ(calls[0].directory, u"");
  EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(calls[1].file, u"http://www.example.com/support?id=7");
}

// The shell's answer comes back as a reason the log can name.
struct ShellAnswerCase {
  // The number the shell returns in the form of an HINSTANCE.
  INT_PTR code;
  const char16_t* problem;
};

class ShellAnswerTest : public ::testing::TestWithParam<ShellAnswerCase> {};

TEST_P(ShellAnswerTest, FailureCodesBecomeReasons) {
  // GetParam is static, so the function needs no capture to reach the case's code.
  TWindowsSystem system([](HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) {
    return reinterpret_cast<HINSTANCE>(GetParam().code);
  });
  EXPECT_EQ(system.ShellOpen(u"E:\\Docs\\missing.pdf"), GetParam().problem);
}

// 33 is the lowest value that means success. The code 17 has no wording of its own and falls back
// to the general text with its number, and 0 is a failure with its own reason.
INSTANTIATE_TEST_SUITE_P(
    Shell, ShellAnswerTest,
    ::testing::Values(ShellAnswerCase{33, u""},
                      ShellAnswerCase{SE_ERR_FNF, u"the file was not found"},
                      ShellAnswerCase{SE_ERR_NOASSOC,
                                      u"no program is associated with this kind of file"},
                      ShellAnswerCase{SE_ERR_ACCESSDENIED, u"access was denied"},
                      ShellAnswerCase{0, u"the system is out of memory or resources"},
                      ShellAnswerCase{17, u"the shell refused it (error 17)"}));

}  // namespace
}  // namespace dochost::testing
