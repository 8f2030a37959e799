// The top document's area and the largest visible area of a frame whose document cannot be read
// from it, one of another origin (WebBar); run in the host's script world.
(function () {
  let largest = 0;
  (function walk(doc) {
    for (const element of doc.querySelectorAll('iframe, frame')) {
      const box = element.getBoundingClientRect();
      const area = Math.max(0, Math.min(box.right, innerWidth) - Math.max(box.left, 0)) *
                   Math.max(0, Math.min(box.bottom, innerHeight) - Math.max(box.top, 0));
      let inner = null;
      try {
        inner = element.contentWindow.document;
        void inner.location.href;
      } catch (e) {
        inner = null;
      }
      if (inner) walk(inner); else largest = Math.max(largest, area);
    }
  })(document);
  return [innerWidth * innerHeight, largest];
})()
