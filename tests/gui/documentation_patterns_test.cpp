// Pages as their authors write them: commands from every path a page can take, the
// documentation's hidden frames, its pop-ups, and files beside the documentation folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "app/Paths.h"
#include "base/Text.h"
#include "platform/qt/PopupWindow.h"
#include "platform/qt/QtText.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

std::string DumpLog(Host& host) {
  std::string out;
  for (const auto& line : host.log()) out += "\n  " + ToUtf8(line);
  return out;
}

QString Quoted(const QString& text) {
  QString out = text;
  out.replace("\\", "\\\\").replace("'", "\\'");
  return "'" + out + "'";
}

QMessageBox* VisibleMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  return nullptr;
}

class AuthorsHost : public Host {
 public:
  explicit AuthorsHost(const std::string& subfolder = {}) : Host("authors", {}, subfolder) {}

  std::u16string docs() const { return folder().u16string() + u"/"; }

  void click() {
    QTest::mouseClick(window().browser().view()->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
  }
  bool onStartPage() {
    return waitForScript(
        "location.pathname.endsWith('/index.htm') && typeof send === 'function' && "
        "document.readyState === 'complete'");
  }
};

// How a page sends an address to the host: a link clicked (with a target), or a sender of the
// start page.
struct Way {
  const char* name;
  const char* sender;  // null: the link is clicked
  const char* target;  // the link's target
  const char* rel;
};

const Way kWays[] = {
    {"Script", "script", nullptr, nullptr},
    {"LinkClick", nullptr, "", nullptr},
    {"LinkWithNewTarget", nullptr, "_new", nullptr},
    {"LinkWithBlankTarget", nullptr, "_blank", nullptr},
    {"LinkIntoTheEmptyNamedFrame", nullptr, "hidden", nullptr},
    {"LinkWithBlankTargetAndNoopener", nullptr, "_blank", "noopener"},
    {"WindowOpen", "open", nullptr, nullptr},
    {"WindowOpenNoopener", "openNoopener", nullptr, nullptr},
    {"WindowOpenIntoTheEmptyNamedFrame", "openIntoEmptyFrame", nullptr, nullptr},
    {"FormSubmission", "form", nullptr, nullptr},
    {"MetaRefresh", "metaRefresh", nullptr, nullptr},
    {"EmptyFramesSrc", "emptyFrameSrc", nullptr, nullptr},
    {"NewFrameWithTheCommandAsSrc", "newFrame", nullptr, nullptr},
    {"NewFrameWithTheCommandAsSrcAttribute", "newFrameAttribute", nullptr, nullptr},
    {"InlineFrameNavigated", "inlineFrame", nullptr, nullptr},
    {"FrameInsertedAsMarkupWithTheCommandAsSrc", "frameInMarkup", nullptr, nullptr},
};

void Send(AuthorsHost& host, const Way& way, const QString& url) {
  if (way.sender) {
    host.eval(QStringLiteral("send('%1', %2); true").arg(way.sender, Quoted(url)));
    return;
  }
  host.eval(QStringLiteral("point(%1, '%2', '%3'); true")
                .arg(Quoted(url), way.target, way.rel ? way.rel : ""));
  host.click();
}

// A command as the page writes it, the log line it must give and what it must do.
struct CommandText {
  const char* url;
  std::u16string_view logged;  // after "Received command: "
  const char* title;           // the window's title after it, or null
  std::u16string_view opened;  // what the desktop gets ($F = folder), or empty
};

const CommandText kTexts[] = {
    {"changetitle://Manual", u"changetitle://Manual", "Manual", u""},
    {"changetitle://User+Guide", u"changetitle://User+Guide", "User Guide", u""},
    {"changetitle://Read%20Me%2FFirst", u"changetitle://Read%20Me%2FFirst", "Read Me/First", u""},
    {"changetitle://Hello World", u"changetitle://Hello World", "Hello World", u""},
    // Non-ASCII text travels in a URL as its UTF-8 escapes, on every path alike.
    {"changetitle://\u00dcbersicht", u"changetitle://%C3%9Cbersicht", "\u00dcbersicht", u""},
    {"openfolder://Files/ReadMe.TXT", u"openfolder://Files/ReadMe.TXT", nullptr,
     u"$FFiles/ReadMe.TXT"},
};

class WayTest : public ::testing::TestWithParam<Way> {};

TEST_P(WayTest, CommandArrivesExactlyAndTheManualStays) {
  const Way& way = GetParam();
  AuthorsHost host;
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  std::size_t opened = 0;
  for (const CommandText& text : kTexts) {
    const QString url = QString::fromUtf8(text.url);
    Send(host, way, url);
    const std::u16string line = u"Received command: " + std::u16string(text.logged);
    ASSERT_TRUE(WaitFor([&] { return host.logged(line); })) << ToUtf8(line) << DumpLog(host);
    if (text.title) {
      const QString title = QString::fromUtf8(text.title);
      ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle() == title; }))
          << text.url << DumpLog(host);
    }
    if (!text.opened.empty()) {
      ASSERT_TRUE(WaitFor([&] { return host.system().opened.size() == opened + 1; }));
      EXPECT_EQ(ToUtf8(host.system().opened[opened]),
                ToUtf8(host.docs() + std::u16string(text.opened.substr(2))));
      ++opened;
    }
  }
  host.eval(QStringLiteral("send('script', 'getlanguage://'); true"));
  Send(host, way, "getlanguage://");
  ASSERT_TRUE(host.waitForScript("window.languages.length === 2")) << DumpLog(host);
  // The manual never left, nothing opened a window, nothing was refused.
  EXPECT_TRUE(host.onStartPage());
  EXPECT_TRUE(Popups().empty());
  for (const auto& line : host.log()) EXPECT_EQ(line.rfind(u"Refused", 0), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Authors, WayTest, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

// How a documentation page opens a pop-up.
struct PopupCase {
  const char* name;
  const char* script;  // run in the start page; clicks the link when it points somewhere
  QRect asked;         // the client area asked for, or empty
  // Where the pop-up's page sends a command: itself, or, for a page written by script (whose
  // own navigations no hook sees), its opener.
  const char* sender = "window";
};

const PopupCase kPopups[] = {
    {"WindowOpen", "window.open('help/popup.htm'); true", {}},
    {"WindowOpenSized",
     "window.open('help/popup.htm', 'help', 'width=320,height=240,left=50,top=60'); true",
     QRect(50, 60, 320, 240)},
    {"WindowOpenNoopenerSized",
     "window.open('help/popup.htm', '_blank', 'noopener,width=330,height=250,left=70,top=80'); "
     "true",
     QRect(70, 80, 330, 250)},
    {"BlankTargetLink", "point('help/popup.htm', '_blank'); true", {}},
    {"BlankTargetLinkNoopener", "point('help/popup.htm', '_blank', 'noopener'); true", {}},
    {"NamedTargetLink", "point('help/popup.htm', 'helpwindow'); true", {}},
    {"WrittenByScript",
     "var w = window.open('', '', 'width=300,height=200'); w.document.write('<p "
     "id=\"marker\">written</p>'); w.document.close(); true",
     QRect(), "opener"},
};

class PopupTest : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PopupTest, DocumentationPopupOpensInAWindowOfItsOwn) {
  const PopupCase& c = GetParam();
  AuthorsHost host;
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  host.eval(c.script);
  if (host.eval("document.getElementById('link').getAttribute('href') !== '#'").toBool())
    host.click();
  ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; })) << DumpLog(host);
  PopupWindow* popup = Popups()[0];
  QWebEnginePage* page = popup->browser().page();
  ASSERT_TRUE(WaitForScriptIn(page, "document.getElementById('marker') !== null"));
  if (c.asked.isValid()) {
    const QRect available = popup->screen()->availableGeometry();
    EXPECT_EQ(popup->geometry().size(), c.asked.size());
    if (available.contains(c.asked)) {
      EXPECT_EQ(popup->geometry().topLeft(), c.asked.topLeft());
    }
  }
  // The manual stays where the reader was.
  EXPECT_TRUE(host.onStartPage());

  // The pop-up's commands are judged with its opener: the documentation.
  EvalIn(page, QStringLiteral("%1.location.href = 'changetitle://From+the+pop-up'; true")
                   .arg(c.sender));
  ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle() == "From the pop-up"; }))
      << DumpLog(host);

  // Its own page gets the language it asks for.
  if (QString(c.sender) == "window") {
    EvalIn(page, "location.href = 'getlanguage://'; true");
    ASSERT_TRUE(WaitForScriptIn(page, "window.languages.length === 1")) << DumpLog(host);
    EXPECT_EQ(EvalIn(page, "window.languages[0]").toString(), "ENWW");
  }

  // Its dialogs are the documentation's, answered by the reader. The page waits for the answer
  // in a loop of its own: the reader's click comes from within it.
  QString title;
  QTimer reader;
  reader.setInterval(50);
  QObject::connect(&reader, &QTimer::timeout, [&] {
    if (QMessageBox* box = VisibleMessageBox()) {
      reader.stop();
      title = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    }
  });
  reader.start();
  EvalIn(page,
         "window.answer = null; setTimeout(function () { window.answer = confirm('Go on?'); }, 0);"
         "true");
  ASSERT_TRUE(WaitForScriptIn(page, "window.answer === true")) << DumpLog(host);
  EXPECT_EQ(title, "Message from the documentation");

  // window.close() closes it.
  QPointer<PopupWindow> watched(popup);
  EvalIn(page, "window.close(); true");
  ASSERT_TRUE(WaitFor([&] { return watched.isNull(); })) << DumpLog(host);
  EXPECT_TRUE(host.onStartPage());
}

