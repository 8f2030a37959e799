// Where a search result opens: the frame that shows the documentation, or the window.

#include "app/SearchResults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dochost::testing {
namespace {

struct FrameCase {
  const char* name;
  TStartPage page;
  std::optional<std::size_t> frame;  // none: the window
};

const FrameCase kFrames[] = {
    {"PageWithoutFramesOpensInTheWindow", {{}, false}, std::nullopt},
    {"OnlyFrameOpensWhateverItsId", {{u"main"}, false}, 0},
    {"OnlyFrameWithoutIdOpens", {{u""}, false}, 0},
    {"ContentFrameOpensAmongOthers", {{u"toc", u"content", u"footer"}, false}, 1},
    {"FirstContentFrameOpens", {{u"toc", u"content", u"content"}, false}, 1},
    // Navigation beside the documentation: no frame says which one reads.
    {"FramesWithoutContentOpenInTheWindow", {{u"toc", u"main"}, false}, std::nullopt},
    {"ContentInOtherCaseIsAnotherId", {{u"toc", u"Content"}, false}, std::nullopt},
    {"ContentInOtherCaseOpensInQuirksMode", {{u"toc", u"CONTENT"}, true}, 1},
    {"ContentAfterItsOtherCaseOpensOutsideQuirksMode", {{u"Content", u"content"}, false}, 1},
    {"IdThatOnlyStartsWithContentIsAnother", {{u"toc", u"contents"}, true}, std::nullopt},
};

class SearchResultFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SearchResultFrameTest, ResultOpensWhereTheReaderReads) {
  EXPECT_EQ(SearchResultFrame(GetParam().page), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(SearchResults, SearchResultFrameTest, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
