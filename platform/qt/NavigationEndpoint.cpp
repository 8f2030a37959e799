/*
 * Turns a script's loosely typed call into one typed signal; a malformed source list empties the
 * chain but still reports.
 */
#include "platform/qt/NavigationEndpoint.h"

#include "platform/qt/QtText.h"

namespace dochost {

void NavigationEndpoint::navigate(const QString& kind, const QString& url, const QVariant& sources,
                                  const QVariant& features) {
  // Anything but a list of addresses vouches for nothing.
  QStringList chain;
  for (const QVariant& source : sources.toList()) {
    if (source.typeId() != QMetaType::QString) {
      // Drops addresses already gathered too: "a", 5, "b" gives an empty chain, not a shortened
      // one.
      chain.clear();
      break;
    }
    chain.append(source.toString());
  }
  // A kind with no matching report emits nothing.
  if (const auto report = PageReportNamed(ToU16(kind)))
    emit reported(*report, url, chain, features.toString());
}

}  // namespace dochost