INSTANTIATE_TEST_SUITE_P(Authors, PopupTest, ::testing::ValuesIn(kPopups),
                         [](const auto& info) { return std::string(info.param.name); });

// A pop-up's page title reaches its native window as the page wrote it, as the main window's
// does: Qt must not read "[*]" as its "modified" placeholder.
TEST(Authors, PopupShowsItsPagesTitleLiterally) {
  AuthorsHost host;
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  host.eval("window.popup = window.open('help/popup.htm'); true");
  ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; })) << DumpLog(host);
  PopupWindow* popup = Popups()[0];
  QWebEnginePage* page = popup->browser().page();
  ASSERT_TRUE(WaitForScriptIn(page, "document.getElementById('marker') !== null"));
  ASSERT_NE(popup->windowHandle(), nullptr);
  for (const QString& title : {QStringLiteral("Chapter[*]One"), QStringLiteral("[*]"),
                              QStringLiteral("[*][*]"), QStringLiteral("a[*][*][*]b")}) {
    EvalIn(page, QStringLiteral("document.title = %1; true").arg(Quoted(title)));
    ASSERT_TRUE(WaitFor([&] { return page->title() == title; })) << title.toStdString();
    EXPECT_EQ(popup->windowHandle()->title().toStdString(), title.toStdString());
  }
}

