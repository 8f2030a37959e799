#pragma once

#include <string_view>

namespace dochost {

// Whether the host keeps a variable of the environment it was started with. Whoever starts
// the host does not get to reconfigure the browser engine or Qt through it: the engine's
// switches (a debugging port among them), its helper and resource paths, the sandbox helper,
// where TLS secrets are written, where Qt loads plugins from, which platform it draws on
// (a remote-display server among them) and how it logs are cleared. What belongs to the
// reader's desktop stays: the display, the locale, fonts, the input method, accessibility,
// and the switch that turns the sandbox off for root, where it cannot run at all. Qt's
// platform stays only when it names a desktop's display; `value` is the variable's value.
bool KeepsEnvironmentVariable(std::u16string_view name, std::u16string_view value);

}  // namespace dochost
