// The page world's stand-ins for window.open and a frame's src (PageWorldScript). Filled in by
// the host: @commandPrefixes@, @desktopSchemes@ and @handOverEvent@ as in navigation-hook.js,
// and the part @urlKinds@ (url-kinds.js).
(function () {
  'use strict';
  const prefixes = @commandPrefixes@;
  const desktopSchemes = @desktopSchemes@;
  const eventName = @handOverEvent@;
@urlKinds@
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
