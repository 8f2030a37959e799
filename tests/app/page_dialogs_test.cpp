// Which pages' scripts get the host's dialogs.

#include <gtest/gtest.h>

#include "app/PageDialogs.h"
#include "app/Text.h"

namespace dochost::testing {
namespace {

TEST(PageDialogs, OnlyTheDocumentationsFilesSpeakThroughTheHostsDialogs) {
  const struct {
    std::u16string_view origin;
    bool shown;
  } cases[] = {
      // The engine names a local file's origin by its scheme alone.
      {u"file:///", true},
      {u"file://", true},
      {u"FILE:///", true},
      {u"http://127.0.0.1:8000", false},
      {u"https://example.com", false},
      {u"data:", false},
      {u"blob:http://example.com/x", false},
      {u"about:blank", false},
      {u"qrc:", false},
      // No origin the engine could name: nothing vouches for it.
      {u"", false},
      {u"file", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowsPageDialog(c.origin), c.shown) << ToUtf8(c.origin);
}

}  // namespace
}  // namespace dochost::testing
