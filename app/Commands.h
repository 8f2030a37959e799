#pragma once

#include <array>
#include <string_view>

namespace dochost {

// The pseudo-URL prefixes through which pages ask the host for a service, in the order the
// bridge tests them. The browser layer's page-side hook is generated from this list.
inline constexpr std::u16string_view kOpenFolder = u"openfolder://";
inline constexpr std::u16string_view kOpenBrowser = u"openbrowser://";
inline constexpr std::u16string_view kChangeTitle = u"changetitle://";
inline constexpr std::u16string_view kChangeCloseMenu = u"changeclosemenu://";
inline constexpr std::u16string_view kGetLanguage = u"getlanguage://";

inline constexpr std::array<std::u16string_view, 5> kCommandPrefixes = {
    kOpenFolder, kOpenBrowser, kChangeTitle, kChangeCloseMenu, kGetLanguage};

// Whether `url` is a command: it holds one of the prefixes anywhere, as the bridge finds them.
inline bool IsCommandUrl(std::u16string_view url) {
  for (const auto prefix : kCommandPrefixes)
    if (url.find(prefix) != std::u16string_view::npos) return true;
  return false;
}

}  // namespace dochost
