#include "platform/qt/NavigationHook.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "app/Commands.h"

namespace dochost {

QString NavigationHookScript(const QString& bridgeObject, const QString& bridgeMethod,
                             const QString& token) {
  QJsonArray prefixes;
  for (const auto prefix : kCommandPrefixes)
    prefixes.append(QString::fromUtf16(prefix.data(), static_cast<qsizetype>(prefix.size())));
  const QString prefixList =
      QString::fromUtf8(QJsonDocument(prefixes).toJson(QJsonDocument::Compact));
  const QString strings = QString::fromUtf8(
      QJsonDocument(QJsonArray{bridgeObject, bridgeMethod, token}).toJson(QJsonDocument::Compact));

  return QStringLiteral(R"JS((function () {
  'use strict';
  const prefixes = %1;
  const [object, method, token] = %2;
  if (typeof navigation === 'undefined') return;
  const isTop = window === window.top;
  const transport = isTop && typeof qt !== 'undefined' ? qt.webChannelTransport : null;
  if (transport) transport.onmessage = function () {};
  let sequence = 0;
  function deliver(url, source) {
    if (!transport) return;
    transport.send(JSON.stringify(
        {type: 6, object: object, method: method, args: [url, source], id: ++sequence}));
  }
  if (isTop) {
    window.addEventListener('message', function (event) {
      const data = event.data;
      if (!data || data.dochostToken !== token) return;
      event.stopImmediatePropagation();
      if (typeof data.url === 'string' && typeof data.source === 'string')
        deliver(data.url, data.source);
    }, true);
  }
  navigation.addEventListener('navigate', function (event) {
    const url = event.destination.url;
    if (!prefixes.some(function (prefix) { return url.indexOf(prefix) >= 0; })) return;
    if (event.cancelable) event.preventDefault();
    if (isTop) {
      deliver(url, location.href);
    } else {
      window.top.postMessage({dochostToken: token, url: url, source: location.href}, '*');
    }
  });
})();
)JS")
      .arg(prefixList, strings);
}

}  // namespace dochost
