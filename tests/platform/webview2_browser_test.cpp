// The browser control over WebView2 (platform/win/WebView2Browser) driven through an
// in-process stand-in for the runtime: what the host is asked, with which sender, for each
// document that can send, and that the control calls into the runtime only as it may.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/Paths.h"
#include "platform/win/PageMessage.h"
#include "platform/win/WebView2Browser.h"
#include "tests/platform/webview2/FakeWebView2.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

using Chain = std::vector<std::u16string>;

const std::wstring kIndex = L"file:///C:/docs/index.htm";
const std::wstring kDocFrame = L"file:///C:/docs/frame.htm";
const std::wstring kFramedByWeb = L"file:///C:/docs/framed.htm";
const std::wstring kWeb = L"https://example.com/page.html";
const std::wstring kOtherWeb = L"https://example.org/";

std::u16string U16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}

std::wstring Message(const std::wstring& kind, const std::wstring& url) {
  return L"{\"kind\":\"" + kind + L"\",\"url\":\"" + url + L"\",\"features\":\"\"}";
}

// Runs what waits on this thread's message loop until nothing came for a while (bounded).
void Pump() {
  const DWORD start = GetTickCount();
  DWORD quiet = GetTickCount();
  while (GetTickCount() - start < 3000 && GetTickCount() - quiet < 150) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      quiet = GetTickCount();
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// The runtime's web view and a browser control over it, whose host records every request.
class WebView2BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    webview = new FakeWebView();
    webview->source = kIndex;
    browser = std::make_unique<WebView2Browser>(webview);
    browser->OnPageRequest = [this](const TPageRequest& request) {
      requests.push_back(request);
      if (onRequest) onRequest(request);
      return decision;
    };
  }
  void TearDown() override {
    browser.reset();
    for (FakeFrame* frame : frames) frame->Release();
    webview->Release();
  }

  // A frame the runtime reports below `parent` (none: the top document), holding `document`,
  // whose hook says so.
  FakeFrame* AddFrame(FakeFrame* parent, const std::wstring& document) {
    auto* frame = new FakeFrame(webview->inEvent);
    frames.push_back(frame);
    if (parent)
      parent->Create(frame);
    else
      webview->Create(frame);
    if (!document.empty()) frame->Post(document, Message(L"document", L""));
    return frame;
  }

  FakeWebView* webview = nullptr;
  std::unique_ptr<WebView2Browser> browser;
  std::vector<FakeFrame*> frames;
  std::vector<TPageRequest> requests;
  std::function<void(const TPageRequest&)> onRequest;
  TPageDecision decision;
};

// --- Who sent it ---------------------------------------------------------------------------------

// The frames of one window as the runtime reports them.
enum class Sender {
  TopDocumentation,      // the documentation page on top
  DocumentationFrame,    // a documentation frame of it
  WebOnTop,              // a web page on top
  WebFrame,              // a web page framed by the documentation
  FramedByWeb,           // a documentation page framed by that web page
  EmptyFrame,            // an empty frame of the documentation frame
  ParentLoading,         // a frame whose parent began loading another document
  ParentGone,            // a frame whose parent is destroyed
  UnknownObject,         // a frame object the host never saw
};

struct SenderCase {
  const char* name;
  Sender sender;
  Chain chain;
  std::u16string top;
};

void PrintTo(const SenderCase& c, std::ostream* out) { *out << c.name; }

const SenderCase kSenders[] = {
    {"TopDocumentation", Sender::TopDocumentation, {U16(kIndex)}, U16(kIndex)},
    {"DocumentationFrame", Sender::DocumentationFrame, {U16(kDocFrame), U16(kIndex)}, U16(kIndex)},
    {"WebOnTop", Sender::WebOnTop, {U16(kOtherWeb)}, U16(kOtherWeb)},
    {"WebFrame", Sender::WebFrame, {U16(kWeb), U16(kIndex)}, U16(kIndex)},
    {"FramedByWeb", Sender::FramedByWeb, {U16(kFramedByWeb), U16(kWeb), U16(kIndex)}, U16(kIndex)},
    {"EmptyFrame", Sender::EmptyFrame, {u"about:blank", U16(kDocFrame), U16(kIndex)}, U16(kIndex)},
    {"ParentLoading", Sender::ParentLoading, {}, U16(kIndex)},
    {"ParentGone", Sender::ParentGone, {}, U16(kIndex)},
    {"UnknownObject", Sender::UnknownObject, {}, U16(kIndex)},
};

