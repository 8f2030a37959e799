#include "app/NavigationPolicy.h"

#include <algorithm>
#include <array>

#include "app/Platform.h"
#include "base/Text.h"

namespace dochost {

namespace {

constexpr std::array<std::u16string_view, 7> kEngineSchemes = {u"file",  u"http", u"https", u"data",
                                                               u"about", u"blob", u"qrc"};

}  // namespace

std::u16string SchemeOf(std::u16string_view url) {
  const auto colon = url.find(u':');
  if (colon == std::u16string_view::npos) return {};
  return AsciiLower(url.substr(0, colon));
}

bool EngineLoadsScheme(std::u16string_view scheme) {
  return std::find(kEngineSchemes.begin(), kEngineSchemes.end(), scheme) != kEngineSchemes.end();
}

bool IsDesktopLinkScheme(std::u16string_view scheme) {
  return std::find(kDesktopLinkSchemes.begin(), kDesktopLinkSchemes.end(), scheme) !=
         kDesktopLinkSchemes.end();
}

bool IsEmptyDocument(std::u16string_view url) {
  for (const std::u16string_view empty :
       {std::u16string_view(u"about:blank"), std::u16string_view(u"about:srcdoc")}) {
    if (url.substr(0, empty.size()) != empty) continue;
    const std::u16string_view rest = url.substr(empty.size());
    if (rest.empty() || rest.front() == u'#' || rest.front() == u'?') return true;
  }
  return false;
}

bool MayLoadFile(bool insideFolder, bool mainFrame, bool documentationShown) {
  return insideFolder || (mainFrame && documentationShown);
}

}  // namespace dochost
