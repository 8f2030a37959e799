// Memory given back through the GNU C library's own call: its per-thread arenas keep what
// ended threads freed.
#include <malloc.h>

#include "search/Memory.h"

namespace dochost::search {

void ReturnFreedMemory() {
  malloc_trim(0);
}

}  // namespace dochost::search
