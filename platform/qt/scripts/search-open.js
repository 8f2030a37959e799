// Opens a page in the window's frame at @frame@ (a number, in document order), or in the window
// when there is none there (SearchResultOpener). The frame element's load event says when the
// page is there; the frame's own document is out of reach from the start page. Filled in by
// the host: @url@ (a JSON string) and @frame@.
(function (url, index) {
  var frame = index < 0 ? null : document.querySelectorAll('iframe, frame')[index];
  if (!frame) { window.location.href = url; return false; }
  window.dochostSearchLoaded = false;
  frame.addEventListener('load', function () {
    window.dochostSearchLoaded = true; }, { once: true });
  frame.src = url;
  return true;
})(@url@, @frame@)