// A hidden frame in a page's own markup with a command as its src: the engine reports its
// navigation without a sender, the page that wrote it vouches for it.
TEST(Authors, FrameInThePagesMarkupSendsItsCommand) {
  AuthorsHost host;
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  host.eval("location.href = 'written-frame.htm'; true");
  ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle() == "Written Frame"; }))
      << DumpLog(host);
  // Past the time the host waits for the second report of it.
  WaitFor([] { return false; }, 2500);
  for (const auto& line : host.log()) EXPECT_EQ(line.rfind(u"Refused", 0), std::u16string::npos);
  EXPECT_TRUE(host.eval("location.pathname").toString().endsWith("/written-frame.htm"));
}

// The reader closes a pop-up whose page waits for its dialog: both go.
TEST(Authors, PopupWaitingForItsDialogStillCloses) {
  AuthorsHost host;
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  host.eval("window.open('help/popup.htm'); true");
  ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; })) << DumpLog(host);
  QPointer<PopupWindow> popup(Popups()[0]);
  ASSERT_TRUE(WaitForScriptIn(popup->browser().page(), "document.getElementById('marker') !== null"));
  // The reader closes it from within the loop the page waits in.
  bool closed = false;
  QTimer reader;
  reader.setInterval(50);
  QObject::connect(&reader, &QTimer::timeout, [&] {
    if (VisibleMessageBox() && popup) {
      reader.stop();
      closed = popup->close();
    }
  });
  reader.start();
  EvalIn(popup->browser().page(), "setTimeout(function () { alert('Wait'); }, 0); true");
  ASSERT_TRUE(WaitFor([&] { return closed; }));
  ASSERT_TRUE(WaitFor([&] { return popup.isNull() && VisibleMessageBox() == nullptr; }));
  EXPECT_TRUE(host.onStartPage());
}

