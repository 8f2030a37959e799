// Shared script of the content pages (en/, de/, fr/ ...).
//
// - Reports each page to the start page (index.htm), which keeps the window
//   title in step and knows whether the documentation host is present.
// - "Close menu" closes the drop-down menu; its changeclosemenu:// link is
//   accepted and ignored by the host.
// - In a plain browser (no host), links to host commands get a fallback:
//   openbrowser:// opens the http:// address in a new tab, openfolder:// opens
//   the file or folder in a new tab, the others show a short note.
(function () {
  "use strict";

  var COMMAND = /^(openfolder|openbrowser|changetitle|changeclosemenu|getlanguage):\/\/(.*)$/;
  var script = document.currentScript;
  // The documentation folder: where this script lives.
  var rootUrl = script ? script.src.replace(/[^\/]*$/, "") : "../";
  var hostPresent = null;  // unknown until the start page answers

  function pageName() {
    var path = window.location.pathname;
    return path.substring(path.lastIndexOf("/") + 1);
  }

  function showNote(text) {
    var note = document.getElementById("dochost-note");
    if (!note) {
      note = document.createElement("p");
      note.id = "dochost-note";
      note.className = "toast";
      note.setAttribute("role", "status");
      document.body.appendChild(note);
    }
    note.textContent = text;
    note.style.display = "block";
    clearTimeout(showNote.timer);
    showNote.timer = setTimeout(function () { note.style.display = "none"; }, 4000);
  }

  function closeMenus() {
    var menus = document.querySelectorAll("details.menu[open]");
    for (var i = 0; i < menus.length; i++) {
      menus[i].removeAttribute("open");
    }
  }

  document.addEventListener("click", function (event) {
    var link = event.target.closest ? event.target.closest("a[href]") : null;
    if (!link) {
      return;
    }
    if (link.closest("details.menu")) {
      closeMenus();
    }
    var match = COMMAND.exec(link.getAttribute("href"));
    if (!match || hostPresent !== false) {
      return;  // ordinary link, or the host will handle the command
    }
    event.preventDefault();
    var name = match[1];
    var argument = match[2];
    if (name === "openbrowser") {
      window.open("http://" + argument, "_blank");
    } else if (name === "openfolder") {
      window.open(rootUrl + argument, "_blank");
    } else if (name === "changeclosemenu") {
      // Nothing to do: the menu is closed already.
    } else {
      showNote(document.documentElement.getAttribute("data-host-note") ||
               "This link works when the manual is opened with the documentation viewer.");
    }
  });

  window.addEventListener("message", function (event) {
    var data = event.data;
    if (data && data.type === "dochost-state" && event.source === window.parent) {
      hostPresent = data.hosted === true;
      document.documentElement.className += hostPresent ? " hosted" : " no-host";
    }
  });

  if (window.parent !== window) {
    window.parent.postMessage({
      type: "dochost-page",
      title: document.title,
      lang: document.documentElement.lang,
      page: pageName()
    }, "*");
  }
}());
