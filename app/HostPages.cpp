#include "app/HostPages.h"

namespace dochost {

std::optional<THostText> FileNotOpened(bool outsideFolder, bool exists, bool readableFile) {
  if (outsideFolder) return THostText::FileOutsideFolder;
  if (readableFile) return std::nullopt;
  return exists ? THostText::FileUnreadable : THostText::FileMissing;
}

}  // namespace dochost
