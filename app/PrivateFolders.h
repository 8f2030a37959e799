#pragma once

#include <cstdint>
#include <string>

namespace dochost {

// An entry of the temporary folder, as the host finds it at start.
struct TTempEntry {
  std::u16string name;
  bool folder = false;          // a folder itself, not a link to one
  bool ownedByUser = false;     // the user running the host owns it
  bool hasLock = false;         // it holds the lock file a running host keeps locked
  bool lockHeld = false;        // a running host holds that lock
  std::int64_t ageSeconds = 0;  // since the folder last changed
};

// The name of a host's private folder: "dochost-" and six letters or digits.
bool IsPrivateFolderName(std::u16string_view name);

// Whether the entry is the private folder of a host of the same user that no longer runs (it
// was killed before it could remove it), to be removed at start. A folder whose lock nobody
// holds goes once it is a minute old (a host starting this moment has not taken its lock yet);
// one without a lock file, from a host that kept none, once it is a day old.
bool IsStalePrivateFolder(const TTempEntry& entry);

}  // namespace dochost