class SenderTest : public WebView2BrowserTest,
                   public ::testing::WithParamInterface<SenderCase> {};

TEST_P(SenderTest, HostGetsTheChainTheRuntimeVouchesFor) {
  FakeFrame* docFrame = AddFrame(nullptr, kDocFrame);
  FakeFrame* empty = AddFrame(docFrame, L"about:blank");
  FakeFrame* webFrame = AddFrame(nullptr, kWeb);
  FakeFrame* framedByWeb = AddFrame(webFrame, kFramedByWeb);
  requests.clear();

  // What every sender posts; only who sent it differs. The message names no sender: a page
  // could write any there.
  const std::wstring command = L"{\"kind\":\"navigate\",\"url\":\"changetitle://Hello\","
                               L"\"features\":\"\",\"sources\":\"file:///C:/docs/index.htm\"}";
  switch (GetParam().sender) {
    case Sender::TopDocumentation: webview->Post(kIndex, command); break;
    case Sender::DocumentationFrame: docFrame->Post(kDocFrame, command); break;
    case Sender::WebOnTop:
      webview->source = kOtherWeb;
      webview->Post(kOtherWeb, command);
      break;
    case Sender::WebFrame: webFrame->Post(kWeb, command); break;
    case Sender::FramedByWeb: framedByWeb->Post(kFramedByWeb, command); break;
    case Sender::EmptyFrame: empty->Post(L"about:blank", command); break;
    case Sender::ParentLoading:
      docFrame->StartLoading();
      empty->Post(L"about:blank", command);
      break;
    case Sender::ParentGone:
      docFrame->Destroy();
      empty->Post(L"about:blank", command);
      break;
    case Sender::UnknownObject: {
      auto* stranger = new FakeFrame(webview->inEvent);
      docFrame->Post(kDocFrame, command, stranger);
      stranger->Release();
      break;
    }
  }
  ASSERT_EQ(requests.size(), 1u);
  const TPageRequest& request = requests[0];
  ASSERT_TRUE(request.Report.has_value());
  EXPECT_EQ(*request.Report, TPageReport::Navigate);
  EXPECT_EQ(request.URL, u"changetitle://Hello");
  EXPECT_EQ(request.SourceChain, GetParam().chain);
  EXPECT_EQ(request.TopURL, GetParam().top);
  EXPECT_EQ(request.Sender, browser.get());
}

INSTANTIATE_TEST_SUITE_P(WebView2Browser, SenderTest, ::testing::ValuesIn(kSenders),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's form over the control: a command from a documentation frame is carried out, the
// same from a web frame in the documentation is refused and logged, both exactly as the Linux
// host does, the rules being the form's alone.
TEST(WebView2BrowserWithTheForm, CommandsArriveExactAndOnlyFromTheDocumentation) {
  TempFolder docs;
  const std::u16string folder = FileUrlFromPath(docs.path().u16string(), u'\\');
  const std::wstring index(folder.begin(), folder.end());
  auto* webview = new FakeWebView();
  webview->source = index + L"/index.htm";
  {
    WebView2Browser browser(webview);
    FakeApplication application;
    FakeWindow window;
    FakeSystem system;
    FakeLocale locale;
    system.params = {docs.u16() + u"dochost.exe"};
    system.delim = u'\\';
    system.delimiters = u"\\:";
    TForm1 form(application, window, browser, system, locale);
    form.FormCreate();

    auto* docFrame = new FakeFrame(webview->inEvent);
    webview->Create(docFrame);
    docFrame->Post(index + L"/nav.htm", Message(L"document", L""));
    auto* webFrame = new FakeFrame(webview->inEvent);
    webview->Create(webFrame);
    webFrame->Post(kWeb, Message(L"document", L""));

    docFrame->Post(index + L"/nav.htm", Message(L"navigate", L"changetitle://User+Guide%20%C3%A9dition"));
    EXPECT_EQ(window.caption, u"User Guide \u00e9dition");
    EXPECT_EQ(application.title, u"User Guide \u00e9dition");
    webFrame->Post(kWeb, Message(L"navigate", L"openbrowser://example.com/evil"));
    EXPECT_TRUE(system.opened.empty());
    const auto& lines = form.AppLog().Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        u"Refused command from " + U16(kWeb) +
                            u": not a page of the documentation folder"),
              lines.end());
    docFrame->Post(index + L"/nav.htm", Message(L"navigate", L"openfolder://files/guide.pdf"));
    EXPECT_EQ(system.opened, std::vector<std::u16string>{docs.u16() + u"files/guide.pdf"});
    docFrame->Release();
    webFrame->Release();
  }
  webview->Release();
}

