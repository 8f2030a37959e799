// What a reader does in the window: stepping through the history, finding, zooming, printing,
// reloading, the context menu and mail links, with synthetic keys and mouse events.

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "app/Text.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/ReaderFeatures.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

class ReaderHost : public Host {
 public:
  ReaderHost() : Host("reader") {}

  // Shows the window, makes it the active one and gives the page the keyboard.
  bool open() {
    if (!show()) return false;
    window().activateWindow();
    if (!QTest::qWaitForWindowActive(&window())) return false;
    view()->setFocus();
    return WaitFor([&] { return pageWidget() && pageWidget()->hasFocus(); });
  }

  QWebEngineView* view() { return window().browser().view(); }
  QWebEnginePage* page() { return window().browser().page(); }
  // The widget the page is drawn in; it gets the page's mouse and keyboard events.
  QWidget* pageWidget() { return view()->focusProxy(); }
  ReaderFeatures& reader() { return window().reader(); }
  int historyIndex() { return page()->history()->currentItemIndex(); }
  double zoom() { return page()->zoomFactor(); }

  // Presses a key where the keyboard focus is; the window gets it while no widget has it.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &window(), key, modifiers);
  }

  // The centre of an element of the page, in the view's pixels.
  QPoint centre(const QString& id) {
    const QVariantList at =
        eval(QStringLiteral("(function () { const r = document.getElementById('%1')"
                            ".getBoundingClientRect(); return [r.left + r.width / 2, "
                            "r.top + r.height / 2]; })()")
                 .arg(id))
            .toList();
    return QPoint(static_cast<int>(at.value(0).toDouble() * zoom()),
                  static_cast<int>(at.value(1).toDouble() * zoom()));
  }

  void click(const QString& id, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(pageWidget(), button, {}, centre(id));
  }

  // Right-clicks the element and returns the context menu that opened, or null.
  QMenu* contextMenuOn(const QString& id) {
    if (QMenu* old = reader().contextMenu()) old->close();
    click(id, Qt::RightButton);
    WaitFor([&] { return reader().contextMenu() && reader().contextMenu()->isVisible(); });
    return reader().contextMenu();
  }

  // Waits until the page shown is the one whose address ends with `name` and has loaded.
  bool waitForPage(const QString& name) {
    return WaitFor([&] { return page()->url().toString().endsWith(name); }) &&
           waitForScript("document.readyState === 'complete'");
  }

  // Gives anything an action started wrongly (a second step, a second job) time to show.
  static void settle() {
    WaitFor([] { return false; }, 500);
  }
};

// Sends one mouse event with the button to the widget's centre.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A click of the button: its press and its release.
void ClickButton(ReaderHost& host, Qt::MouseButton button) {
  SendMouse(host.pageWidget(), QEvent::MouseButtonPress, button);
  SendMouse(host.pageWidget(), QEvent::MouseButtonRelease, button);
}

// Two quick presses of the button: the second press arrives as a double click.
void DoublePressButton(ReaderHost& host, Qt::MouseButton button) {
  ClickButton(host, button);
  SendMouse(host.pageWidget(), QEvent::MouseButtonDblClick, button);
  SendMouse(host.pageWidget(), QEvent::MouseButtonRelease, button);
}

// Opens page3.htm through two link clicks: three pages in the history, the last one shown.
bool WalkToTheThirdPage(ReaderHost& host) {
  host.click("next");
  if (!host.waitForPage("page2.htm")) return false;
  host.click("next");
  return host.waitForPage("page3.htm") && host.historyIndex() == 2;
}

// ---------------------------------------------------------------------------------------
// History

struct HistoryCase {
  const char* name;
  void (*back)(ReaderHost&);
  void (*forward)(ReaderHost&);
};

