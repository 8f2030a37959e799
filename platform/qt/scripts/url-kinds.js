// A part of the navigation hooks (navigation-hook.js here and in platform/win/scripts) and
// page-world.js, which hold `prefixes` and `desktopSchemes`: whether a URL carries a command,
// and whether it is a link the desktop opens (mailto:, tel:).
  function isCommand(url) {
    return prefixes.some(function (prefix) { return url.indexOf(prefix) >= 0; });
  }
  function isDesktopLink(url) {
    const colon = url.indexOf(':');
    return colon > 0 && desktopSchemes.indexOf(url.slice(0, colon).toLowerCase()) >= 0;
  }