TEST_F(WebView2BrowserTest, EachKindOfTheHookIsTheReportItNames) {
  const std::pair<std::wstring, TPageReport> kinds[] = {
      {L"navigate", TPageReport::Navigate}, {L"open", TPageReport::NewWindow},
      {L"frame", TPageReport::FrameWritten}, {L"file", TPageReport::FileLink}};
  for (const auto& [kind, report] : kinds) {
    requests.clear();
    webview->Post(kIndex, L"{\"kind\":\"" + kind + L"\",\"url\":\"file:///C:/docs/a.htm\","
                          L"\"features\":\"width=300\"}");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Report, report);
    EXPECT_EQ(requests[0].WindowFeatures, u"width=300");
  }
  // The hook's own note of where a document is, a kind of no report, and what is no message
  // of the hook's: none reaches the host.
  requests.clear();
  for (const std::wstring& json : {Message(L"document", L""), Message(L"delete", L"x"),
                                  std::wstring(L"\"navigate\""), std::wstring(L"{\"kind\":1}")})
    webview->Post(kIndex, json);
  EXPECT_TRUE(requests.empty());
}

// --- The engine's navigations --------------------------------------------------------------------

TEST_F(WebView2BrowserTest, NavigationsGoToTheHostWithoutSenderAndItsAnswerCancels) {
  decision.Load = false;
  EXPECT_TRUE(webview->StartNavigation(L"changetitle://Hello", true));
  decision.Load = true;
  EXPECT_FALSE(webview->StartNavigation(L"file:///C:/docs/a.htm", false));
  // A scheme the engine would hand to the desktop itself is never its to load.
  EXPECT_TRUE(webview->StartNavigation(L"mailto:someone@example.com", true));
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_FALSE(requests[0].Report.has_value());
  EXPECT_EQ(requests[0].URL, u"changetitle://Hello");
  EXPECT_TRUE(requests[0].SourceChain.empty());
  EXPECT_EQ(requests[0].TopURL, U16(kIndex));
  EXPECT_TRUE(requests[0].MainFrame);
  EXPECT_FALSE(requests[1].MainFrame);
  EXPECT_TRUE(requests[1].SourceChain.empty());
}

TEST_F(WebView2BrowserTest, NoWindowOfTheRuntimesOwnOpens) {
  EXPECT_TRUE(webview->RequestNewWindow());
}

// --- How it calls into the runtime ---------------------------------------------------------------

TEST_F(WebView2BrowserTest, HookIsAddedBeforeTheFirstNavigation) {
  ASSERT_EQ(webview->scripts.size(), 1u);
  const std::wstring& hook = webview->scripts[0];
  EXPECT_NE(hook.find(L"chrome.webview"), std::wstring::npos);
  EXPECT_NE(hook.find(L"\"openfolder://\""), std::wstring::npos);
  EXPECT_NE(hook.find(L"\"mailto\""), std::wstring::npos);
  EXPECT_NE(hook.find(L"function isCommand"), std::wstring::npos);
  EXPECT_EQ(hook.find(L"@commandPrefixes@"), std::wstring::npos);
  EXPECT_EQ(hook.find(L"@urlKinds@"), std::wstring::npos);

  browser->Navigate(U16(kIndex));
  Pump();
  EXPECT_EQ(webview->calls, std::vector<std::wstring>{L"AddScript"});
  webview->AnswerScript(0, S_OK);
  Pump();
  EXPECT_EQ(webview->calls, (std::vector<std::wstring>{L"AddScript", L"Navigate " + kIndex}));
  browser->Navigate(U16(kDocFrame));
  Pump();
  EXPECT_EQ(webview->calls.back(), L"Navigate " + kDocFrame);
  EXPECT_EQ(webview->calledInEvent, 0);
}

