// Which pages' scripts get the host's dialogs.

#include <gtest/gtest.h>

#include "app/PageDialogs.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

TEST(PageDialogs, OnlyTheDocumentationsFilesSpeakThroughTheHostsDialogs) {
  const struct {
    std::u16string_view origin;
    bool windowShowsDocumentation;
    bool shown;
  } cases[] = {
      // The engine names a local file's origin by its scheme alone.
      {u"file:///", true, true},
      {u"file://", true, true},
      {u"FILE:///", true, true},
      {u"http://127.0.0.1:8000", true, false},
      {u"https://example.com", true, false},
      {u"data:", true, false},
      {u"blob:http://example.com/x", true, false},
      {u"about:blank", true, false},
      {u"qrc:", true, false},
      // No origin the engine could name: nothing vouches for it.
      {u"", true, false},
      {u"file", true, false},
      // A file from outside the folder, shown as the window's page after a documentation link:
      // its origin reads like the documentation's.
      {u"file:///", false, false},
      {u"http://127.0.0.1:8000", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowsPageDialog(c.origin, c.windowShowsDocumentation), c.shown)
        << ToUtf8(c.origin) << " " << c.windowShowsDocumentation;
}

TEST(PageDialogs, PopupSpeaksForTheDocumentationOnlyWhileItShowsIt) {
  const struct {
    std::u16string_view url;
    bool urlIsDocumentation;
    bool shows;
  } cases[] = {
      {u"file:///docs/help/popup.htm", true, true},
      // Written by its documentation opener: the empty page's address, or none yet.
      {u"about:blank", false, true},
      {u"", false, true},
      // Led on to a file from outside the folder, or to the web.
      {u"file:///tmp/other.htm", false, false},
      {u"https://example.com/", false, false},
      {u"about:srcdoc", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PopupShowsDocumentation(c.url, c.urlIsDocumentation), c.shows) << ToUtf8(c.url);
}

TEST(PageDialogs, RefusedQuestionKeepsNobodyOnThePage) {
  EXPECT_FALSE(RefusedQuestionAnswer(TPageQuestion::Confirm));
  EXPECT_TRUE(RefusedQuestionAnswer(TPageQuestion::Leave));
}

}  // namespace
}  // namespace dochost::testing
