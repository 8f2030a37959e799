// Web pages the documentation leads to: on Linux they open in the reader's browser unless the
// start page keeps them in the window; web pages the documentation frames run apart from it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <fstream>

#include "base/Text.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/PageDialogs.h"
#include "platform/qt/WebBar.h"
#include "platform/qt/PopupWindow.h"
#include "platform/qt/PageBars.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ReaderFeatures.h"
#include "platform/qt/WebLinkHandOff.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

std::string DumpLog(Host& host) {
  std::string out;
  for (const auto& line : host.log()) out += "\n  " + ToUtf8(line);
  return out;
}

// Gives anything an action started wrongly time to show.
void Settle() {
  WaitFor([] { return false; }, 1000);
}

class WebPagesHost : public Host {
 public:
  explicit WebPagesHost(const std::string& fixture = "web-pages") : Host(fixture) {}

  QWebEngineView* view() { return window().browser().view(); }
  // Shows the window, gives it the keyboard, and waits until the publisher's choice is read.
  bool open() {
    if (!show()) return false;
    window().activateWindow();
    if (!QTest::qWaitForWindowActive(&window())) return false;
    view()->setFocus();
    auto* choice = window().findChild<WebLinkHandOff*>();
    return choice && WaitFor([&] { return choice->decided(); }) &&
           waitForScript("document.readyState === 'complete' && "
                         "frames[0].document.readyState === 'complete'");
  }
  // The centre of an element of the top page, in the view's pixels.
  QPoint centre(const QString& id) {
    const QVariantList at =
        eval(QStringLiteral("(function () { const r = document.getElementById('%1')"
                            ".getBoundingClientRect(); return [r.left + r.width / 2, "
                            "r.top + r.height / 2]; })()")
                 .arg(id))
            .toList();
    return QPoint(static_cast<int>(at.value(0).toDouble()), static_cast<int>(at.value(1).toDouble()));
  }
  void click(QPoint at) { QTest::mouseClick(view()->focusProxy(), Qt::LeftButton, {}, at); }
  bool onStartPage() {
    return window().browser().page()->url().toString().endsWith("/index.htm");
  }
  // Still the documentation, still answering: the start page asks for the language.
  bool stillAnswers() {
    if (!onStartPage()) return false;
    eval("window.languages = []; location.href = 'getlanguage://'; true");
    return waitForScript("window.languages.length === 1");
  }
};

// The ways a documentation page leads to the web; %1 is the web page's address.
struct LeadCase {
  const char* name;
  const char* script;    // run in the top document
  const char* clicked;   // then the reader clicks this element of the top page, or null
  const char* query;     // what the address handed over ends with, besides %1
};

const LeadCase kLeadCases[] = {
    {"LinkTheReaderFollows", "point('%1')", "web", ""},
    {"ScriptOfThePage", "location.href = '%1'", nullptr, ""},
    {"Form", "point('%1'); document.getElementById('form').submit()", nullptr, "?q=word"},
    {"PopupByScript", "window.open('%1')", nullptr, ""},
    {"LinkToANewWindow", "point('%1')", "blank", ""},
    {"LinkInADocumentationFrame",
     "const a = frames[0].document.getElementById('web'); a.href = '%1'; a.click()", nullptr, ""},
    {"DocumentationFrameSentToTheWeb", "document.getElementById('docs').src = '%1'", nullptr,
     ""},
};

class WebLeadTest : public ::testing::TestWithParam<LeadCase> {};

