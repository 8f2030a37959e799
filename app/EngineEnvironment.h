#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dochost {

// Whether the host keeps a variable of the environment it was started with. Whoever starts
// the host does not get to reconfigure the browser engine or Qt through it: the engine's
// switches (a debugging port among them), its helper and resource paths, the sandbox helper,
// the Windows browser runtime's variables (its browser and user data folders, switches,
// channel and script debugger; under any case, as Windows reads them), where TLS secrets are written, where Qt loads plugins from, which platform it draws on
// (a remote-display server among them) and how it logs are cleared. What belongs to the
// reader's desktop stays: the display, the locale, fonts, the input method, accessibility,
// and the switch that turns the sandbox off for root, where it cannot run at all. Qt's
// platform stays only when it names a desktop's display; `value` is the variable's value.
bool KeepsEnvironmentVariable(std::u16string_view name, std::u16string_view value);

// The engine's switches that start its helper program through the dynamic loader `loader`, for
// a helper that cannot be executed itself (a medium without execute bits: a FAT stick, a DVD
// without Rock Ridge): the zygote, which forks the renderers into the sandbox as before, and
// the utility processes are then started as `loader helper ...`. None where the helper can be
// executed, where no loader is known, or where the loader's path holds a space (the engine
// splits a launch prefix at spaces).
std::vector<std::u16string> HelperLoaderSwitches(bool helperExecutable, std::u16string_view loader);

}  // namespace dochost