TEST_F(WebView2BrowserTest, PagesAreShownEvenWhereTheHookCouldNotBeAdded) {
  browser->Navigate(U16(kIndex));
  webview->AnswerScript(0, E_FAIL);
  Pump();
  EXPECT_EQ(webview->calls.back(), L"Navigate " + kIndex);
}

TEST_F(WebView2BrowserTest, NoScriptRunsOrNavigationStartsInsideAnEvent) {
  webview->AnswerScript(0, S_OK);
  Pump();
  onRequest = [this](const TPageRequest&) {
    browser->ExecuteJavascript(u"document.title");
    browser->Navigate(U16(kDocFrame));
  };
  webview->StartNavigation(L"changetitle://Hello", true);
  webview->Post(kIndex, Message(L"navigate", L"getlanguage://"));
  EXPECT_EQ(webview->calls.size(), 1u);
  Pump();
  EXPECT_EQ(webview->calledInEvent, 0);
  EXPECT_EQ(std::count(webview->calls.begin(), webview->calls.end(),
                       L"ExecuteScript document.title"), 2);
  EXPECT_EQ(std::count(webview->calls.begin(), webview->calls.end(), L"Navigate " + kDocFrame),
            2);
}

TEST_F(WebView2BrowserTest, RunLaterRunsEachActionOnceInTime) {
  std::vector<int> ran;
  browser->RunLater(60, [&] { ran.push_back(2); });
  browser->RunLater(0, [&] { ran.push_back(1); });
  EXPECT_TRUE(ran.empty());
  Pump();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(WebView2BrowserTest, HandlersGoWithTheirFrameAndWithTheBrowser) {
  FakeFrame* parent = AddFrame(nullptr, kDocFrame);
  FakeFrame* child = AddFrame(parent, L"about:blank");
  EXPECT_EQ(parent->Handlers(), 4u);
  EXPECT_EQ(browser->FramesKept(), 2u);
  parent->Destroy();
  EXPECT_EQ(parent->Handlers(), 0u);
  EXPECT_EQ(browser->FramesKept(), 1u);
  child->Destroy();
  EXPECT_EQ(child->Handlers(), 0u);
  EXPECT_EQ(browser->FramesKept(), 0u);
  // The destroyed frame's references are the test's own again.
  EXPECT_EQ(parent->references, 1u);

  AddFrame(nullptr, kDocFrame);
  EXPECT_GT(webview->Handlers(), 0u);
  browser.reset();
  EXPECT_EQ(webview->Handlers(), 0u);
  EXPECT_EQ(frames.back()->Handlers(), 0u);
}

// --- The hook's messages -------------------------------------------------------------------------

struct MessageCase {
  const char* name;
  std::u16string json;
  bool read;
  std::u16string kind;
  std::u16string url;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

const MessageCase kMessages[] = {
    {"AsTheHookPostsIt", uR"({"kind":"navigate","url":"openfolder://a b","features":""})", true,
     u"navigate", u"openfolder://a b"},
    {"Escapes", uR"( { "kind" : "open", "url" : "x\u0041\"\\\/\n" } )", true, u"open",
     u"xA\"\\/\n"},
    {"LoneSurrogateKept", uR"({"kind":"navigate","url":"\ud800"})", true, u"navigate",
     u"\xD800"},
    {"OtherMembersIgnored", uR"({"x":"y","kind":"file","url":"u"})", true, u"file", u"u"},
    {"NoUrl", uR"({"kind":"navigate"})", false, u"", u""},
    {"NotAString", uR"({"kind":"navigate","url":["changetitle://x"]})", false, u"", u""},
    {"NumberMember", uR"({"kind":"navigate","url":"u","n":1})", false, u"", u""},
    {"TextAfter", uR"({"kind":"navigate","url":"u"}x)", false, u"", u""},
    {"Unterminated", uR"({"kind":"navigate","url":"u)", false, u"", u""},
    {"BadEscape", uR"({"kind":"navigate","url":"\x41"})", false, u"", u""},
    {"AString", uR"("navigate")", false, u"", u""},
};

class PageMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PageMessageTest, ReadsOnlyAnObjectOfStrings) {
  const auto message = ReadPageMessage(GetParam().json);
  ASSERT_EQ(message.has_value(), GetParam().read);
  if (!message) return;
  EXPECT_EQ(message->Kind, GetParam().kind);
  EXPECT_EQ(message->Url, GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(WebView2Browser, PageMessageTest, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