const HistoryCase kHistoryCases[] = {
    {"AltArrows", [](ReaderHost& h) { h.key(Qt::Key_Left, Qt::AltModifier); },
     [](ReaderHost& h) { h.key(Qt::Key_Right, Qt::AltModifier); }},
    // Qt::XButton1 and Qt::XButton2 are these buttons' other names.
    {"MouseButtons", [](ReaderHost& h) { ClickButton(h, Qt::BackButton); },
     [](ReaderHost& h) { ClickButton(h, Qt::ForwardButton); }},
};

class HistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryTest, EachPressMovesExactlyOneStep) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  ASSERT_TRUE(WalkToTheThirdPage(host));

  struct Step {
    bool back;         // back, or else forward
    const char* page;  // the page shown afterwards
    int index;         // its place in the history
  };
  const Step steps[] = {
      {true, "page2.htm", 1},
      {true, "index.htm", 0},
      {false, "page2.htm", 1},
      {false, "page3.htm", 2},
  };
  for (const Step& step : steps) {
    (step.back ? GetParam().back : GetParam().forward)(host);
    ASSERT_TRUE(host.waitForPage(step.page)) << step.page;
    host.settle();
    EXPECT_EQ(host.historyIndex(), step.index) << step.page;
    EXPECT_TRUE(host.page()->url().toString().endsWith(step.page)) << step.page;
  }
}

INSTANTIATE_TEST_SUITE_P(Reader, HistoryTest, ::testing::ValuesIn(kHistoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, QuickDoublePressOfTheBackButtonMovesTwoSteps) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  ASSERT_TRUE(WalkToTheThirdPage(host));
  DoublePressButton(host, Qt::BackButton);
  ASSERT_TRUE(host.waitForPage("index.htm"));
  host.settle();
  EXPECT_EQ(host.historyIndex(), 0);
}

// Sends one wheel event with the rotation, in eighths of a degree, to the widget's centre.
void SendWheel(QWidget* target, int rotation, Qt::KeyboardModifiers modifiers) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, rotation), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// The view draws the page in a new widget when the page's renderer was started again.
TEST(Reader, MouseStillWorksAfterTheRendererWasRestarted) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  ASSERT_TRUE(WalkToTheThirdPage(host));
  const qint64 pid = host.page()->renderProcessPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGKILL), 0);
  ASSERT_TRUE(WaitFor([&] {
    return host.page()->renderProcessPid() > 0 && host.page()->renderProcessPid() != pid;
  }));
  ASSERT_TRUE(host.waitForPage("page3.htm"));

  // Two notches in one event: two of the host's steps (the engine alone would make one).
  SendWheel(host.pageWidget(), 240, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return std::abs(host.zoom() - 1.25) < 0.001; }))
      << "zoom factor " << host.zoom();
  DoublePressButton(host, Qt::BackButton);
  ASSERT_TRUE(host.waitForPage("index.htm"));
  host.settle();
  EXPECT_EQ(host.historyIndex(), 0);
}

// ---------------------------------------------------------------------------------------
// Zoom

struct ZoomKeysCase {
  const char* name;
  std::vector<QKeyCombination> keys;  // pressed in order
  double factor;                      // the page's zoom factor afterwards
};

std::vector<QKeyCombination> Times(int count, QKeyCombination key,
                                   std::vector<QKeyCombination> then = {}) {
  std::vector<QKeyCombination> keys(static_cast<std::size_t>(count), key);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

const QKeyCombination kIn = Qt::CTRL | Qt::Key_Plus;
const QKeyCombination kOut = Qt::CTRL | Qt::Key_Minus;

const ZoomKeysCase kZoomKeysCases[] = {
    {"CtrlPlusStepsIn", {kIn}, 1.1},
    {"CtrlEqualsStepsIn", {Qt::CTRL | Qt::Key_Equal}, 1.1},
    {"CtrlMinusStepsOut", {kOut}, 0.9},
    {"StepsFollowEachOther", {kIn, kIn, kIn}, 1.5},
    {"CtrlZeroGoesBackToActualSize", {kIn, kIn, Qt::CTRL | Qt::Key_0}, 1.0},
    // Past the ends the factor stays put, and one step back is one step.
    {"LargestStepHolds", Times(20, kIn, {kOut}), 4.0},
    {"SmallestStepHolds", Times(20, kOut, {kIn}), 0.33},
};

class ZoomKeysTest : public ::testing::TestWithParam<ZoomKeysCase> {};

TEST_P(ZoomKeysTest, PageShowsTheFactorTheKeysChose) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  for (const QKeyCombination key : GetParam().keys) host.key(key.key(), key.keyboardModifiers());
  const double factor = GetParam().factor;
  EXPECT_TRUE(WaitFor([&] { return std::abs(host.zoom() - factor) < 0.001; }))
      << "zoom factor " << host.zoom();
}

