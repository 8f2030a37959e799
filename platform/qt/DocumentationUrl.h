#pragma once

// The documentation's pages as the Qt layer meets them: as QUrl, from the engine.

#include <QUrl>

#include "app/Documentation.h"
#include "platform/qt/QtText.h"

namespace dochost {

// Whether the address is a page of the documentation; nothing is, without a documentation.
inline bool IsDocumentation(const TDocumentation* documentation, const QUrl& url) {
  return documentation && documentation->IsPage(AddressOf(url));
}

}  // namespace dochost
