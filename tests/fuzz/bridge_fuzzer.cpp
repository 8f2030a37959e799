// The command bridge on arbitrary URL text, relayed with an arbitrary chain of senders: the
// documents from the sender up to the top (documentation pages, web pages, local files
// elsewhere, inline frames, forged addresses that resolve oddly) and the top page the control
// shows, which may disagree with the chain.
//
// Input: byte 0: bits 0-1 the chain's length (0-3), bit 2 a new window; then one byte per
// chain entry and one for the top shown, each picking a document; the rest is the URL (see
// TextFromBytes).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/Main.h"
#include "app/Paths.h"
#include "base/Text.h"
#include "tests/fuzz/FuzzText.h"
#include "tests/support/Fakes.h"

namespace dochost::fuzz {
namespace {

namespace fs = std::filesystem;
using namespace dochost::testing;

// The documentation folder, made once for the whole run: a start page, a subfolder, a file,
// a link that points out of the folder and one that points at itself.
struct Documentation {
  Documentation() {
    fs::create_directories(docs.path() / "sub");
    std::ofstream(docs.path() / "index.htm") << "<p>start</p>";
    std::ofstream(docs.path() / "sub" / "page.htm") << "<p>page</p>";
    std::ofstream(outside.path() / "secret.txt") << "secret";
    fs::create_directory_symlink(outside.path(), docs.path() / "escape");
    fs::create_symlink("loop", docs.path() / "loop");
    folder = docs.u16();
    fileUrl = u"file://" + folder;
  }
  TempFolder docs;
  TempFolder outside;
  std::u16string folder;   // ends with '/'
  std::u16string fileUrl;  // file:// and the folder
};

const Documentation& Docs() {
  static const Documentation docs;
  return docs;
}

// Fakes that count every call, so that setting a text to its old value still shows.
struct CountingWindow : FakeWindow {
  void SetCaption(const std::u16string& c) override {
    ++calls;
    FakeWindow::SetCaption(c);
  }
  int calls = 0;
};

struct CountingApplication : FakeApplication {
  void SetTitle(const std::u16string& t) override {
    ++titleCalls;
    FakeApplication::SetTitle(t);
  }
  int titleCalls = 0;
};

struct Document {
  std::u16string url;
  bool documentation;  // a page of the documentation folder
  bool empty = false;  // an inline or empty document, which counts as the one that made it
};

FUZZ_HARNESS Document PickDocument(std::uint8_t byte) {
  const Documentation& d = Docs();
  const Document documents[] = {
      {d.fileUrl + u"index.htm", true},
      {d.fileUrl + u"sub/page.htm", true},
      {d.fileUrl + u"index.htm?x=1#top", true},
      {d.fileUrl, true},
      {u"http://127.0.0.1:8000/evil.htm", false},
      {u"https://example.com/", false},
      {u"", false},
      {u"about:srcdoc", false, true},
      {u"file:///tmp/elsewhere/page.htm", false},
      {d.fileUrl.substr(0, d.fileUrl.size() - 1) + u"-other/page.htm", false},
      {d.fileUrl + u"escape/secret.txt", false},
      {d.fileUrl + u"loop/page.htm", false},
      {u"file:///proc/self/exe", false},
      {u"file://server" + d.folder + u"index.htm", false},
      {u"FILE://" + d.folder + u"index.htm", true},
      {d.fileUrl + u"sub/../../elsewhere.htm", false},
  };
  return documents[byte % 16];
}

FUZZ_HARNESS bool StartsWith(std::u16string_view text, std::u16string_view start) {
  return text.substr(0, start.size()) == start;
}

FUZZ_HARNESS bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != text.npos;
}

// What the shell of the Linux layer really receives: the target as UTF-8 (a lone surrogate
// becomes U+FFFD) and as a C string, so cut at the first NUL.
FUZZ_HARNESS std::u16string AsShellReceivesIt(const std::u16string& target) {
  std::u16string text = FromUtf8(ToUtf8(target));
  return text.substr(0, text.find(u'\0'));
}

}  // namespace
}  // namespace dochost::fuzz