INSTANTIATE_TEST_SUITE_P(Reader, ZoomKeysTest, ::testing::ValuesIn(kZoomKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WheelCase {
  const char* name;
  std::vector<int> rotations;       // each event's rotation, in eighths of a degree
  Qt::KeyboardModifiers modifiers;  // held during the events
  double factor;                    // the page's zoom factor afterwards
};

const WheelCase kWheelCases[] = {
    {"CtrlWheelForwardZoomsIn", {120}, Qt::ControlModifier, 1.1},
    {"CtrlWheelBackZoomsOut", {-120}, Qt::ControlModifier, 0.9},
    {"TwoNotchesTwoSteps", {240}, Qt::ControlModifier, 1.25},
    // Fine wheels and touchpads send parts of a notch.
    {"PartsOfANotchAddUp", {40, 40, 40}, Qt::ControlModifier, 1.1},
    {"PartOfANotchAloneKeepsTheFactor", {60}, Qt::ControlModifier, 1.0},
    {"WheelWithoutCtrlOnlyScrolls", {120}, Qt::NoModifier, 1.0},
};

class WheelTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTest, CtrlWheelStepsTheZoomPerNotch) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  for (const int rotation : GetParam().rotations)
    SendWheel(host.pageWidget(), rotation, GetParam().modifiers);
  const double factor = GetParam().factor;
  WaitFor([&] { return std::abs(host.zoom() - factor) < 0.001; });
  host.settle();
  EXPECT_NEAR(host.zoom(), factor, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Reader, WheelTest, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The factor as the page itself sees it, and as the view reports it, must both be the reader's.
void ExpectZoomShown(ReaderHost& host, double factor, const char* where) {
  EXPECT_TRUE(WaitFor([&] { return std::abs(host.zoom() - factor) < 0.001; }))
      << where << ": zoom factor " << host.zoom();
  EXPECT_TRUE(host.waitForScript(
      QStringLiteral("Math.abs(window.devicePixelRatio - %1) < 0.001").arg(factor)))
      << where << ": device pixel ratio " << host.eval("window.devicePixelRatio").toDouble();
}

TEST(Reader, ZoomHoldsOnEveryPageOfTheRun) {
  LocalWebServer server(FixturePath("reader/web"));
  ReaderHost host;
  ASSERT_TRUE(host.open());
  host.key(Qt::Key_Plus, Qt::ControlModifier);
  host.key(Qt::Key_Plus, Qt::ControlModifier);
  ExpectZoomShown(host, 1.25, "start page");

  host.click("next");
  ASSERT_TRUE(host.waitForPage("page2.htm"));
  ExpectZoomShown(host, 1.25, "next documentation page");

  // Clicked, not sent by script: the engine's back step skips a page that left by script.
  host.eval(QStringLiteral("document.getElementById('next').href = '%1'; true")
                .arg(server.url("mail.htm")));
  host.click("next");
  ASSERT_TRUE(host.waitForPage("mail.htm"));
  ExpectZoomShown(host, 1.25, "web page");

  host.key(Qt::Key_Left, Qt::AltModifier);
  ASSERT_TRUE(host.waitForPage("page2.htm"));
  ExpectZoomShown(host, 1.25, "back on the documentation page");

  host.key(Qt::Key_F5);
  host.settle();
  ASSERT_TRUE(host.waitForPage("page2.htm"));
  ExpectZoomShown(host, 1.25, "reloaded page");
}

// ---------------------------------------------------------------------------------------
// Find in page

TEST(Reader, FindBarCountsStepsThroughMatchesAndHandsTheKeyboardBack) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  host.eval("location.href = 'find.htm'; true");
  ASSERT_TRUE(host.waitForPage("find.htm"));
  FindBar& bar = host.reader().findBar();

  host.key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible() && bar.field()->hasFocus(); }));
  // Laid over the page: the page keeps its whole size, and no menu bar appears.
  EXPECT_EQ(host.view()->geometry(), host.window().rect());
  EXPECT_EQ(host.window().findChild<QMenuBar*>(), nullptr);
  EXPECT_TRUE(host.view()->geometry().contains(bar.geometry()));

  QTest::keyClicks(QApplication::focusWidget(), "needle");
  ASSERT_TRUE(WaitFor([&] { return bar.matchText() == "1 of 12"; }))
      << bar.matchText().toStdString();

  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* count;  // the count shown afterwards
  };
  const Step steps[] = {
      {Qt::Key_Return, Qt::NoModifier, "2 of 12"},    {Qt::Key_F3, Qt::NoModifier, "3 of 12"},
      {Qt::Key_Return, Qt::ShiftModifier, "2 of 12"}, {Qt::Key_F3, Qt::ShiftModifier, "1 of 12"},
      {Qt::Key_F3, Qt::ShiftModifier, "12 of 12"},     // round to the last
      {Qt::Key_Enter, Qt::KeypadModifier, "1 of 12"},  // and round again to the first
  };
  for (const Step& step : steps) {
    host.key(step.key, step.modifiers);
    EXPECT_TRUE(WaitFor([&] { return bar.matchText() == step.count; }))
        << "expected " << step.count << ", shows " << bar.matchText().toStdString();
  }

  host.key(Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !bar.isVisible() && host.pageWidget()->hasFocus(); }));

  // F3 in the page opens the bar again on the same word.
  host.key(Qt::Key_F3);
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible() && bar.field()->hasFocus(); }));
  EXPECT_TRUE(WaitFor([&] { return bar.matchText().endsWith(" of 12"); }))
      << bar.matchText().toStdString();
  // The word is selected: typing replaces it.
  QTest::keyClicks(QApplication::focusWidget(), "hayneedle");
  EXPECT_TRUE(WaitFor([&] { return bar.matchText() == "No matches"; }))
      << bar.matchText().toStdString();
}

