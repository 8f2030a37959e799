#include "platform/qt/NavigationHook.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "app/Commands.h"
#include "app/Platform.h"
#include "platform/qt/QtText.h"

namespace dochost {

namespace {

template <typename List>
QString JsonList(const List& list) {
  QJsonArray array;
  for (const auto item : list) array.append(FromU16(item));
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The documents from `w` up to its top, each address read from the window itself: in the
// host's script world a page's script cannot replace `location`, `parent` or `top`. Null when
// a document on the way is of another origin: the caller cannot vouch for it.
const QString kChainFrom = QStringLiteral(R"JS(function chainFrom(w) {
    const urls = [];
    try {
      for (;;) {
        urls.push(String(w.location.href));
        if (w === w.top) return urls;
        w = w.parent;
      }
    } catch (e) {
      return null;
    }
  })JS");

}  // namespace

QString OpenerChainScript() {
  return QStringLiteral(
             "(function () {\n  %1\n  return window.opener ? chainFrom(window.opener) || [] : "
             "[];\n})()")
      .arg(kChainFrom);
}

QString NavigationHookScript(const QString& bridgeObject, const QString& bridgeMethod) {
  const QString strings = QString::fromUtf8(
      QJsonDocument(QJsonArray{bridgeObject, bridgeMethod}).toJson(QJsonDocument::Compact));

  return QStringLiteral(R"JS((function () {
  'use strict';
  const prefixes = %1;
  const desktopSchemes = %2;
  const [object, method] = %3;
  const relayName = 'dochostRelay';
  if (typeof navigation === 'undefined') return;

  %4

  // Only the top frame holds the channel to the host. It offers a relay to the frames
  // below it as a property of its window in this world, which no page's script can see.
  if (window === window.top && typeof qt !== 'undefined' && qt.webChannelTransport) {
    const transport = qt.webChannelTransport;
    transport.onmessage = function () {};
    let sequence = 0;
    Object.defineProperty(window, relayName, {
      value: function (kind, url, urls) {
        transport.send(JSON.stringify(
            {type: 6, object: object, method: method, args: [kind, url, urls], id: ++sequence}));
      }
    });
  }

  // Hands the URL to the host; false when this frame cannot reach the top frame's relay,
  // and the navigation is left to the engine, whose handler refuses it.
  function relay(kind, url) {
    const urls = chainFrom(window);
    if (!urls) return false;
    let deliver;
    try {
      deliver = window.top[relayName];
    } catch (e) {
      return false;
    }
    if (typeof deliver !== 'function') return false;
    deliver(kind, url, urls);
    return true;
  }

  function isCommand(url) {
    return prefixes.some(function (prefix) { return url.indexOf(prefix) >= 0; });
  }
  function isDesktopLink(url) {
    const colon = url.indexOf(':');
    return colon > 0 && desktopSchemes.indexOf(url.slice(0, colon).toLowerCase()) >= 0;
  }

  navigation.addEventListener('navigate', function (event) {
    const url = event.destination.url;
    if (!event.cancelable || !(isCommand(url) || isDesktopLink(url))) return;
    if (relay('navigate', url)) event.preventDefault();
  });

  // A link that would open a new window: the host has one window and decides what the link
  // shows there.
  function baseTarget() {
    const base = document.querySelector('base[target]');
    return base ? base.target : '';
  }
  function newWindowLink(event) {
    if (event.defaultPrevented) return;
    const link = event.target && event.target.closest ?
        event.target.closest('a[href], area[href]') : null;
    if (!link || link.hasAttribute('download')) return;
    const target = (link.getAttribute('target') || baseTarget()).toLowerCase();
    const newWindow = target === '_blank' || event.button === 1 || event.ctrlKey ||
        event.shiftKey || event.metaKey;
    if (newWindow && relay('open', link.href)) event.preventDefault();
  }
  window.addEventListener('click', newWindowLink);
  window.addEventListener('auxclick', function (event) {
    if (event.button === 1) newWindowLink(event);
  });
})();
)JS")
      .arg(JsonList(kCommandPrefixes), JsonList(kDesktopLinkSchemes), strings, kChainFrom);
}

}  // namespace dochost