FUZZ_HARNESS extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dochost;
  using namespace dochost::fuzz;
  if (size == 0) return 0;
  const Documentation& docs = Docs();
  const std::size_t chainLength = data[0] & 3;
  const bool newWindow = (data[0] & 4) != 0;
  if (size < 2 + chainLength) return 0;
  TTMSFMXCustomWebBrowserBeforeNavigateParams params;
  // A documentation request: every document of the chain is documentation, an empty one
  // standing for the next (so never the last), and the top the control shows agrees.
  bool documentation = chainLength > 0;
  for (std::size_t i = 0; i < chainLength; ++i) {
    const Document document = PickDocument(data[1 + i]);
    params.SourceChain.push_back(document.url);
    const bool last = i + 1 == chainLength;
    documentation = documentation && (document.empty ? !last : document.documentation);
  }
  const Document top = PickDocument(data[1 + chainLength]);
  params.TopURL = top.url;
  documentation = documentation && (top.documentation || top.empty ||
                                    top.url == params.SourceChain.back());
  params.NewWindow = newWindow;
  const std::u16string url = TextFromBytes(data + 2 + chainLength, size - 2 - chainLength);
  params.URL = url;

  CountingApplication application;
  CountingWindow window;
  FakeBrowser browser;
  FakeSystem system;
  FakeLocale locale;
  system.params = {docs.folder + u"dochost"};
  TForm1 form(application, window, browser, system, locale);
  form.FormCreate();
  browser.OnBeforeNavigate(params);
  // Whatever waits for a second report of the same navigation gives up.
  browser.RunPending();

  // Every navigation is logged exactly once, first, as it arrived (a long URL cut short).
  const auto lines = form.AppLog().Lines();
  FUZZ_CHECK(!lines.empty() && lines.front() == u"Received command: " + LoggedUrl(url));
  std::size_t received = 0;
  for (const auto& line : lines) received += StartsWith(line, u"Received command: ");
  FUZZ_CHECK(received == 1);
  for (const auto& line : lines) FUZZ_CHECK(line.size() < 2 * kLoggedUrlLength + 200);

  // The bridge never touches the window's life or the message boxes.
  FUZZ_CHECK(application.terminated == 0 && application.messages.empty() &&
             application.errors.empty());
  FUZZ_CHECK(window.calls == application.titleCalls && window.caption == application.title);

  bool isCommand = false;
  for (const auto prefix : kCommandPrefixes) isCommand = isCommand || Contains(url, prefix);
  const auto colon = url.find(u':');
  std::u16string scheme = url.substr(0, colon == url.npos ? 0 : colon);
  for (auto& c : scheme)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  const bool desktopLink = !isCommand && (scheme == u"mailto" || scheme == u"tel");

  // A new window is shown in this one only for the documentation, and only what it asked for.
  if (!browser.navigated.empty())
    FUZZ_CHECK(newWindow && documentation && !isCommand && !desktopLink &&
               browser.navigated == std::vector<std::u16string>{url});
  if (desktopLink) {
    FUZZ_CHECK(params.Cancel && browser.scripts.empty() && window.calls == 0);
    FUZZ_CHECK(system.opened ==
               (documentation ? std::vector<std::u16string>{url} : std::vector<std::u16string>{}));
    return 0;
  }
  if (!isCommand || !documentation) {
    FUZZ_CHECK(browser.scripts.empty() && window.calls == 0);
    const auto path = PathFromFileUrl(url, u'/');
    const bool outsideFile = scheme == u"file" && (!path || !IsInsideFolder(*path, docs.folder));
    // Only a window the documentation asked for, for a page beside the folder, hands anything
    // over: that page, to the reader's browser.
    if (!system.opened.empty())
      FUZZ_CHECK(newWindow && documentation && outsideFile && path &&
                 system.opened == std::vector<std::u16string>{*path});
    if (isCommand || newWindow) {
      FUZZ_CHECK(params.Cancel);
    } else if (params.Cancel || lines.size() > 1) {
      // Not loaded, or loaded only to be refused the file, only when it is a local file with no
      // path inside the folder.
      FUZZ_CHECK(outsideFile);
      FUZZ_CHECK(lines.size() == 2 &&
                 StartsWith(lines[1], u"Refused to load a file outside the documentation folder"));
    }
    return 0;
  }
  // A command pseudo-URL is never loaded, and only the commands it names run.
  FUZZ_CHECK(params.Cancel);
  const bool openFolder = Contains(url, kOpenFolder);
  const bool openBrowser = Contains(url, kOpenBrowser);
  FUZZ_CHECK(system.opened.size() <= std::size_t{openFolder} + std::size_t{openBrowser});
  for (const auto& target : system.opened) {
    if (StartsWith(target, u"http://")) {
      FUZZ_CHECK(openBrowser);
      continue;
    }
    // Not a web address, so it came from openfolder://: it lies inside the folder, as written
    // and as the shell receives it.
    FUZZ_CHECK(openFolder);
    FUZZ_CHECK(StartsWith(target, docs.folder));
    FUZZ_CHECK(IsInsideFolder(target, docs.folder));
    const std::u16string received = AsShellReceivesIt(target);
    if (received != target) FUZZ_CHECK(IsInsideFolder(received, docs.folder));
  }
  if (window.calls > 0) FUZZ_CHECK(Contains(url, kChangeTitle) && window.calls == 1);
  FUZZ_CHECK(browser.scripts.size() <= std::size_t{Contains(url, kGetLanguage)});
  for (const auto& script : browser.scripts) FUZZ_CHECK(script == u"setLanguage(\"ENWW\")");
  return 0;
}