// ---------------------------------------------------------------------------------------
// Print and reload

struct PrintWay {
  const char* name;
  void (*start)(ReaderHost&);
};

const PrintWay kPrintWays[] = {
    {"CtrlP", [](ReaderHost& h) { h.key(Qt::Key_P, Qt::ControlModifier); }},
    {"ContextMenu",
     [](ReaderHost& h) {
       QMenu* menu = h.contextMenuOn("blank");
       ASSERT_NE(menu, nullptr);
       for (QAction* action : menu->actions())
         if (action->text() == QStringLiteral("Print\u2026")) action->trigger();
       menu->close();
     }},
};

class PrintTest : public ::testing::TestWithParam<PrintWay> {};

TEST_P(PrintTest, AsksThroughThePrintDialogAndWritesThePdfChosenThere) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  const fs::path pdf = host.folder() / "printed.pdf";
  int asked = 0;
  host.reader().choosePrinter = [&](QPrinter& printer) {
    ++asked;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    return true;
  };
  int finished = 0;
  bool success = false;
  QObject::connect(&host.reader(), &ReaderFeatures::printFinished, [&](bool ok) {
    ++finished;
    success = ok;
  });

  GetParam().start(host);
  ASSERT_TRUE(WaitFor([&] { return finished > 0; }));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(success);
  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

