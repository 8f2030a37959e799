// The frames below the top document whose documents can be read from it: address, visible
// area and last use of each, and the top document's area (ReadingFrameTracker).
(function () {
  'use strict';
  const frames = [];
  (function walk(w) {
    for (let i = 0; i < w.frames.length; ++i) {
      const f = w.frames[i];
      try {
        frames.push([String(f.location.href), f.innerWidth * f.innerHeight,
                     f.dochostLastUse || 0]);
      } catch (e) {
        continue;
      }
      walk(f);
    }
  })(window);
  return [window.innerWidth * window.innerHeight, frames];
})()
