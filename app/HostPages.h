#pragma once

// When the host shows its own page for a local file the engine could not load, and what that
// page says of the file.

#include <optional>

#include "app/HostText.h"

namespace dochost {

// What the host's page says of a local file whose load failed, from whether the host refused to
// read it (`outsideFolder`: it lies outside the documentation folder), whether something of that
// name `exists` and whether it is a `readableFile`: none for a readable file inside the folder,
// whose load failed for another reason the engine's own page names.
std::optional<THostText> FileNotOpened(bool outsideFolder, bool exists, bool readableFile);

}  // namespace dochost
