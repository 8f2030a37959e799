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

// The property of a top window, in the hook's world, that says the documentation's web links go
// to the reader's browser: it holds the documentation folder's address.
const QString kWebLinksProperty = QStringLiteral("dochostWebLinks");

QString JsonString(const QString& text) {
  const QString array =
      QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
  return array.mid(1, array.size() - 2);
}
// The documents from `w` up to its top, and on through a pop-up's opener, each address read
// from the window itself: in the host's script world a page's script cannot replace
// `location`, `parent`, `top` or `opener`. Null when a document on the way is of another
// origin: the caller cannot vouch for it.
const QString kChainFrom = QStringLiteral(R"JS(function chainFrom(w) {
    const urls = [];
    try {
      for (let steps = 0; steps < 100; ++steps) {
        urls.push(String(w.location.href));
        if (w !== w.top) {
          w = w.parent;
        } else if (w.opener) {
          w = w.opener;
        } else {
          return urls;
        }
      }
    } catch (e) {
    }
    return null;
  })JS");

// The name of the event through which the page world's stand-ins hand a command or a pop-up
// to the hook.
const QString kHandOverEvent = QStringLiteral("dochost-handover");

}  // namespace

QString WebLinksMarkScript(const QString& folderUrl) {
  // Only the host's script world sees it; the host takes it away again when the start page
  // chooses the window.
  return QStringLiteral(
             "Object.defineProperty(window, %1, {value: %2, configurable: true, writable: "
             "false});")
      .arg(JsonString(kWebLinksProperty), JsonString(folderUrl));
}

QString WebLinksUnmarkScript() {
  return QStringLiteral("delete window[%1];").arg(JsonString(kWebLinksProperty));
}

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
  const webLinksName = %5;
  if (typeof navigation === 'undefined') return;

  %4

  // Only the top frame holds the channel to the host. It offers a relay to the frames
  // below it as a property of its window in this world, which no page's script can see.
  if (window === window.top && typeof qt !== 'undefined' && qt.webChannelTransport) {
    const transport = qt.webChannelTransport;
    transport.onmessage = function () {};
    let sequence = 0;
    Object.defineProperty(window, relayName, {
      value: function (kind, url, urls, features) {
        transport.send(JSON.stringify({type: 6, object: object, method: method,
                                       args: [kind, url, urls, features], id: ++sequence}));
      }
    });
  }

  // Hands the URL to the host; false when this frame cannot reach the top frame's relay,
  // and the navigation is left to the engine, whose handler refuses it.
  function relay(kind, url, features) {
    const urls = chainFrom(window);
    if (!urls) return false;
    let deliver;
    try {
      deliver = window.top[relayName];
    } catch (e) {
      return false;
    }
    if (typeof deliver !== 'function') return false;
    deliver(kind, url, urls, String(features || ''));
    return true;
  }

  function isCommand(url) {
    return prefixes.some(function (prefix) { return url.indexOf(prefix) >= 0; });
  }
  function isDesktopLink(url) {
    const colon = url.indexOf(':');
    return colon > 0 && desktopSchemes.indexOf(url.slice(0, colon).toLowerCase()) >= 0;
  }

  // A documentation page's link to the web goes to the reader's browser when the publisher
  // chose so: the host then marks each top window with the documentation folder's address.
  // Only documents inside it relay such a link; the host checks the documents again.
  function webLinkToBrowser(url) {
    if (!/^https?:/i.test(url)) return false;
    let folder;
    try {
      folder = window.top[webLinksName];
    } catch (e) {
      return false;
    }
    if (typeof folder !== 'string' || !folder) return false;
    const urls = chainFrom(window);
    return !!urls && urls.every(function (u) { return u.indexOf(folder) === 0; });
  }

  navigation.addEventListener('navigate', function (event) {
    const url = event.destination.url;
    if (event.cancelable && webLinkToBrowser(url) && relay('web', url)) {
      event.preventDefault();
      return;
    }
    if (!event.cancelable || !(isCommand(url) || isDesktopLink(url))) {
      // The host hands a documentation file the engine cannot show to the desktop only when
      // the documentation followed the link: it learns who did here.
      if (/^file:/i.test(url)) relay('file', url);
      return;
    }
    if (relay('navigate', url)) event.preventDefault();
  });

  // A frame written with a command as its src (in the page's markup, or inserted as markup)
  // starts its navigation as it is inserted, with no hook yet in it, and the engine reports it
  // to the host without a sender. The document that wrote it reports it as its own.
  function frameWritten(frame) {
    const src = frame.getAttribute('src');
    if (src === null) return;
    let url;
    try {
      url = new URL(src, document.baseURI).href;
    } catch (e) {
      return;
    }
    if (isCommand(url)) relay('frame', url);
  }
  new MutationObserver(function (records) {
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (node instanceof HTMLIFrameElement || node instanceof HTMLFrameElement) {
          frameWritten(node);
        } else if (node.firstElementChild) {
          for (const frame of node.querySelectorAll('iframe, frame')) frameWritten(frame);
        }
      }
    }
  }).observe(document, {childList: true, subtree: true});

  // The page's window.print(): the host's stand-in for it in the page's world raises this
  // event on the window whose print() was called.
  // A document that cannot reach the host (one below a document of another origin) asks the
  // engine itself, which tells the host of a print that no page it can vouch for asked for.
  const enginePrint = window.print;
  window.addEventListener('dochost-print', function () {
    if (!relay('print', String(window.location.href))) enginePrint.call(window);
  });

  // What the page world's stand-ins for window.open and a frame's src hand over, judged as
  // this document: "kind\nfeatures\nurl".
  window.addEventListener(%6, function (event) {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const first = text.indexOf('\n');
    const second = text.indexOf('\n', first + 1);
    if (first < 0 || second < 0) return;
    const kind = text.slice(0, first);
    if (kind !== 'navigate' && kind !== 'open') return;
    if (relay(kind, text.slice(second + 1), text.slice(first + 1, second))) event.preventDefault();
  });

  // A link that carries a command, whatever frame or window it names, and a link that would
  // open a new window: the host decides what each does.
  function baseTarget() {
    const base = document.querySelector('base[target]');
    return base ? base.target : '';
  }
  function newWindowLink(event) {
    if (event.defaultPrevented) return;
    const link = event.target && event.target.closest ?
        event.target.closest('a[href], area[href]') : null;
    if (!link || link.hasAttribute('download')) return;
    if (isCommand(link.href) || isDesktopLink(link.href)) {
      if (relay('navigate', link.href)) event.preventDefault();
      return;
    }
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
      .arg(JsonList(kCommandPrefixes), JsonList(kDesktopLinkSchemes), strings, kChainFrom,
           JsonString(kWebLinksProperty), JsonString(kHandOverEvent));
}