INSTANTIATE_TEST_SUITE_P(Reader, PrintTest, ::testing::ValuesIn(kPrintWays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, CancelledPrintDialogPrintsNothingAndOpensAgainNextTime) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  int asked = 0;
  host.reader().choosePrinter = [&](QPrinter&) {
    ++asked;
    return false;
  };
  int finished = 0;
  QObject::connect(&host.reader(), &ReaderFeatures::printFinished, [&](bool) { ++finished; });
  host.key(Qt::Key_P, Qt::ControlModifier);
  host.key(Qt::Key_P, Qt::ControlModifier);
  host.settle();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(finished, 0);
}

TEST(Reader, F5LoadsThePageAfresh) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  host.eval("window.before = 1; true");
  host.key(Qt::Key_F5);
  EXPECT_TRUE(
      host.waitForScript("window.before === undefined && document.readyState === 'complete' && "
                         "document.getElementById('next') !== null"));
}

// ---------------------------------------------------------------------------------------
// Context menu

// The menu's entries in order: "-" a separator, "(x)" an entry shown disabled.
std::vector<std::string> Entries(const QMenu& menu) {
  std::vector<std::string> entries;
  for (const QAction* action : menu.actions()) {
    const std::string text = action->text().toStdString();
    entries.push_back(action->isSeparator() ? "-" : action->isEnabled() ? text : "(" + text + ")");
  }
  return entries;
}

struct MenuCase {
  const char* name;
  const char* page;    // the page right-clicked, reached by its link from index.htm
  const char* setup;   // script run first, or null
  const char* target;  // the element right-clicked
  std::vector<std::string> entries;
};

const MenuCase kMenuCases[] = {
    {"PlainSpotOfTheFirstPage",
     "index.htm",
     nullptr,
     "blank",
     {"(Copy)", "Select all", "-", "Search the documentation\u2026", "-", "(Back)", "(Forward)",
      "-", "Print\u2026"}},
    {"Link",
     "index.htm",
     nullptr,
     "next",
     {"Copy link address", "-", "(Copy)", "Select all", "-", "Search the documentation\u2026", "-",
      "(Back)", "(Forward)", "-", "Print\u2026"}},
    {"SelectedText",
     "index.htm",
     "getSelection().selectAllChildren(document.getElementById('text')); true",
     "text",
     {"Copy", "Select all", "-", "Search the documentation\u2026", "-", "(Back)", "(Forward)", "-",
      "Print\u2026"}},
    {"TextField",
     "index.htm",
     nullptr,
     "field",
     {"(Cut)", "(Copy)", "Paste", "Select all", "-", "Search the documentation\u2026", "-",
      "(Back)", "(Forward)", "-", "Print\u2026"}},
    {"SecondPage",
     "page2.htm",
     nullptr,
     "blank",
     {"(Copy)", "Select all", "-", "Search the documentation\u2026", "-", "Back", "(Forward)", "-",
      "Print\u2026"}},
};

class ContextMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ContextMenuTest, OffersWhatAReaderNeedsAndNothingForDevelopers) {
  const MenuCase& c = GetParam();
  ReaderHost host;
  ASSERT_TRUE(host.open());
  QGuiApplication::clipboard()->setText("pasted");
  if (std::string(c.page) != "index.htm") {
    host.click("next");
    ASSERT_TRUE(host.waitForPage(c.page));
  }
  if (c.setup) host.eval(c.setup);
  QMenu* menu = host.contextMenuOn(c.target);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entries(*menu), c.entries);
}

INSTANTIATE_TEST_SUITE_P(Reader, ContextMenuTest, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

void Trigger(QMenu* menu, const QString& text) {
  ASSERT_NE(menu, nullptr);
  QAction* found = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == text) found = action;
  ASSERT_NE(found, nullptr) << text.toStdString();
  found->trigger();
  menu->close();
}

