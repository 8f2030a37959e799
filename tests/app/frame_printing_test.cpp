// Which document the reader's print takes from a page laid out in frames.

#include "app/FramePrinting.h"

#include <gtest/gtest.h>

#include "base/Text.h"

namespace dochost::testing {
namespace {

struct PrintCase {
  const char* name;
  double pageArea;
  std::vector<TFrameOnScreen> frames;
  std::u16string_view printed;  // empty: the window's page itself
};

const PrintCase kCases[] = {
    {"PageWithoutFramesPrintsItself", 1000, {}, u""},
    {"LastUsedFramePrintsEvenWhenSmaller",
     1000,
     {{u"file:///d/toc.htm", 200, 5, true}, {u"file:///d/ch1.htm", 800, 2, true}},
     u"file:///d/toc.htm"},
    {"UnusedFramesPrintTheLargest",
     1000,
     {{u"file:///d/toc.htm", 200, 0, true}, {u"file:///d/ch1.htm", 800, 0, true}},
     u"file:///d/ch1.htm"},
    // A page that embeds a small frame is what the reader reads, even after a click there.
    {"SmallEmbeddedFrameLeavesThePage", 1000, {{u"file:///d/video.htm", 300, 9, true}}, u""},
    {"HiddenFrameNeverPrints",
     1000,
     {{u"file:///d/hidden.htm", 0, 9, true}, {u"file:///d/ch1.htm", 900, 0, true}},
     u"file:///d/ch1.htm"},
    // A web page shown in a frame is not the manual: it neither prints nor counts.
    {"WebFrameNeitherPrintsNorCounts",
     1000,
     {{u"https://example.com/", 700, 9, false}, {u"file:///d/toc.htm", 300, 0, true}},
     u""},
    {"EqualFramesPrintTheFirst",
     1000,
     {{u"file:///d/a.htm", 500, 0, true}, {u"file:///d/b.htm", 500, 0, true}},
     u"file:///d/a.htm"},
};

class FramePrintingTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(FramePrintingTest, ReaderGetsTheDocumentTheyRead) {
  const PrintCase& c = GetParam();
  EXPECT_EQ(ToUtf8(FrameToPrint(c.pageArea, c.frames)), ToUtf8(c.printed));
}

INSTANTIATE_TEST_SUITE_P(FramePrinting, FramePrintingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
