#pragma once

#include <string_view>

namespace dochost {

// Whether an environment variable would let whoever starts the host reconfigure the browser
// engine: its switches (a debugging port among them), where its helper process and resources
// come from, or the sandbox helper. Such variables are cleared before the engine starts. The
// one that turns the sandbox off for root stays: it is the documented switch for root, where
// the sandbox cannot run at all.
bool IsEngineControlVariable(std::u16string_view name);

}  // namespace dochost
