// The navigation hook (NavigationHookScript): in the host's script world of every frame, as
// each document is created. Filled in by the host: @commandPrefixes@ and @desktopSchemes@ (the
// command prefixes and the schemes handed to the desktop, JSON arrays), @endpoint@ (the web
// channel's object and method, a JSON array), @webLinksProperty@ and @handOverEvent@ (JSON
// strings), and the parts @chainFrom@ (chain-from.js), @urlKinds@ (url-kinds.js),
// @writtenFrames@ (written-frames.js) and @linkClicks@ (link-clicks.js).
(function () {
  'use strict';
  const prefixes = @commandPrefixes@;
  const desktopSchemes = @desktopSchemes@;
  const [object, method] = @endpoint@;
  const relayName = 'dochostRelay';
  const webLinksName = @webLinksProperty@;
  if (typeof navigation === 'undefined') return;

@chainFrom@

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

@urlKinds@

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

@writtenFrames@
  watchWrittenFrames(function (url) { relay('frame', url); });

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
  window.addEventListener(@handOverEvent@, function (event) {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const first = text.indexOf('\n');
    const second = text.indexOf('\n', first + 1);
    if (first < 0 || second < 0) return;
    const kind = text.slice(0, first);
    if (kind !== 'navigate' && kind !== 'open') return;
    if (relay(kind, text.slice(second + 1), text.slice(first + 1, second))) event.preventDefault();
  });

@linkClicks@
  watchLinkClicks(function (kind, url) { return relay(kind, url); });
})();