// No meta in the start page: the reader's browser gets every web address the documentation
// leads to, and the window stays on the documentation.
TEST_P(WebLeadTest, WebAddressOpensInTheReadersBrowserByDefault) {
  const LeadCase& c = GetParam();
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host;
  ASSERT_TRUE(host.open());
  EXPECT_EQ(host.window().findChild<WebLinkHandOff*>()->choice(), TWebLinks::Browser);
  const QString web = server.url("page.htm");
  host.eval(QStringLiteral("%1; true").arg(QString::fromLatin1(c.script).arg(web)));
  if (c.clicked) host.click(host.centre(QString::fromLatin1(c.clicked)));
  const std::u16string handed = ToU16(web) + ToU16(QString::fromLatin1(c.query));
  ASSERT_TRUE(WaitFor([&] { return !host.system().opened.empty(); })) << DumpLog(host);
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{handed});
  EXPECT_TRUE(host.logged(u"Received command: " + handed)) << DumpLog(host);
  EXPECT_TRUE(host.logged(u"Opened with the desktop: " + handed)) << DumpLog(host);
  Settle();
  EXPECT_TRUE(server.requested().isEmpty()) << server.requested().join(' ').toStdString();
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_TRUE(widget == &host.window() || !widget->isVisible())
        << widget->metaObject()->className();
  EXPECT_TRUE(host.stillAnswers());
}

