#pragma once

namespace dochost::search {

// Gives memory freed by the program back to the system. The parser threads of a build free
// many times the index's size once they end, and the C library keeps what they freed for
// threads that will not come: without this the host would hold it for as long as it runs.
void ReturnFreedMemory();

}  // namespace dochost::search
