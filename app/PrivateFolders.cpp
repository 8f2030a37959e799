/*
 * Picks the folder for temporary files and recognises what ended hosts left there, by name, type,
 * owner, lock and age.
 */
#include "app/PrivateFolders.h"

#include "base/Text.h"

namespace dochost {

namespace {

constexpr std::u16string_view kPrefix = u"dochost-";
constexpr std::size_t kRandomLength = 6;
constexpr std::int64_t kLockedGraceSeconds = 60;
constexpr std::int64_t kUnlockedGraceSeconds = 24 * 60 * 60;

}  // namespace

std::u16string TemporaryFolder(std::u16string_view tmpdir, bool isFolder) {
  if (isFolder && !tmpdir.empty() && tmpdir.front() == u'/') return std::u16string(tmpdir);
  return u"/tmp";
}

bool IsPrivateFolderName(std::u16string_view name) {
  // Exactly 14 characters, 8 of prefix and 6 more; a longer name with the same start does not
  // match.
  if (name.size() != kPrefix.size() + kRandomLength || name.substr(0, kPrefix.size()) != kPrefix)
    return false;
  for (const char16_t c : name.substr(kPrefix.size()))
    if (!IsAsciiLetterOrDigit(c)) return false;
  return true;
}

bool IsStalePrivateFolder(const TTempEntry& entry) {
  if (!IsPrivateFolderName(entry.name) || !entry.folder || !entry.ownedByUser) return false;
  // A held lock keeps the folder at any age; a free one lets it go from 60 seconds on.
  if (entry.hasLock) return !entry.lockHeld && entry.ageSeconds >= kLockedGraceSeconds;
  return entry.ageSeconds >= kUnlockedGraceSeconds;
}

}  // namespace dochost
