#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dochost {

// Whether an environment variable would let whoever starts the host reconfigure the browser
// engine: its switches (a debugging port among them), where its helper process and resources
// come from, or the sandbox helper. Such variables are cleared before the engine starts. The
// one that turns the sandbox off for root stays: it is the documented switch for root, where
// the sandbox cannot run at all.
bool IsEngineControlVariable(std::u16string_view name);

// The engine's switches that start its helper program through the dynamic loader `loader`, for
// a helper that cannot be executed itself (a medium without execute bits: a FAT stick, a DVD
// without Rock Ridge): the zygote, which forks the renderers into the sandbox as before, and
// the utility processes are then started as `loader helper ...`. None where the helper can be
// executed, where no loader is known, or where the loader's path holds a space (the engine
// splits a launch prefix at spaces).
std::vector<std::u16string> HelperLoaderSwitches(bool helperExecutable, std::u16string_view loader);

}  // namespace dochost
