#include "app/HostPages.h"

namespace dochost {

std::optional<THostText> FileNotOpened(bool exists, bool readableFile) {
  if (readableFile) return std::nullopt;
  return exists ? THostText::FileUnreadable : THostText::FileMissing;
}

}  // namespace dochost
