// Which folders of the temporary folder a starting host removes as left by a killed host.

#include <gtest/gtest.h>

#include "app/PrivateFolders.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

TEST(PrivateFolders, OnlyTheUsersOwnFoldersOfHostsThatNoLongerRunGo) {
  constexpr std::int64_t kHour = 3600;
  const struct {
    const char* name;
    TTempEntry entry;
    bool stale;
  } cases[] = {
      {"LockNobodyHolds", {u"dochost-a1B2c3", true, true, true, false, kHour}, true},
      {"LockARunningHostHolds", {u"dochost-a1B2c3", true, true, true, true, 30 * kHour}, false},
      // Made this moment by a host that has not taken its lock yet.
      {"LockNotYetTaken", {u"dochost-a1B2c3", true, true, true, false, 5}, false},
      {"NoLockADayOld", {u"dochost-a1B2c3", true, true, false, false, 25 * kHour}, true},
      {"NoLockRecent", {u"dochost-a1B2c3", true, true, false, false, kHour}, false},
      {"AnotherUsers", {u"dochost-a1B2c3", true, false, true, false, 30 * kHour}, false},
      {"ALinkNamedLikeOne", {u"dochost-a1B2c3", false, true, true, false, 30 * kHour}, false},
      {"OtherName", {u"dochost-test-a1B2c3", true, true, true, false, 30 * kHour}, false},
      {"ShorterName", {u"dochost-a1B2c", true, true, true, false, 30 * kHour}, false},
      {"NameWithADot", {u"dochost-a1B2.3", true, true, true, false, 30 * kHour}, false},
      {"AnotherProgramsFolder", {u"othersw-a1B2c3", true, true, true, false, 30 * kHour}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStalePrivateFolder(c.entry), c.stale) << c.name;
}

struct TemporaryFolderCase {
  const char* name;
  const char16_t* tmpdir;
  bool isFolder;
  const char16_t* folder;
};

const TemporaryFolderCase kTemporaryFolders[] = {
    {"AbsoluteAndThere", u"/var/tmp/reader", true, u"/var/tmp/reader"},
    {"Missing", u"/var/tmp/gone", false, u"/tmp"},
    {"Relative", u"tmp", true, u"/tmp"},
    {"DotRelative", u"./tmp", true, u"/tmp"},
    {"Empty", u"", false, u"/tmp"},
};

class TemporaryFolderTest : public ::testing::TestWithParam<TemporaryFolderCase> {};

TEST_P(TemporaryFolderTest, OnlyAnExistingAbsoluteFolderIsTaken) {
  EXPECT_EQ(TemporaryFolder(GetParam().tmpdir, GetParam().isFolder), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(PrivateFolders, TemporaryFolderTest,
                         ::testing::ValuesIn(kTemporaryFolders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
