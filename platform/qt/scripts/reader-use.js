// When the reader last clicked or scrolled in a document (by wheel or keyboard), kept on its
// window in the host's script world, where the page's own scripts cannot see or change it
// (ReadingFrameTracker). Keys alone do not count: Ctrl+P itself reaches the frame with the
// keyboard.
(function () {
  'use strict';
  if (Object.getOwnPropertyDescriptor(window, 'dochostLastUse')) return;
  let last = 0;
  Object.defineProperty(window, 'dochostLastUse', {get: function () { return last; }});
  const mark = function () { last = Date.now(); };
  for (const type of ['pointerdown', 'wheel', 'scroll'])
    window.addEventListener(type, mark, {capture: true, passive: true});
})();
