// The diagnostic log's bounds: a page decides how much is logged, so neither the lines kept
// nor a single URL may grow without limit.

#include <gtest/gtest.h>

#include "base/AppLog.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

std::vector<std::u16string> Numbered(std::size_t from, std::size_t to) {
  std::vector<std::u16string> lines;
  for (std::size_t i = from; i < to; ++i) lines.push_back(ToDecimal(i));
  return lines;
}

struct BoundCase {
  const char* name;
  std::size_t added;
  std::size_t leftOut;  // lines dropped between the first and the most recent ones
};

const BoundCase kBounds[] = {
    {"NothingDroppedUpToBothLimits", TAppLog::kHeadLines + TAppLog::kTailLines, 0},
    {"OneLineOverDropsTheOldestOfTheTail", TAppLog::kHeadLines + TAppLog::kTailLines + 1, 1},
    {"AFloodKeepsTheFirstAndTheLatest", TAppLog::kHeadLines + TAppLog::kTailLines + 250000, 250000},
};

class LogBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(LogBoundTest, KeepsFirstAndLatestLinesAndSaysHowManyWereLeftOut) {
  const BoundCase& c = GetParam();
  TAppLog log;
  for (std::size_t i = 0; i < c.added; ++i) log.Add(ToDecimal(i));
  EXPECT_EQ(log.Added(), c.added);

  std::vector<std::u16string> expected = Numbered(0, TAppLog::kHeadLines);
  if (c.leftOut) expected.push_back(u"\u2026 (" + ToDecimal(c.leftOut) + u" lines left out)");
  const auto tail = Numbered(TAppLog::kHeadLines + c.leftOut, c.added);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_TRUE(log.Lines() == expected);
}

INSTANTIATE_TEST_SUITE_P(Log, LogBoundTest, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Log, ShortRunKeepsEveryLineInOrder) {
  TAppLog log;
  log.Add(u"a");
  log.Add(u"b");
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"a", u"b"}));
}

struct UrlCase {
  const char* name;
  std::u16string url;
  std::u16string logged;
};

const std::u16string kLimit(kLoggedUrlLength, u'a');

const UrlCase kUrls[] = {
    {"ShortUrlWhole", u"getlanguage://", u"getlanguage://"},
    {"ExactlyAtTheLimitWhole", kLimit, kLimit},
    {"LongerUrlCutWithItsLength", kLimit + u"bcd", kLimit + u"\u2026 (2003 characters)"},
    // A character outside the BMP straddling the cut is not split into a lone surrogate.
    {"SurrogatePairNotSplit", kLimit.substr(1) + u"\U0001F600x",
     kLimit.substr(1) + u"\u2026 (2002 characters)"},
};

class LoggedUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(LoggedUrlTest, CutsOnlyLongUrls) {
  EXPECT_EQ(ToUtf8(LoggedUrl(GetParam().url)), ToUtf8(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(Log, LoggedUrlTest, ::testing::ValuesIn(kUrls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
