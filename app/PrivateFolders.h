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

// The folder the host's temporary files go to, and everything it starts keeps its own in: the
// one TMPDIR names where that is an existing folder named by an absolute path (`isFolder`
// says whether it is one), otherwise /tmp. A missing or relative one would put them in the
// root, or wherever the host was started.
std::u16string TemporaryFolder(std::u16string_view tmpdir, bool isFolder);

// The name of a host's private folder: "dochost-" and six letters or digits.
bool IsPrivateFolderName(std::u16string_view name);

// Whether the entry is the private folder of a host of the same user that no longer runs (it
// was killed before it could remove it), to be removed at start. A folder whose lock nobody
// holds goes once it is a minute old (a host starting this moment has not taken its lock yet);
// one without a lock file, from a host that kept none, once it is a day old.
bool IsStalePrivateFolder(const TTempEntry& entry);

}  // namespace dochost
