// The Linux OS layer: the log file's bytes, replacing the file safely, and the shell.

#include <gtest/gtest.h>
#include <locale.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/Text.h"
#include "platform/os/OsLayer.h"
#include "platform/os/SystemLinux.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// A locale made for one test; the test is skipped where the system lacks it.
class Locale {
 public:
  explicit Locale(const char* name) : locale_(newlocale(LC_CTYPE_MASK, name, nullptr)) {}
  ~Locale() {
    if (locale_) freelocale(locale_);
  }
  locale_t get() const { return locale_; }

 private:
  locale_t locale_;
};

#define REQUIRE_LOCALE(l, name) \
  Locale l(name);               \
  if (!l.get()) GTEST_SKIP() << "locale " << name << " is not generated here"

struct EncodeCase {
  const char* name;
  const char* locale;
  std::u16string line;
  std::string bytes;  // the whole file for that one line
};

const EncodeCase kEncodeCases[] = {
    {"Utf8GetsMarkAndCrLf", "en_US.UTF-8", u"Received command: x\u017c\u2014",
     "\xEF\xBB\xBFReceived command: x\xC5\xBC\xE2\x80\x94\r\n"},
    {"Latin1KeepsWhatItHas", "en_US.ISO-8859-1", u"\u00e9t\u00e9 \u00f3", "\xE9t\xE9 \xF3\r\n"},
    {"Latin1BestFitsWhatItLacks", "en_US.ISO-8859-1", u"\u017c\u0142\u0107 \u2014 \u2026",
     "zlc -- ...\r\n"},
    {"Latin1SubstitutesWhatHasNoForm", "en_US.ISO-8859-1", u"a\u4e2db", "a?b\r\n"},
    // The C locale knows no close forms: only the substitution character is left.
    {"AsciiInTheCLocale", "C", u"caf\u00e9 \u4e2d", "caf? ?\r\n"},
    {"EmptyLineIsJustCrLf", "en_US.ISO-8859-1", u"", "\r\n"},
};

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, WritesTheUsersCharacterSet) {
  REQUIRE_LOCALE(locale, GetParam().locale);
  EXPECT_EQ(EncodeLogLines({GetParam().line}, locale.get()), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(LogFile, EncodeTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogFile, EveryLineEndsWithCrLfInOrder) {
  REQUIRE_LOCALE(locale, "en_US.ISO-8859-1");
  EXPECT_EQ(EncodeLogLines({u"one", u"two", u"Closing application"}, locale.get()),
            "one\r\ntwo\r\nClosing application\r\n");
}

TEST(LogFile, ReplacesAnEarlierFile) {
  TempFolder folder;
  const fs::path file = folder.path() / "log.txt";
  std::ofstream(file) << "an older and much longer log from the run before";
  EXPECT_EQ(ReplaceFileWith(file.string(), "new\r\n"), u"");
  EXPECT_EQ(ReadFile(file), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A write cut short (here by a file size limit, which binds root too) leaves the last good
// log in place and no temporary file behind.
TEST(LogFile, FailedWriteKeepsTheLastGoodFileAndSaysWhy) {
  TempFolder folder;
  const fs::path file = folder.path() / "log.txt";
  std::ofstream(file) << "last good log";
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::u16string error = ReplaceFileWith(file.string(), std::string(4096, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_NE(error, u"");
  EXPECT_EQ(ReadFile(file), "last good log");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(LogFile, NameTakenByAFolderIsReported) {
  TempFolder folder;
  fs::create_directories(folder.path() / "log.txt" / "inside");
  EXPECT_NE(ReplaceFileWith((folder.path() / "log.txt").string(), "x"), u"");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(LogFile, MissingFolderIsReportedNotIgnored) {
  EXPECT_NE(ReplaceFileWith("/nonexistent-dochost-folder/log.txt", "x"), u"");
}

// A recording xdg-open on PATH shows exactly what the shell was asked to open.
TEST(Shell, OpenerGetsTheTargetAsOneArgumentWithoutAShell) {
  TempFolder bin;
  const fs::path record = bin.path() / "record.txt";
  const fs::path opener = bin.path() / "xdg-open";
  // Written beside and renamed, so the record appears whole or not at all.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << record.string()
                        << ".part' && /bin/mv '" << record.string() << ".part' '" << record.string()
                        << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  const std::string oldPath = getenv("PATH");
  setenv("PATH", bin.path().c_str(), 1);

  char* argv[] = {const_cast<char*>("dochost")};
  TLinuxSystem system(1, argv);
  const std::u16string tricky = u"/docs/A file; rm -rf ~ $(x) `y` 'q'.pdf";
  EXPECT_EQ(system.ShellOpen(tricky), u"");
  setenv("PATH", oldPath.c_str(), 1);

  // The opener runs on its own; on a loaded machine it may take a while to start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFile(record), "1|" + ToUtf8(tricky) + "\n");
}

// An empty or relative entry of PATH names the folder the host was started in, which may be
// the documentation's own: an xdg-open lying there is never run.
struct PathCase {
  const char* name;
  const char* path;  // $B: a folder holding the real opener; the current folder holds another
  bool opened;       // the real opener ran; otherwise none was found
};

const PathCase kPaths[] = {
    {"EmptyFirstEntry", ":$B", true},
    {"EmptyLastEntry", "$B:", true},
    {"DotEntry", ".:$B", true},
    {"RelativeEntry", "here:$B", true},
    {"OnlyEmptyAndRelative", ":.:here::", false},
    {"Empty", "", false},
};

class ShellPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ShellPathTest, OnlyAbsoluteEntriesOfPathAreSearched) {
  TempFolder bin, current;
  fs::create_directories(current.path() / "here");
  const auto writeOpener = [](const fs::path& folder, const std::string& mark,
                              const fs::path& record) {
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\nprintf '" << mark << "\\n' >> '"
                                       << record.string() << "'\n";
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
  };
  const fs::path record = bin.path() / "record.txt";
  writeOpener(bin.path(), "real", record);
  writeOpener(current.path(), "current", record);
  writeOpener(current.path() / "here", "relative", record);
  std::string path = GetParam().path;
  for (std::size_t at; (at = path.find("$B")) != std::string::npos;)
    path.replace(at, 2, bin.path().string());
  const std::string oldPath = getenv("PATH");
  const fs::path oldFolder = fs::current_path();
  fs::current_path(current.path());
  setenv("PATH", path.c_str(), 1);
  char* argv[] = {const_cast<char*>("dochost")};
  TLinuxSystem system(1, argv);
  const std::u16string problem = system.ShellOpen(u"/docs/manual.pdf");
  setenv("PATH", oldPath.c_str(), 1);
  fs::current_path(oldFolder);
  if (!GetParam().opened) {
    EXPECT_EQ(problem, u"xdg-open was not found on PATH");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(record));
    return;
  }
  EXPECT_EQ(problem, u"");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadFile(record), "real\n");
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// What the host changes in its own environment after it starts (its private HOME, removed at
// exit; where the engine's helper lies on the medium) would misdirect the programs the opener
// starts: they get the environment the host was started with.
TEST(Shell, OpenerGetsTheReadersEnvironmentNotTheHostsOwn) {
  TempFolder bin;
  const fs::path record = bin.path() / "record.txt";
  const fs::path opener = bin.path() / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s|%s|%s\\n' \"$READER_SETTING\" \"$HOME\" "
                           "\"${QTWEBENGINEPROCESS_PATH-unset}\" "
                           "\"${QTWEBENGINE_CHROMIUM_FLAGS-unset}\" > '"
                        << record.string() << ".part' && /bin/mv '" << record.string() << ".part' '"
                        << record.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  const std::string oldPath = getenv("PATH");
  const char* oldHome = getenv("HOME");
  const std::string readerHome = oldHome ? oldHome : "";
  setenv("PATH", bin.path().c_str(), 1);
  setenv("READER_SETTING", "kept", 1);
  setenv("HOME", "/home/reader", 1);

  char* argv[] = {const_cast<char*>("dochost")};
  TLinuxSystem system(1, argv);
  setenv("HOME", "/tmp/dochost-private/home", 1);
  setenv("QTWEBENGINEPROCESS_PATH", "/media/docs/dochost-runtime/libexec/QtWebEngineProcess", 1);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--zygote-cmd-prefix=/lib64/ld-linux-x86-64.so.2", 1);
  EXPECT_EQ(system.ShellOpen(u"/docs/manual.pdf"), u"");
  setenv("PATH", oldPath.c_str(), 1);
  setenv("HOME", readerHome.c_str(), 1);
  unsetenv("READER_SETTING");
  unsetenv("QTWEBENGINEPROCESS_PATH");
  unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFile(record), "kept|/home/reader|unset|unset\n");
}

// An opener that cannot be started is reported, not lost on stderr.
struct OpenerCase {
  const char* name;
  const char* content;  // nullptr: no xdg-open on PATH
  const char16_t* problem;
};

class OpenerFailureTest : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(OpenerFailureTest, OpenerThatCannotStartIsReported) {
  TempFolder bin;
  if (GetParam().content) {
    std::ofstream(bin.path() / "xdg-open") << GetParam().content;
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  }
  const std::string oldPath = getenv("PATH");
  setenv("PATH", bin.path().c_str(), 1);
  char* argv[] = {const_cast<char*>("dochost")};
  TLinuxSystem system(1, argv);
  const std::u16string problem = system.ShellOpen(u"/docs/Guide.pdf");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, OpenerFailureTest,
    ::testing::Values(OpenerCase{"Missing", nullptr, u"xdg-open was not found on PATH"},
                      // Executable bits on something that is no program: exec fails.
                      OpenerCase{"NotAProgram",
                                 "\x7f"
                                 "ELF garbage",
                                 u"Exec format error"},
                      OpenerCase{"ScriptWithoutInterpreter", "#!/nonexistent/sh\n",
                                 u"No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(System, ExecutablePathComesFromTheSystemNotArgumentZero) {
  char* argv[] = {const_cast<char*>("some/relative/name"), const_cast<char*>("-log")};
  TLinuxSystem system(2, argv);
  const auto params = system.ParamStrs();
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(fs::path(params[0]), fs::canonical("/proc/self/exe"));
  EXPECT_EQ(params[1], u"-log");
}

// Runs a command and returns what it printed.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A medium without execute bits (a FAT stick, a DVD without Rock Ridge) is started through the
// dynamic loader; the program's folder must still be its own, not the loader's.
TEST(System, ExecutablePathIsTheProgramAlsoWhenTheLoaderStartsIt) {
  const fs::path built = DOCHOST_PRINT_PROGRAM_PATH;
  const fs::path folder = fs::temp_directory_path() / "dochost path test" / "Übersicht 文档";
  fs::remove_all(folder.parent_path());
  fs::create_directories(folder);
  const fs::path copy = folder / "dochost";
  fs::copy_file(built, copy);
  fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The second line printed: the loader the system starts the program with.
  const std::string printed = Output(Quoted(built.string()));
  const std::string rest = printed.substr(printed.find('\n') + 1);
  const std::string ld = rest.substr(0, rest.find('\n'));
  ASSERT_FALSE(ld.empty());

  struct Case {
    const char* name;
    std::string command;
    fs::path expected;
  };
  const Case cases[] = {
      {"started as a program", Quoted(built.string()), built},
      {"through the loader, absolute path", Quoted(ld) + " " + Quoted(copy.string()), copy},
      {"through the loader, relative to the working folder",
       "cd " + Quoted(folder.string()) + " && " + Quoted(ld) + " ./dochost", copy},
      {"through the loader, by a symbolic link",
       "ln -s " + Quoted(copy.string()) + " " + Quoted((folder.parent_path() / "link").string()) +
           " && " + Quoted(ld) + " " + Quoted((folder.parent_path() / "link").string()),
       copy},
  };
  for (const auto& c : cases) {
    const std::string out = Output(c.command);
    EXPECT_EQ(out.substr(0, out.find('\n')), c.expected.string()) << c.name;
  }
  fs::remove_all(folder.parent_path());
}

// The system's list of mappings writes a newline within a name as \012, as it writes those four
// characters themselves: a folder named with either is its own all the same.
TEST(System, ExecutablePathIsExactForEveryFolderName) {
  const fs::path built = DOCHOST_PRINT_PROGRAM_PATH;
  const std::string printed = Output(Quoted(built.string()));
  const std::string rest = printed.substr(printed.find('\n') + 1);
  const std::string ld = rest.substr(0, rest.find('\n'));
  ASSERT_FALSE(ld.empty());
  const fs::path top = fs::temp_directory_path() / "dochost name test";
  for (const char* name : {"Band\n2", "Band\\0122", "Band\\012\n\\012"}) {
    fs::remove_all(top);
    const fs::path copy = top / name / "dochost";
    fs::create_directories(copy.parent_path());
    fs::copy_file(built, copy);
    for (const std::string& command :
         {Quoted(copy.string()), Quoted(ld) + " " + Quoted(copy.string())}) {
      // The path, then a newline and the loader.
      const std::string out = Output(command);
      EXPECT_EQ(out.substr(0, copy.string().size() + 1), copy.string() + "\n") << command;
    }
  }
  fs::remove_all(top);
}

// The shipped program lies in the runtime folder and is started by the launcher beside it: the
// documentation folder is the launcher's, never the runtime folder or a folder merely named
// like it elsewhere in the path.
TEST(System, ShippedProgramInTheRuntimeFolderIsTheLauncherBesideIt) {
  const struct {
    std::u16string_view program, runtime, readers;
  } cases[] = {
      {u"/media/docs/dochost-runtime/dochost", u"dochost-runtime", u"/media/docs/dochost"},
      {u"/media/Handbuch für Geräte/dochost-runtime/dochost", u"dochost-runtime",
       u"/media/Handbuch für Geräte/dochost"},
      {u"/dochost-runtime/dochost", u"dochost-runtime", u"/dochost"},
      {u"/media/docs/dochost", u"dochost-runtime", u"/media/docs/dochost"},
      {u"/media/dochost-runtime/docs/dochost", u"dochost-runtime",
       u"/media/dochost-runtime/docs/dochost"},
      {u"/media/docs/my-dochost-runtime/dochost", u"dochost-runtime",
       u"/media/docs/my-dochost-runtime/dochost"},
      {u"/media/docs/dochost-runtime/dochost", u"", u"/media/docs/dochost-runtime/dochost"},
      {u"dochost", u"dochost-runtime", u"dochost"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadersProgram(c.program, c.runtime), c.readers) << ToUtf8(std::u16string(c.program));
}

TEST(System, CanExecuteFollowsTheFileMode) {
  const fs::path file = fs::temp_directory_path() / "dochost-can-execute";
  { std::ofstream(file) << "#!/bin/sh\n"; }
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_FALSE(CanExecute(FromUtf8(file.string())));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_exec);
  // Root may execute any file with an execute bit; everyone else by the bits that apply.
  EXPECT_TRUE(CanExecute(FromUtf8(file.string())));
  fs::remove(file);
}

}  // namespace
}  // namespace dochost::testing
