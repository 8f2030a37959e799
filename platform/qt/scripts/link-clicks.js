// Part of the navigation hooks of both browser layers (the Qt one's and the WebView2 one's):
// put in where @linkClicks@ stands, after the URL kinds. `report(kind, url)` hands the host a
// link and says whether it took it.
  // A link that carries a command, whatever frame or window it names, and a link that would
  // open a new window: the host decides what each does.
  function watchLinkClicks(report) {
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
        if (report('navigate', link.href)) event.preventDefault();
        return;
      }
      const target = (link.getAttribute('target') || baseTarget()).toLowerCase();
      const newWindow = target === '_blank' || event.button === 1 || event.ctrlKey ||
          event.shiftKey || event.metaKey;
      if (newWindow && report('open', link.href)) event.preventDefault();
    }
    window.addEventListener('click', newWindowLink);
    window.addEventListener('auxclick', function (event) {
      if (event.button === 1) newWindowLink(event);
    });
  }
