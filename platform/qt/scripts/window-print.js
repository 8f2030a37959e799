// The page's window.print() in the page's own world (FramePrinter): it raises an event on its
// window, where the navigation hook hears it and passes it on with the documents up to the top.
// The engine's own print() is never reached: it would print the top document as shown.
(function () {
  'use strict';
  const target = window;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const PrintEvent = Event;
  window.print = function print() { dispatch.call(target, new PrintEvent('dochost-print')); };
})();
