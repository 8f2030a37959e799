// The log's close step: when it writes, what it writes, and what the user is told.

#include <gtest/gtest.h>

#include "app/LogClose.h"
#include "base/Text.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

struct ArgumentCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::vector<std::u16string> arguments;  // after the executable's path
  bool writes;
};

// The switch counts only as the first argument and only as exactly "-log". Case, prefix and a
// trailing space each spoil the match, while further arguments after it change nothing.
const ArgumentCase kArguments[] = {
    {"NoArguments", {}, false},
    {"ExactSwitch", {u"-log"}, true},
    {"SwitchFollowedByOthers", {u"-log", u"extra", u"-x"}, true},
    {"UpperCase", {u"-LOG"}, false},
    {"SlashForm", {u"/log"}, false},
    {"DoubleDash", {u"--log"}, false},
    {"SwitchOnlySecond", {u"x", u"-log"}, false},
    {"SwitchWithTrailingSpace", {u"-log "}, false},
};

class LogSwitchTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(LogSwitchTest, WritesOnlyUnderExactFirstArgument) {
  FakeSystem system;
  FakeApplication application;
  TAppLog log;
  // One line is logged beforehand so that both outcomes can be told apart: a write saves this line
  // first and the closing line after it, while a quiet close leaves the count at 1.
  log.Add(u"Received command: file:///media/dvd/index.htm");
  // The executable's path comes first because log.txt is expected in its folder:
  // /media/dvd/dochost gives /media/dvd/log.txt.
  system.params = {u"/media/dvd/dochost"};
  for (const auto& a : GetParam().arguments) system.params.push_back(a);

  CloseLog(log, system, application);

  if (GetParam().writes) {
    // ASSERT rather than EXPECT, since the next lines index the first save and must not run when
    // there is none.
    ASSERT_EQ(system.saves.size(), 1u);
    EXPECT_EQ(system.saves[0].path, u"/media/dvd/log.txt");
    EXPECT_EQ(system.saves[0].lines,
              (std::vector<std::u16string>{u"Received command: file:///media/dvd/index.htm",
                                           u"Closing application"}));
    EXPECT_EQ(application.messages, std::vector<std::u16string>{u"Log file written!"});
  } else {
    EXPECT_TRUE(system.saves.empty());
    EXPECT_TRUE(application.messages.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  EXPECT_TRUE(application.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(LogClose, LogSwitchTest, ::testing::ValuesIn(kArguments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogClose, FailedWriteNamesFileAndReasonAndDoesNotConfirm) {
  FakeSystem system;
  FakeApplication application;
  TAppLog log;
  system.params = {u"/media/cdrom/dochost", u"-log"};
  system.saveError = u"Read-only file system";

  CloseLog(log, system, application);

  EXPECT_TRUE(application.messages.empty());
  ASSERT_EQ(application.errors.size(), 1u);
  // Only the path and the reason are looked for, so the rest of the message may be reworded
  // without breaking this test.
  EXPECT_NE(application.errors[0].find(u"/media/cdrom/log.txt"), std::u16string::npos);
  EXPECT_NE(application.errors[0].find(u"Read-only file system"), std::u16string::npos);
}

}  // namespace
}  // namespace dochost::testing
