/*
 * Turns the name a page-side report carries into its kind by scanning a small fixed table; the
 * match is exact and case-sensitive, so "Open" yields nothing.
 */
#include "app/Platform.h"

#include <utility>

namespace dochost {

std::optional<TPageReport> PageReportNamed(std::u16string_view name) {
  static constexpr std::pair<std::u16string_view, TPageReport> kNames[] = {
      {u"navigate", TPageReport::Navigate}, {u"open", TPageReport::NewWindow},
      {u"frame", TPageReport::FrameWritten}, {u"file", TPageReport::FileLink},
      {u"web", TPageReport::WebLink},       {u"print", TPageReport::Print},
  };
  for (const auto& [named, report] : kNames)
    if (named == name) return report;
  return std::nullopt;
}

}  // namespace dochost
