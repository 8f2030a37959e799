// The kinds of report a browser control's page-side code sends, read once from their names.

#include <gtest/gtest.h>

#include <optional>

#include "app/Platform.h"

namespace dochost::testing {
namespace {

TEST(PageReports, EachNameIsItsKindAndNothingElseIsAny) {
  const struct {
    std::u16string_view name;
    std::optional<TPageReport> kind;
  } cases[] = {
      {u"navigate", TPageReport::Navigate}, {u"open", TPageReport::NewWindow},
      {u"frame", TPageReport::FrameWritten}, {u"file", TPageReport::FileLink},
      {u"web", TPageReport::WebLink},       {u"print", TPageReport::Print},
      {u"Navigate", std::nullopt},          {u"navigate ", std::nullopt},
      {u"", std::nullopt},                  {u"command", std::nullopt},
  };
  int row = 0;
  for (const auto& c : cases) EXPECT_EQ(PageReportNamed(c.name), c.kind) << "row " << row++;
}

}  // namespace
}  // namespace dochost::testing
