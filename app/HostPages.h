#pragma once

// When the host shows its own page for a local file the engine could not load, and what that
// page says of the file.

#include <optional>

#include "app/HostText.h"

namespace dochost {

// What the host's page says of a local file whose load failed, from whether something of that
// name `exists` and whether it is a `readableFile`: none for a readable file, whose load
// failed for another reason the engine's own page names.
std::optional<THostText> FileNotOpened(bool exists, bool readableFile);

}  // namespace dochost
