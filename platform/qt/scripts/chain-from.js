// A part of navigation-hook.js and opener-chain.js: the documents from `w` up to its top, and
// on through a pop-up's opener, each address read from the window itself: in the host's script
// world a page's script cannot replace `location`, `parent`, `top` or `opener`. Null when a
// document on the way is of another origin: the caller cannot vouch for it.
  function chainFrom(w) {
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
  }
