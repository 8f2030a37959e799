// The command bridge on arbitrary URL text, sent from a documentation page most of the time
// and from a foreign page (the web, no page at all, a local file elsewhere) otherwise.
//
// Input: byte 0 picks the sender; the rest is the URL (see TextFromBytes).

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
#include "app/Text.h"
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

struct Sender {
  std::u16string source;
  std::u16string top;
  bool documentation;  // a page of the documentation folder, on a page of it
};

FUZZ_HARNESS Sender PickSender(std::uint8_t byte) {
  const Documentation& d = Docs();
  const std::u16string index = d.fileUrl + u"index.htm";
  if (byte % 8 != 0) {
    const std::u16string pages[] = {index, d.fileUrl + u"sub/page.htm",
                                    d.fileUrl + u"index.htm?x=1#top", d.fileUrl};
    return {pages[byte / 8 % 4], index, true};
  }
  const Sender foreign[] = {
      {u"http://127.0.0.1:8000/evil.htm", u"http://127.0.0.1:8000/evil.htm", false},
      {u"https://example.com/", index, false},
      {index, u"http://127.0.0.1/frameset.htm", false},
      {u"", u"", false},
      {u"about:srcdoc", index, false},
      {u"file:///tmp/elsewhere/page.htm", index, false},
      {d.fileUrl.substr(0, d.fileUrl.size() - 1) + u"-other/page.htm", index, false},
      {d.fileUrl + u"escape/secret.txt", index, false},
  };
  return foreign[byte / 8 % 8];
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
  const Sender sender = PickSender(data[0]);
  const std::u16string url = TextFromBytes(data + 1, size - 1);

  CountingApplication application;
  CountingWindow window;
  FakeBrowser browser;
  FakeSystem system;
  FakeLocale locale;
  system.params = {docs.folder + u"dochost"};
  TForm1 form(application, window, browser, system, locale);
  form.FormCreate();

  TTMSFMXCustomWebBrowserBeforeNavigateParams params;
  params.URL = url;
  params.SourceURL = sender.source;
  params.TopURL = sender.top;
  browser.OnBeforeNavigate(params);

  // Every navigation is logged exactly once, first, as it arrived.
  const auto& lines = form.AppLog().Lines();
  FUZZ_CHECK(!lines.empty() && lines.front() == u"Received command: " + url);
  std::size_t received = 0;
  for (const auto& line : lines) received += StartsWith(line, u"Received command: ");
  FUZZ_CHECK(received == 1);

  // The bridge never touches the window's life, the message boxes or the page's address.
  FUZZ_CHECK(application.terminated == 0 && application.messages.empty() &&
             application.errors.empty() && browser.navigated.empty());
  FUZZ_CHECK(window.calls == application.titleCalls && window.caption == application.title);

  bool isCommand = false;
  for (const auto prefix : kCommandPrefixes) isCommand = isCommand || Contains(url, prefix);
  if (!isCommand || !sender.documentation) {
    // Nothing happens; a command is stopped, anything else loads.
    FUZZ_CHECK(system.opened.empty() && browser.scripts.empty() && window.calls == 0);
    FUZZ_CHECK(params.Cancel == isCommand);
    FUZZ_CHECK(lines.size() == (isCommand ? 2u : 1u));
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