INSTANTIATE_TEST_SUITE_P(WebPages, WebLeadTest, ::testing::ValuesIn(kLeadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A web page the documentation frames loads there, and may take the window only as the
// reader's click asks: the reader's browser then gets it, and the window stays.
TEST(WebPages, FramedWebPageTakesTheWindowOnlyOnTheReadersClick) {
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host;
  ASSERT_TRUE(host.open());
  host.eval(QStringLiteral("embed('%1'); true").arg(server.url("self-taker.htm")));
  const std::u16string refused = u"Refused a navigation of the window from " +
                                 ToU16(server.url("self-taker.htm")) + u": not the reader's click";
  ASSERT_TRUE(WaitFor([&] { return host.logged(refused); })) << DumpLog(host);
  EXPECT_TRUE(host.system().opened.empty());
  EXPECT_FALSE(server.requested().contains("/page.htm?byitself"));
  EXPECT_TRUE(host.onStartPage());

  host.eval(QStringLiteral("document.getElementById('webframe').remove(); embed('%1'); true")
                .arg(server.url("taker.htm")));
  ASSERT_TRUE(WaitFor([&] { return server.requested().contains("/taker.htm"); }));
  Settle();
  host.click(host.centre("webframe"));
  const std::u16string clicked = ToU16(server.url("page.htm?clicked"));
  ASSERT_TRUE(WaitFor([&] { return !host.system().opened.empty(); })) << DumpLog(host);
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{clicked});
  EXPECT_TRUE(host.logged(u"Opened with the desktop: " + clicked)) << DumpLog(host);
  Settle();
  EXPECT_FALSE(server.requested().contains("/page.htm?clicked"));
  EXPECT_TRUE(host.stillAnswers());
}

// A web page the documentation frames runs in a renderer of its own: when it hangs or
// exhausts its heap, the documentation still answers and the host's keys still work.
struct RunawayCase {
  const char* name;
  const char* page;     // of web-pages-web
  const char* started;  // what the server is asked for once the page runs away
};

const RunawayCase kRunawayCases[] = {
    {"Hung", "hung.htm", "/hung-started"},
    {"HeapExhausted", "heap.htm", "/heap.htm"},
};

class RunawayFrameTest : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(RunawayFrameTest, FramedWebPageTakesNeitherTheDocumentationNorTheKeys) {
  const RunawayCase& c = GetParam();
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host;
  ASSERT_TRUE(host.open());
  host.eval("window.stayed = true; true");
  host.eval(QStringLiteral("embed('%1'); true").arg(server.url(QString::fromLatin1(c.page))));
  ASSERT_TRUE(WaitFor([&] { return server.requested().contains(QString::fromLatin1(c.started)); }));
  // Long enough for the hung loop to spin and the heap to run out.
  WaitFor([] { return false; }, 8000);
  EXPECT_TRUE(host.stillAnswers()) << DumpLog(host);
  // The same page, never shown again after a crash.
  EXPECT_TRUE(host.eval("window.stayed === true", 3000).toBool()) << DumpLog(host);
  EXPECT_TRUE(host.window().browser().hostPageShown().isEmpty())
      << host.window().browser().hostPageShown().toStdString();
  host.view()->setFocus();
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target ? target : &host.window(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return host.window().reader().findBar().isVisible(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(WebPages, RunawayFrameTest, ::testing::ValuesIn(kRunawayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A framed web page's window.print() prints nothing, and the log says it was refused.
TEST(WebPages, FramedWebPagesPrintIsRefusedAndLogged) {
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host;
  ASSERT_TRUE(host.open());
  int asked = 0;
  host.window().reader().choosePrinter = [&](QPrinter&) {
    ++asked;
    return false;
  };
  host.eval(QStringLiteral("embed('%1'); true").arg(server.url("print.htm")));
  ASSERT_TRUE(WaitFor([&] { return server.requested().contains("/printed"); }));
  EXPECT_TRUE(WaitFor([&] { return host.linesStartingWith(u"Refused to print for ") == 1; }))
      << DumpLog(host);
  Settle();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(host.stillAnswers());
}

// The host's ways back to the documentation from a web page in the window.
struct WayBackCase {
  const char* name;
  void (*back)(WebPagesHost& host);
};

// Sends a press and a release of the mouse button to the widget the page is drawn in.
void ClickMouseButton(WebPagesHost& host, Qt::MouseButton button) {
  QWidget* target = host.view()->focusProxy();
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
}

const WayBackCase kWayBackCases[] = {
    {"BarButton", [](WebPagesHost& h) { h.window().webBar().backButton()->click(); }},
    {"AltLeft",
     [](WebPagesHost& h) {
       // The web page is drawn by a renderer of its own, in a widget of its own.
       h.view()->focusProxy()->setFocus();
       QTest::keyClick(h.view()->focusProxy(), Qt::Key_Left, Qt::AltModifier);
     }},
    {"MouseBackButton", [](WebPagesHost& h) { ClickMouseButton(h, Qt::BackButton); }},
};

class WayBackTest : public ::testing::TestWithParam<WayBackCase> {};

// A web page that asks before it is left gets no dialogs: its question never keeps the reader.
TEST_P(WayBackTest, WebPageAskingBeforeItIsLeftKeepsNobody) {
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host("web-pages-window");
  ASSERT_TRUE(host.open());
  // Followed by the reader's click: the engine's Back skips a page left by script alone.
  host.eval(QStringLiteral("point('%1'); true").arg(server.url("leave.htm")));
  host.click(host.centre("web"));
  ASSERT_TRUE(host.waitForScript("location.href.endsWith('leave.htm') && "
                                 "document.readyState === 'complete'"));
  ASSERT_TRUE(WaitFor([&] { return host.window().webBar().isVisible(); }));
  // Browsers ask before leaving only a page the reader has acted in.
  host.click(QPoint(200, 200));
  ASSERT_TRUE(WaitFor([&] { return server.requested().contains("/clicked"); }));
  GetParam().back(host);
  EXPECT_TRUE(WaitFor([&] { return host.onStartPage(); }))
      << host.window().browser().page()->url().toString().toStdString() << DumpLog(host);
  EXPECT_EQ(host.window().dialogs().openCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(WebPages, WayBackTest, ::testing::ValuesIn(kWayBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A web page in a documentation pop-up (web pages kept in the window) empties the
// documentation's window and writes a page of its own into it, dressed as the manual: the window
// says where the reader is, as for any web page.
TEST(WebPages, PageAWebPageWroteIntoTheWindowHasTheBar) {
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host("web-pages-window");
  ASSERT_TRUE(host.open());
  ASSERT_FALSE(host.window().webBar().isVisible());
  host.eval(QStringLiteral("window.open('%1'); true").arg(server.url("writer.htm")));
  ASSERT_TRUE(WaitFor([&] { return server.requested().contains("/written"); })) << DumpLog(host);
  ASSERT_TRUE(WaitFor([&] { return host.window().webBar().isVisible(); })) << DumpLog(host);
  EXPECT_TRUE(host.window().webBar().place()->text().contains("127.0.0.1"))
      << host.window().webBar().place()->text().toStdString();
  EXPECT_TRUE(host.eval("document.title").toString() == "Manual");
}

PopupWindow* OnlyPopup() {
  const std::vector<PopupWindow*> popups = Popups();
  return popups.size() == 1 ? popups.front() : nullptr;
}

// A web page in a documentation pop-up (web pages kept in the window) has the bar too, and
// cannot move or size its window; the documentation's own pop-up still sizes itself.
TEST(WebPages, WebPageInAPopupHasTheBarAndKeepsItsWindowsPlace) {
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host("web-pages-window");
  ASSERT_TRUE(host.open());
  host.eval(QStringLiteral("window.open('%1', 'web', 'left=40,top=50,width=400,height=300'); true")
                .arg(server.url("mover.htm")));
  ASSERT_TRUE(WaitFor([] { return OnlyPopup() != nullptr; }));
  PopupWindow* popup = OnlyPopup();
  const QRect placed = popup->geometry();
  ASSERT_TRUE(WaitFor([&] { return server.requested().contains("/moved"); }));
  Settle();
  EXPECT_EQ(popup->geometry(), placed);
  ASSERT_NE(popup->bars(), nullptr);
  EXPECT_TRUE(WaitFor([&] { return popup->bars()->webBar().isVisible(); }));
  EXPECT_TRUE(popup->bars()->webBar().place()->text().contains("127.0.0.1"));
  popup->close();
  ASSERT_TRUE(WaitFor([] { return OnlyPopup() == nullptr; }));

  host.eval("window.open('page2.htm', 'doc', 'width=400,height=300'); true");
  ASSERT_TRUE(WaitFor([] { return OnlyPopup() != nullptr; }));
  popup = OnlyPopup();
  ASSERT_TRUE(WaitFor([&] {
    return popup->browser().page()->url().toString().endsWith("page2.htm");
  }));
  popup->browser().page()->runJavaScript("resizeTo(600, 500)");
  EXPECT_TRUE(WaitFor([&] { return popup->geometry().width() == 600; }))
      << popup->geometry().width();
  EXPECT_FALSE(popup->bars()->webBar().isVisible());
}

// A frame layout whose only frame follows a web link (web pages kept in the window): the web page
// fills the window, and the bar says where the reader is, until the frame is back.
TEST(WebPages, WebPageInAFrameLayoutsOnlyFrameHasTheBar) {
  LocalWebServer server(FixturePath("web-pages-web"));
  WebPagesHost host("web-pages-window");
  std::ofstream(host.folder() / "layout.htm")
      << "<!DOCTYPE html><html><head><title>layout</title></head>"
         "<frameset rows=\"100%\"><frame name=\"content\" src=\"page2.htm\"></frameset></html>";
  ASSERT_TRUE(host.open());
  host.eval("location.href = 'layout.htm'; true");
  ASSERT_TRUE(host.waitForScript("document.title === 'layout' && frames.length === 1 && "
                                 "frames[0].document.readyState === 'complete'"));
  Settle();
  EXPECT_FALSE(host.window().webBar().isVisible());
  host.eval(QStringLiteral("frames[0].location.href = '%1'; true").arg(server.url("page.htm")));
  ASSERT_TRUE(WaitFor([&] { return host.window().webBar().isVisible(); })) << DumpLog(host);
  EXPECT_TRUE(host.window().webBar().place()->text().contains("127.0.0.1"));
  host.window().webBar().backButton()->click();
  EXPECT_TRUE(WaitFor([&] { return !host.window().webBar().isVisible(); }));
  EXPECT_TRUE(host.waitForScript("frames[0].location.href.endsWith('page2.htm')"));
}

}  // namespace
}  // namespace dochost::testing

