// Part of the navigation hooks of both browser layers (the Qt one's and the WebView2 one's):
// put in where @writtenFrames@ stands, after the URL kinds. `report` hands the host a command.
  // A frame written with a command as its src (in the page's markup, or inserted as markup)
  // starts its navigation as it is inserted, with no hook yet in it, and the engine reports it
  // to the host without a sender. The document that wrote it reports it as its own.
  function watchWrittenFrames(report) {
    function frameWritten(frame) {
      const src = frame.getAttribute('src');
      if (src === null) return;
      let url;
      try {
        url = new URL(src, document.baseURI).href;
      } catch (e) {
        return;
      }
      if (isCommand(url)) report(url);
    }
    new MutationObserver(function (records) {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node instanceof HTMLIFrameElement || node instanceof HTMLFrameElement) {
            frameWritten(node);
          } else if (node.firstElementChild) {
            for (const frame of node.querySelectorAll('iframe, frame')) frameWritten(frame);
          }
        }
      }
    }).observe(document, {childList: true, subtree: true});
  }
