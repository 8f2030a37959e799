#pragma once

// What the navigation hook posts (scripts/navigation-hook.js), read from the runtime's JSON
// text of the message, and the hook's text as the host adds it to every document.

#include <optional>
#include <string>
#include <string_view>

namespace dochost {

struct TPageMessage {
  std::u16string Kind;
  std::u16string Url;
  std::u16string Features;
};

// A JSON object whose members are all strings, "kind" and "url" among them; none for anything
// else, which says nothing.
std::optional<TPageMessage> ReadPageMessage(std::u16string_view json);

// The navigation hook, filled in with the host's command prefixes and desktop link schemes.
std::u16string NavigationHookScript();

}  // namespace dochost