QString PageWorldScript() {
  return QStringLiteral(R"JS((function () {
  'use strict';
  const prefixes = %1;
  const desktopSchemes = %2;
  const eventName = %3;
  function isCommand(url) {
    return prefixes.some(function (prefix) { return url.indexOf(prefix) >= 0; });
  }
  function isDesktopLink(url) {
    const colon = url.indexOf(':');
    return colon > 0 && desktopSchemes.indexOf(url.slice(0, colon).toLowerCase()) >= 0;
  }
  // True when the hook took it; otherwise (a frame that cannot reach the host) the engine
  // gets the navigation, and the host's handler refuses it.
  function handOver(kind, url, features) {
    const event = new CustomEvent(eventName, {cancelable: true,
                                              detail: kind + '\n' + features + '\n' + url});
    return !window.dispatchEvent(event);
  }
  // The URL as the engine reads the page's text: as a link's address or a navigation's
  // destination is (non-ASCII characters as their UTF-8 escapes).
  function asUrl(text) {
    try {
      return new URL(text, document.baseURI).href;
    } catch (e) {
      return text;
    }
  }
  function handsOverCommand(value) {
    const text = String(value);
    return (isCommand(text) || isDesktopLink(text)) && handOver('navigate', asUrl(text), '');
  }
  // window.open's "noopener" (or "noreferrer"), read as browsers read a flag.
  function noOpener(features) {
    return features.split(/[\s,]+/).some(function (item) {
      const parts = item.split('=');
      const name = parts[0].trim().toLowerCase();
      const value = (parts[1] || '').trim().toLowerCase();
      return (name === 'noopener' || name === 'noreferrer') &&
          !(value === 'no' || value === 'false' || value === '0');
    });
  }

  const open = window.open;
  window.open = function (url, target, features) {
    const text = url === undefined ? '' : String(url);
    if (handsOverCommand(text)) return null;
    const asked = features === undefined ? '' : String(features);
    if (text !== '' && noOpener(asked) && handOver('open', asUrl(text), asked)) return null;
    return open.apply(this, arguments);
  };

  for (const element of [HTMLIFrameElement, HTMLFrameElement]) {
    const src = Object.getOwnPropertyDescriptor(element.prototype, 'src');
    Object.defineProperty(element.prototype, 'src', {
      configurable: true,
      enumerable: src.enumerable,
      get: src.get,
      set: function (value) {
        if (!handsOverCommand(value)) src.set.call(this, value);
      }
    });
  }
  const setAttribute = Element.prototype.setAttribute;
  Element.prototype.setAttribute = function (name, value) {
    if ((this instanceof HTMLIFrameElement || this instanceof HTMLFrameElement) &&
        String(name).toLowerCase() === 'src' && handsOverCommand(value)) {
      return;
    }
    return setAttribute.apply(this, arguments);
  };
})();
)JS")
      .arg(JsonList(kCommandPrefixes), JsonList(kDesktopLinkSchemes), JsonString(kHandOverEvent));
}

}  // namespace dochost
