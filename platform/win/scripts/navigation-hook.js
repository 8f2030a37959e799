// The navigation hook of the WebView2 layer (NavigationHookScript): added before the first
// navigation, it runs in every document as it is created, ahead of the page's own scripts.
// Filled in by the host: @commandPrefixes@ and @desktopSchemes@ (the command prefixes and the
// schemes handed to the desktop, JSON arrays) and the parts @urlKinds@ (url-kinds.js),
// @writtenFrames@ (written-frames.js) and @linkClicks@ (link-clicks.js).
// What it posts says what was asked, never who asked: the host takes the sender from the
// runtime's address of the document that posted it, and the frames above it from its own tree.
// A page's script can post the same messages; it then reaches only what navigating would.
(function () {
  'use strict';
  const prefixes = @commandPrefixes@;
  const desktopSchemes = @desktopSchemes@;
  if (typeof chrome === 'undefined' || !chrome.webview) return;
  const webview = chrome.webview;
  const postMessage = webview.postMessage.bind(webview);
  function post(kind, url, features) {
    postMessage({kind: kind, url: String(url), features: String(features || '')});
  }

@urlKinds@

  // The host learns from this message which document its frame now holds.
  post('document', '');

  if (typeof navigation !== 'undefined') {
    navigation.addEventListener('navigate', function (event) {
      const url = event.destination.url;
      if (!event.cancelable || !(isCommand(url) || isDesktopLink(url))) {
        // The host hands a documentation file the engine cannot show to the desktop only when
        // the documentation followed the link: it learns who did here.
        if (/^file:/i.test(url)) post('file', url);
        return;
      }
      event.preventDefault();
      post('navigate', url);
    });
  }

@writtenFrames@
  watchWrittenFrames(function (url) { post('frame', url); });

  // window.open with a command goes to the host as this document's navigation.
  const open = window.open;
  window.open = function (url, target, features) {
    let href;
    try {
      href = new URL(String(url === undefined ? '' : url), document.baseURI).href;
    } catch (e) {
      return open.apply(this, arguments);
    }
    if (isCommand(href) || isDesktopLink(href)) {
      post('navigate', href, features);
      return null;
    }
    return open.apply(this, arguments);
  };

@linkClicks@
  watchLinkClicks(function (kind, url) {
    post(kind, url);
    return true;
  });
})();
