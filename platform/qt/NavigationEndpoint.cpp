#include "platform/qt/NavigationEndpoint.h"

namespace dochost {

void NavigationEndpoint::navigate(const QString& kind, const QString& url, const QVariant& sources,
                                  const QVariant& features) {
  // Anything but a list of addresses vouches for nothing.
  QStringList chain;
  for (const QVariant& source : sources.toList()) {
    if (source.typeId() != QMetaType::QString) {
      chain.clear();
      break;
    }
    chain.append(source.toString());
  }
  if (kind == QLatin1String("web")) {
    emit webLinkStopped(url, chain);
    return;
  }
  if (kind == QLatin1String("file")) {
    emit fileLinkFollowed(url, chain);
    return;
  }
  if (kind == QLatin1String("print")) {
    emit printRequested(chain);
    return;
  }
  if (kind == QLatin1String("navigate") || kind == QLatin1String("open") ||
      kind == QLatin1String("frame"))
    emit navigationRequested(kind, url, chain, features.toString());
}

}  // namespace dochost