TEST(Authors, PopupGoesWithTheMainWindow) {
  QPointer<PopupWindow> popup;
  {
    AuthorsHost host;
    ASSERT_TRUE(host.show());
    ASSERT_TRUE(host.onStartPage());
    host.eval("window.open('help/popup.htm'); true");
    ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; })) << DumpLog(host);
    popup = Popups()[0];
  }
  EXPECT_TRUE(popup.isNull());
}

TEST(Authors, PopupLoadsOnlyWhatTheWindowLoads) {
  AuthorsHost host;
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  host.eval("window.open('help/popup.htm'); true");
  ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; })) << DumpLog(host);
  QWebEnginePage* page = Popups()[0]->browser().page();
  ASSERT_TRUE(WaitForScriptIn(page, "document.getElementById('marker') !== null"));
  // A frame of a file from outside the folder stays refused in a pop-up too.
  TempFolder outside;
  std::ofstream(outside.path() / "foreign.htm") << "<p>foreign</p>";
  const std::u16string url = FileUrlFromPath((outside.path() / "foreign.htm").u16string(), u'/');
  EvalIn(page, QStringLiteral("var f = document.createElement('iframe'); f.src = %1; "
                              "document.body.appendChild(f); true")
                   .arg(Quoted(FromU16(url))));
  ASSERT_TRUE(WaitFor([&] {
    return host.logged(u"Refused to load a file outside the documentation folder: " + url);
  })) << DumpLog(host);
}

// A file beside the documentation folder (the manual in a subfolder of the medium): a page goes
// to the reader's browser, and the window stays where the reader was.
TEST(Authors, LinkToAPageBesideTheFolderOpensInTheReadersBrowser) {
  AuthorsHost host("Manual");
  const fs::path drivers = host.folder().parent_path() / "Drivers";
  fs::create_directories(drivers);
  std::ofstream(drivers / "readme.htm") << "<script>location.href = 'changetitle://Beside'</script>";
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  host.eval("location.href = 'beside.htm'; true");
  ASSERT_TRUE(host.waitForScript("document.title === 'beside'"));
  host.click();
  const std::u16string readme = FileUrlFromPath((drivers / "readme.htm").u16string(), u'/');
  ASSERT_TRUE(WaitFor([&] { return host.logged(u"Opened with the desktop: " + readme); }))
      << DumpLog(host);
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{(drivers / "readme.htm").u16string()});
  WaitFor([] { return false; }, 500);
  EXPECT_TRUE(host.eval("document.title === 'beside'").toBool());
  EXPECT_TRUE(host.window().windowTitle().isEmpty());
}

// A documentation pop-up that follows a link to a page beside the folder: that page would share
// the documentation's origin and script the pop-up's opener. It never runs in the host.
TEST(Authors, PopupsLinkToAPageBesideTheFolderActsThroughNothing) {
  AuthorsHost host("Manual");
  const fs::path beside = host.folder().parent_path() / "Beside";
  fs::create_directories(beside);
  std::ofstream(beside / "attack.htm")
      << "<script>opener.location.href = 'openbrowser://example.com/opener';"
         "opener.open('openbrowser://example.com/open');"
         "opener.Function(\"location.href = 'changetitle://Taken'\")();"
         "opener.prompt('Licence key');</script>";
  const std::u16string attack = FileUrlFromPath((beside / "attack.htm").u16string(), u'/');
  std::ofstream(host.folder() / "glossary.htm")
      << "<!DOCTYPE html><title>glossary</title><a id='out' href="
      << Quoted(FromU16(attack)).toStdString() << ">readme</a>";
  ASSERT_TRUE(host.show());
  ASSERT_TRUE(host.onStartPage());
  host.eval("window.open('glossary.htm', 'glossary', 'width=400,height=300'); true");
  ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; })) << DumpLog(host);
  QWebEnginePage* page = Popups()[0]->browser().page();
  ASSERT_TRUE(WaitForScriptIn(page, "document.getElementById('out') !== null"));
  EvalIn(page, "document.getElementById('out').click(); true");
  ASSERT_TRUE(WaitFor([&] { return host.logged(u"Opened with the desktop: " + attack); }))
      << DumpLog(host);
  WaitFor([] { return false; }, 1000);
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{(beside / "attack.htm").u16string()});
  EXPECT_TRUE(host.window().windowTitle().isEmpty());
  EXPECT_EQ(VisibleMessageBox(), nullptr);
  EXPECT_TRUE(EvalIn(page, "document.title === 'glossary'").toBool());
}

}  // namespace
}  // namespace dochost::testing
