#pragma once

#include <QString>

namespace dochost {

// What is missing of the files Qt and the browser engine need besides their libraries (the
// engine's helper program, its resources, its fallback locale), each named by its path,
// relative to the executable's folder when it lies inside it; empty when nothing is. A missing
// library never gets this far: the loader stops the program and names it on stderr.
QString MissingRuntimeParts();

}  // namespace dochost
