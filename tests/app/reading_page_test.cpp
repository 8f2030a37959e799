// Which navigations move the reader to another page of their own.

#include "app/ReadingPage.h"

#include <gtest/gtest.h>

namespace dochost::testing {
namespace {

struct ReadingCase {
  const char* name;
  std::u16string_view url;
  bool accepted;
  bool reading;
};

const ReadingCase kCases[] = {
    {"DocumentationPageLetThroughIsRead", u"file:///d/ch1.htm", true, true},
    {"FrameOrAnchorOfAPageIsRead", u"file:///d/toc.htm#part2", true, true},
    {"SchemeInCapitalsIsStillAFile", u"FILE:///d/ch1.htm", true, true},
    // A page the window stopped is never shown, so the reader is still where they were.
    {"RefusedPageIsNotRead", u"file:///d/ch1.htm", false, false},
    {"WebPageIsNotTheDocumentation", u"https://example.com/manual.htm", true, false},
    {"HostsOwnMessagePageIsNotRead", u"data:text/html,<p>Not found</p>", true, false},
    {"EmptyFrameIsNotRead", u"about:blank", true, false},
    {"FileNamedInAnotherSchemeIsNotRead", u"https://example.com/file:///d/ch1.htm", true, false},
};

class ReadingPageTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingPageTest, OnlyALocalPageLetThroughBecomesThePageRead) {
  EXPECT_EQ(BecomesReadingPage(GetParam().url, GetParam().accepted), GetParam().reading);
}

INSTANTIATE_TEST_SUITE_P(ReadingPage, ReadingPageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