TEST(Reader, ContextMenuEntriesDoWhatTheySay) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  QClipboard* clipboard = QGuiApplication::clipboard();

  clipboard->clear();
  Trigger(host.contextMenuOn("next"), "Copy link address");
  EXPECT_EQ(clipboard->text(),
            QUrl::fromLocalFile(QString::fromStdString((host.folder() / "page2.htm").string()))
                .toString(QUrl::FullyEncoded));

  Trigger(host.contextMenuOn("blank"), "Select all");
  ASSERT_TRUE(host.waitForScript("getSelection().toString().includes('dochost reader fixture')"));
  clipboard->clear();
  Trigger(host.contextMenuOn("blank"), "Copy");
  EXPECT_TRUE(WaitFor([&] { return clipboard->text().contains("dochost reader fixture"); }))
      << clipboard->text().toStdString();

  host.click("next");
  ASSERT_TRUE(host.waitForPage("page2.htm"));
  Trigger(host.contextMenuOn("blank"), "Back");
  EXPECT_TRUE(host.waitForPage("index.htm"));
  Trigger(host.contextMenuOn("blank"), "Forward");
  EXPECT_TRUE(host.waitForPage("page2.htm"));
}

// ---------------------------------------------------------------------------------------
// Mail and phone links

struct DesktopLinkCase {
  const char* name;
  const char* top;    // the page shown: a documentation page, or one of web/ from the web
  const char* frame;  // a page of web/ framed by the page shown, or null
  const char* link;   // the link the reader clicks, or null
  std::u16string_view url;
  bool opened;  // handed to the desktop
};

const DesktopLinkCase kDesktopLinkCases[] = {
    {"MailLinkOnADocumentationPage", "index.htm", nullptr, "mail",
     u"mailto:support@example.com?subject=User%20Guide", true},
    {"PhoneLinkOnADocumentationPage", "index.htm", nullptr, "tel", u"tel:+49-30-1234", true},
    {"MailLinkOnAWebPage", "web/mail.htm", nullptr, "mail", u"mailto:web@example.com", false},
    {"FramedWebPageSendingAMailLinkByScript", "frames.htm", "framed-mail.htm", nullptr,
     u"mailto:framed@example.com", false},
};

class DesktopLinkTest : public ::testing::TestWithParam<DesktopLinkCase> {};

TEST_P(DesktopLinkTest, OnlyLinksOnTheDocumentationReachTheDesktop) {
  const DesktopLinkCase& c = GetParam();
  LocalWebServer server(FixturePath("reader/web"));
  ReaderHost host;
  ASSERT_TRUE(host.open());
  const QString top = QString::fromUtf8(c.top);
  if (top.startsWith("web/")) {
    host.eval(QStringLiteral("location.href = '%1'; true").arg(server.url(top.mid(4))));
  } else if (top != "index.htm") {
    host.eval(QStringLiteral("location.href = '%1'; true").arg(top));
  }
  ASSERT_TRUE(host.waitForPage(top.section('/', -1)));
  const QUrl shown = host.page()->url();
  if (c.frame) {
    host.eval(QStringLiteral("document.getElementById('frame').src = '%1'; true")
                  .arg(server.url(QString::fromUtf8(c.frame))));
    ASSERT_TRUE(host.waitForScript("window.frameReady === true"));
    host.eval("document.getElementById('frame').contentWindow.postMessage('go', '*'); true");
  }
  if (c.link) host.click(c.link);

  const std::u16string url(c.url);
  const std::u16string outcome =
      (c.opened ? u"Opened with the desktop: " : u"Refused to hand to the desktop: ") + url;
  ASSERT_TRUE(WaitFor([&] { return host.logged(outcome); })) << ToUtf8(outcome);
  host.settle();
  EXPECT_EQ(host.system().opened,
            c.opened ? std::vector<std::u16string>{url} : std::vector<std::u16string>{});
  // Logged as every navigation is, right before the decision.
  const auto& log = host.log();
  const auto at = std::find(log.begin(), log.end(), outcome);
  ASSERT_NE(at, log.begin());
  EXPECT_EQ(*(at - 1), u"Received command: " + url);
  EXPECT_EQ(host.page()->url(), shown);
}

INSTANTIATE_TEST_SUITE_P(Reader, DesktopLinkTest, ::testing::ValuesIn(kDesktopLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
