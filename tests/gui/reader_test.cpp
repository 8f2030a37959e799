// What a reader does in the window: stepping through the history, finding, zooming, printing,
// reloading, the context menu and mail links, with synthetic keys and mouse events.

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <tuple>
#include <vector>

#include "app/HostText.h"
#include "base/Text.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/PdfPages.h"
#include "platform/qt/ReaderFeatures.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

class ReaderHost : public Host {
 public:
  explicit ReaderHost(std::uint16_t language = 1033, const std::string& fixture = "reader")
      : Host(fixture, {}, {}, language) {}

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
  // A page that took the place of one in another process (a web page after the documentation)
  // takes the reader's clicks once it has drawn its first frames.
  bool waitForPage(const QString& name) {
    if (!WaitFor([&] { return page()->url().toString().endsWith(name); }) ||
        !waitForScript("document.readyState === 'complete'"))
      return false;
    eval("window.testFramesDrawn = false; requestAnimationFrame(function () {"
         "  requestAnimationFrame(function () { window.testFramesDrawn = true; }); }); true");
    return waitForScript("window.testFramesDrawn === true");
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

// A link to a missing file shows the host's page saying so; the reader's way back leaves it for
// the page with the link, and never loads the missing file again.
class BrokenLinkTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(BrokenLinkTest, WayBackLeavesTheHostsPageForThePageWithTheLink) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  host.eval("var a = document.createElement('a'); a.id = 'missing'; a.href = 'missing.htm';"
            "a.textContent = 'missing'; a.style = 'position:fixed;left:0;top:0;width:200px;"
            "height:60px;display:block;background:#fff'; document.body.appendChild(a); true");
  host.click("missing");
  ASSERT_TRUE(WaitFor([&] {
    return host.window().browser().hostPageShown() == QLatin1String("page-not-found");
  }));
  host.settle();
  const auto tries = [&] {
    int count = 0;
    for (const auto& line : host.log())
      count += line.rfind(u"Received command: ", 0) == 0 &&
               line.size() >= 11 && line.compare(line.size() - 11, 11, u"missing.htm") == 0;
    return count;
  };
  ASSERT_EQ(tries(), 1);
  // F5 tries the file once more, and the host's page stays.
  host.key(Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return tries() == 2; }));
  EXPECT_TRUE(WaitFor([&] {
    return host.window().browser().hostPageShown() == QLatin1String("page-not-found");
  }));
  host.settle();
  EXPECT_EQ(tries(), 2);
  GetParam().back(host);
  ASSERT_TRUE(host.waitForPage("index.htm")) << host.page()->url().toString().toStdString();
  host.settle();
  EXPECT_TRUE(host.window().browser().hostPageShown().isEmpty());
  EXPECT_EQ(tries(), 2);
  // Forward again shows the host's page, once more trying the file.
  GetParam().forward(host);
  EXPECT_TRUE(WaitFor([&] {
    return host.window().browser().hostPageShown() == QLatin1String("page-not-found");
  }));
}

INSTANTIATE_TEST_SUITE_P(Reader, BrokenLinkTest, ::testing::ValuesIn(kHistoryCases),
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

TEST(Reader, ZoomChangeShowsTheFactorBrieflyAndALoadedPageDoesNot) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  QLabel* indicator = host.reader().zoomIndicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_FALSE(indicator->isVisible());

  host.key(Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return indicator->isVisible(); }));
  EXPECT_EQ(indicator->text(), "110 %");
  host.key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return indicator->text() == "125 %"; }))
      << indicator->text().toStdString();
  // Over the middle of the page, whole.
  EXPECT_TRUE(host.view()->geometry().contains(indicator->geometry()));
  EXPECT_LE((indicator->geometry().center() - host.view()->geometry().center()).manhattanLength(),
            2);
  EXPECT_GE(indicator->contentsRect().width(),
            indicator->fontMetrics().horizontalAdvance(indicator->text()));
  ASSERT_TRUE(WaitFor([&] { return !indicator->isVisible(); }, 10000));

  // The factor kept on a new page is no change of the reader's.
  host.click("next");
  ASSERT_TRUE(host.waitForPage("page2.htm"));
  host.settle();
  EXPECT_FALSE(indicator->isVisible());
  host.key(Qt::Key_0, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return indicator->isVisible(); }));
  EXPECT_EQ(indicator->text(), "100 %");
}

// ---------------------------------------------------------------------------------------
// Find in page

// The buttons' tooltips name the keys that do the same: the host's own bindings.
TEST(Reader, FindBarButtonsNameTheKeysThatDoTheSame) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  FindBar& bar = host.reader().findBar();
  bar.open();
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible(); }));
  QStringList tips;
  for (QToolButton* button : bar.findChildren<QToolButton*>()) tips << button->toolTip();
  const THostLanguage& english = HostLanguage(u"ENWW");
  const std::pair<THostText, const char*> buttons[] = {{THostText::PreviousMatch, "Shift+F3"},
                                                       {THostText::NextMatch, "F3"},
                                                       {THostText::Close, "Esc"}};
  for (const auto& [text, key] : buttons)
    EXPECT_TRUE(
        tips.contains(QString::fromStdU16String(std::u16string(english[text])) + " (" + key + ")"))
        << key << ": " << tips.join(", ").toStdString();
}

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

// Answers the print dialog step with a PDF file in the host's folder, and counts what came
// of each print.
struct PdfPrintout {
  explicit PdfPrintout(ReaderHost& host) : pdf(host.folder() / "printed.pdf") {
    host.reader().choosePrinter = [this](QPrinter& printer) {
      ++asked;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      return true;
    };
    QObject::connect(&host.reader(), &ReaderFeatures::printFinished, &guard, [this](bool ok) {
      ++finished;
      success = ok;
    });
  }
  fs::path pdf;
  int asked = 0;
  int finished = 0;
  bool success = false;
  QObject guard;  // ends the connection with the printout
};

// Chooses "Print…" in the context menu opened on the element with this id.
void PrintFromMenu(ReaderHost& host, const char* on) {
  QMenu* menu = host.contextMenuOn(on);
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions())
    if (action->text() == QStringLiteral("Print\u2026")) action->trigger();
  menu->close();
}

struct PrintWay {
  const char* name;
  void (*start)(ReaderHost&);
};

const PrintWay kPrintWays[] = {
    {"CtrlP", [](ReaderHost& h) { h.key(Qt::Key_P, Qt::ControlModifier); }},
    {"ContextMenu", [](ReaderHost& h) { PrintFromMenu(h, "blank"); }},
};

class PrintTest : public ::testing::TestWithParam<PrintWay> {};

TEST_P(PrintTest, AsksThroughThePrintDialogAndWritesThePdfChosenThere) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  PdfPrintout printout(host);
  const fs::path& pdf = printout.pdf;
  const int& asked = printout.asked;
  const int& finished = printout.finished;
  const bool& success = printout.success;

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

// A page printed to a PDF file is the reader's: the dialog offers it in their documents folder
// (as their desktop names it) under the page's title, and it stays there after the window
// closed, never in a folder of the host's that goes with it.
TEST(Reader, PdfIsOfferedInTheReadersDocumentsAndStaysAfterTheWindowClosed) {
  TempFolder config;
  TempFolder documents;
  std::ofstream(config.path() / "user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=\"" << documents.path().string() << "\"\n";
  const char* before = getenv("XDG_CONFIG_HOME");
  const std::string kept = before ? before : "";
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  QString offered;
  {
    ReaderHost host;
    ASSERT_TRUE(host.open());
    host.eval("document.title = 'Chapter 2: Backup / Restore'; true");
    ASSERT_TRUE(WaitFor([&] { return host.page()->title() == "Chapter 2: Backup / Restore"; }));
    bool finished = false;
    host.reader().choosePrinter = [&](QPrinter& printer) {
      offered = printer.outputFileName();
      // The reader picks the file printer, keeping the name offered.
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(offered);
      return true;
    };
    QObject::connect(&host.reader(), &ReaderFeatures::printFinished, &host.reader(),
                     [&](bool) { finished = true; });
    host.key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return finished; }));
  }
  if (before) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  const fs::path pdf = documents.path() / "Chapter 2 Backup Restore.pdf";
  EXPECT_EQ(offered.toStdString(), pdf.string());
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_GT(fs::file_size(pdf), 0u);
}

// What a command-line tool printed on its standard output.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The longest run of non-white pixels down any column of the first page, as a part of the
// page's height: a scrollbar is a bar as high as the frame, text never runs that far.
double TallestVerticalBar(const fs::path& pdf, const fs::path& image) {
  RunTool("pdftoppm",
          {"-r", "40", "-gray", "-f", "1", "-l", "1", "-singlefile",
           QString::fromStdString(pdf.string()), QString::fromStdString(image.string())});
  std::ifstream in(image.string() + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  if (magic != "P5" || width <= 0 || height <= 0) return 1.0;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  int tallest = 0;
  for (int x = 0; x < width; ++x) {
    int run = 0;
    for (int y = 0; y < height; ++y) {
      run = pixels[static_cast<std::size_t>(y) * width + x] < 250 ? run + 1 : 0;
      tallest = std::max(tallest, run);
    }
  }
  return static_cast<double>(tallest) / height;
}

struct FramePrintCase {
  const char* name;
  // What the reader did before printing.
  void (*use)(ReaderHost&);
  // How printing is asked for: Ctrl+P, or the context menu on the frame element with this id.
  const char* menuOn;
  bool manual;  // the manual is printed, not the table of contents
};

QPoint FrameCentre(ReaderHost& host, const char* id) {
  return host.centre(QString::fromLatin1(id));
}

const FramePrintCase kFramePrintCases[] = {
    {"NothingUsedPrintsTheLargestFrame", nullptr, nullptr, true},
    {"ClickInTheContentsPrintsThem",
     [](ReaderHost& h) {
       QTest::mouseClick(h.pageWidget(), Qt::LeftButton, {}, FrameCentre(h, "nav"));
     },
     nullptr, false},
    {"ScrollInTheManualAfterTheClickPrintsIt",
     [](ReaderHost& h) {
       QTest::mouseClick(h.pageWidget(), Qt::LeftButton, {}, FrameCentre(h, "nav"));
       h.settle();
       // The view's centre is in the manual; the pointer goes there first, as a reader's does.
       QTest::mouseMove(h.pageWidget(), h.pageWidget()->rect().center());
       h.settle();
       SendWheel(h.pageWidget(), -120, Qt::NoModifier);
     },
     nullptr, true},
    {"MenuInTheContentsPrintsThem", nullptr, "nav", false},
    {"MenuInTheManualAfterAClickInTheContentsPrintsIt",
     [](ReaderHost& h) {
       QTest::mouseClick(h.pageWidget(), Qt::LeftButton, {}, FrameCentre(h, "nav"));
     },
     "manual", true},
};

class FramePrintTest : public ::testing::TestWithParam<FramePrintCase> {};

TEST_P(FramePrintTest, FrameLayoutPrintsOnlyTheVisiblePartOfTheWrongFrame) {
  const FramePrintCase& c = GetParam();
  ReaderHost host(1033, "print-frames");
  ASSERT_TRUE(host.open());
  // The top page has loaded once its frames have.
  PdfPrintout printout(host);
  const fs::path& pdf = printout.pdf;
  const int& finished = printout.finished;
  const bool& success = printout.success;

  if (c.use) {
    c.use(host);
    host.settle();
  }
  if (c.menuOn) {
    PrintFromMenu(host, c.menuOn);
  } else {
    host.key(Qt::Key_P, Qt::ControlModifier);
  }
  ASSERT_TRUE(WaitFor([&] { return finished > 0; }, 30000));
  ASSERT_TRUE(success);

  const QString text = RunTool("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf.string())});
  const int pages = info.section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
  if (c.manual) {
    EXPECT_TRUE(text.contains("Closing words: the end of the manual.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Section 1\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("Table of contents"));
    EXPECT_GE(pages, 3);
    EXPECT_LT(TallestVerticalBar(pdf, host.folder() / "page1"), 0.25);
  } else {
    EXPECT_TRUE(text.contains("Table of contents")) << text.toStdString();
    EXPECT_FALSE(text.contains("Paragraph 1 of section"));
    EXPECT_EQ(pages, 1);
  }
  // The window still shows the frame layout.
  EXPECT_TRUE(host.page()->url().toString().endsWith("index.htm"));
}

INSTANTIATE_TEST_SUITE_P(Reader, FramePrintTest, ::testing::ValuesIn(kFramePrintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A page's own "Print" button calls window.print().
struct ScriptPrintCase {
  const char* name;
  const char* fixture;
  bool fromWeb;         // the window first goes to web/mail.htm of the reader fixture
  const char* script;   // run in the top document
  const char* printed;  // a text of the printout, or null when nothing may be printed
  const char* absent;   // a text the printout must not hold, or null
};

const ScriptPrintCase kScriptPrintCases[] = {
    {"TopPagePrintsItself", "reader", false, "print()", "dochost reader fixture", nullptr},
    {"FrameOfTheContentsPrintsThem", "print-frames", false,
     "document.getElementById('nav').contentWindow.print()", "Table of contents",
     "Paragraph 1 of section"},
    {"FrameOfTheManualPrintsItWhole", "print-frames", false,
     "document.getElementById('manual').contentWindow.print()",
     "Closing words: the end of the manual.", "Table of contents"},
    {"FramesetPrintsAsCtrlPDoes", "print-frames", false, "print()",
     "Closing words: the end of the manual.", "Table of contents"},
    {"WebPageGetsNoPrintDialog", "reader", true, "print()", nullptr, nullptr},
};

class ScriptPrintTest : public ::testing::TestWithParam<ScriptPrintCase> {};

TEST_P(ScriptPrintTest, WindowPrintDoesNothing) {
  const ScriptPrintCase& c = GetParam();
  LocalWebServer server(FixturePath("reader/web"));
  ReaderHost host(1033, c.fixture);
  ASSERT_TRUE(host.open());
  PdfPrintout printout(host);
  if (c.fromWeb) {
    host.eval(QStringLiteral("location.href = '%1'; true").arg(server.url("mail.htm")));
    ASSERT_TRUE(host.waitForPage("mail.htm"));
  }
  host.eval(QStringLiteral("%1; true").arg(QString::fromLatin1(c.script)));
  if (!c.printed) {
    const auto refused = [&] {
      for (const auto& line : host.log())
        if (line.starts_with(u"Refused to print for http://127.0.0.1:")) return true;
      return false;
    };
    EXPECT_TRUE(WaitFor(refused));
    host.settle();
    EXPECT_EQ(printout.asked, 0);
    return;
  }
  ASSERT_TRUE(WaitFor([&] { return printout.finished > 0; }, 30000));
  EXPECT_EQ(printout.asked, 1);
  ASSERT_TRUE(printout.success);
  const QString text = RunTool("pdftotext", {QString::fromStdString(printout.pdf.string()), "-"});
  EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << text.toStdString();
  if (c.absent) {
    EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Reader, ScriptPrintTest, ::testing::ValuesIn(kScriptPrintCases),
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
  EXPECT_TRUE(WaitFor([&] { return asked == 2; }));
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
// Keys: the page first

struct PageKeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* pageKey;  // the key as the page's keydown handler sees it
  // Whether the host did what the key means.
  bool (*hostActed)(ReaderHost&, int printsAsked);
};

bool ShowsPage(ReaderHost& h, const char* name) {
  return h.page()->url().toString().endsWith(QString::fromLatin1(name));
}

const PageKeyCase kPageKeyCases[] = {
    {"CtrlF", Qt::Key_F, Qt::ControlModifier, "Ctrl+f",
     [](ReaderHost& h, int) { return h.reader().findBar().isVisible(); }},
    {"CtrlP", Qt::Key_P, Qt::ControlModifier, "Ctrl+p",
     [](ReaderHost&, int asked) { return asked > 0; }},
    {"F5", Qt::Key_F5, Qt::NoModifier, "F5",
     [](ReaderHost& h, int) { return h.eval("window.seen === undefined").toBool(); }},
    {"AltLeft", Qt::Key_Left, Qt::AltModifier, "Alt+ArrowLeft",
     [](ReaderHost& h, int) { return ShowsPage(h, "index.htm"); }},
    {"CtrlPlus", Qt::Key_Plus, Qt::ControlModifier, "Ctrl++",
     [](ReaderHost& h, int) { return std::abs(h.zoom() - 1.1) < 0.001; }},
    {"CtrlMinus", Qt::Key_Minus, Qt::ControlModifier, "Ctrl+-",
     [](ReaderHost& h, int) { return std::abs(h.zoom() - 0.9) < 0.001; }},
};

class PageKeyTest : public ::testing::TestWithParam<PageKeyCase> {};

// The page records every key it sees and cancels them when told to; each key is pressed once
// cancelled by the page and once left alone.
TEST_P(PageKeyTest, HostTakesTheKeyBeforeThePageOrDespiteIt) {
  const PageKeyCase& c = GetParam();
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "page cancels the key" : "page leaves the key alone");
    ReaderHost host;
    ASSERT_TRUE(host.open());
    host.click("next");
    ASSERT_TRUE(host.waitForPage("page2.htm"));
    int asked = 0;
    host.reader().choosePrinter = [&](QPrinter&) {
      ++asked;
      return false;
    };
    host.eval(
        QStringLiteral("window.seen = []; addEventListener('keydown', function (e) {"
                       "  if (['Control', 'Alt', 'Shift'].includes(e.key)) return;"
                       "  seen.push((e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + e.key);"
                       "  if (%1) e.preventDefault(); }); true")
            .arg(cancel ? "true" : "false"));
    host.key(c.key, c.modifiers);
    if (cancel) {
      ASSERT_TRUE(
          host.waitForScript(QStringLiteral("window.seen && seen.join() === '%1'").arg(c.pageKey)))
          << host.eval("String(window.seen)").toString().toStdString();
      host.settle();
      EXPECT_FALSE(c.hostActed(host, asked));
    } else {
      EXPECT_TRUE(WaitFor([&] { return c.hostActed(host, asked); }));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reader, PageKeyTest, ::testing::ValuesIn(kPageKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
    // A command's pseudo-URL is nothing a reader could use elsewhere.
    {"OpenFolderLink",
     "index.htm",
     nullptr,
     "openfolder",
     {"(Copy)", "Select all", "-", "Search the documentation\u2026", "-", "(Back)", "(Forward)",
      "-", "Print\u2026"}},
    {"OpenBrowserLink",
     "index.htm",
     nullptr,
     "openbrowser",
     {"(Copy)", "Select all", "-", "Search the documentation\u2026", "-", "(Back)", "(Forward)",
      "-", "Print\u2026"}},
    {"ChangeTitleLink",
     "index.htm",
     nullptr,
     "changetitle",
     {"(Copy)", "Select all", "-", "Search the documentation\u2026", "-", "(Back)", "(Forward)",
      "-", "Print\u2026"}},
    {"ChangeCloseMenuLink",
     "index.htm",
     nullptr,
     "changeclosemenu",
     {"(Copy)", "Select all", "-", "Search the documentation\u2026", "-", "(Back)", "(Forward)",
      "-", "Print\u2026"}},
    {"GetLanguageLink",
     "index.htm",
     nullptr,
     "getlanguage",
     {"(Copy)", "Select all", "-", "Search the documentation\u2026", "-", "(Back)", "(Forward)",
      "-", "Print\u2026"}},
    // A mail address is worth copying.
    {"MailLink",
     "index.htm",
     nullptr,
     "mail",
     {"Copy link address", "-", "(Copy)", "Select all", "-", "Search the documentation\u2026", "-",
      "(Back)", "(Forward)", "-", "Print\u2026"}},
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

// ---------------------------------------------------------------------------------------
// The host's own words in the reader's language

// Every language the host speaks, with a display language that picks it.
struct SpokenLanguage {
  std::u16string_view code;
  std::uint16_t identifier;
};

const SpokenLanguage kSpokenLanguages[] = {
    {u"ENWW", 1033}, {u"DEWW", 1031}, {u"FRWW", 1036}, {u"ESWW", 3082}, {u"ITWW", 1040},
    {u"PTWW", 1046}, {u"NLWW", 1043}, {u"PLWW", 1045}, {u"RUWW", 1049}, {u"JAWW", 1041},
    {u"KOWW", 1042}, {u"ZHCN", 2052}, {u"ZHTW", 1028},
};

void PrintTo(const SpokenLanguage& language, std::ostream* os) {
  *os << ToUtf8(language.code);
}

TEST(HostLanguage, LanguageLeftOutOfTheWindowTests) {
  for (const THostLanguage& language : HostLanguages()) {
    EXPECT_TRUE(std::any_of(std::begin(kSpokenLanguages), std::end(kSpokenLanguages),
                            [&](const SpokenLanguage& l) { return l.code == language.code; }))
        << ToUtf8(language.code);
  }
}

QString Word(const THostLanguage& language, THostText text) {
  return QString::fromStdU16String(std::u16string(language[text]));
}

class FindLabelTest : public ::testing::TestWithParam<SpokenLanguage> {};

// The count label keeps the width the bar was laid out with when it opened.
TEST_P(FindLabelTest, CountIsCutOff) {
  ReaderHost host(GetParam().identifier);
  const THostLanguage& language = HostLanguage(GetParam().code);
  ASSERT_TRUE(host.open());
  host.eval("location.href = 'find.htm'; true");
  ASSERT_TRUE(host.waitForPage("find.htm"));
  FindBar& bar = host.reader().findBar();
  host.key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible() && bar.field()->hasFocus(); }));
  QLabel* label = bar.countLabel();
  const auto fits = [label] {
    return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
  };

  QTest::keyClicks(bar.field(), "hayneedle");
  ASSERT_TRUE(WaitFor([&] { return bar.matchText() == Word(language, THostText::NoMatches); }))
      << bar.matchText().toStdString();
  EXPECT_TRUE(fits()) << label->text().toStdString() << " in " << label->width() << " px";

  bar.field()->selectAll();
  QTest::keyClicks(bar.field(), "needle");
  const QString count = QString::fromStdU16String(MatchCount(language, 1, 12));
  ASSERT_TRUE(WaitFor([&] { return bar.matchText() == count; })) << bar.matchText().toStdString();
  EXPECT_TRUE(fits()) << label->text().toStdString() << " in " << label->width() << " px";
}

INSTANTIATE_TEST_SUITE_P(HostLanguage, FindLabelTest, ::testing::ValuesIn(kSpokenLanguages),
                         [](const auto& info) { return ToUtf8(info.param.code); });

struct WordsCase {
  const char* name;
  std::uint16_t identifier;
  const char* findField;   // the find field's placeholder
  const char* selectAll;   // the context menu's entry
  const char* missing;     // the heading of the page for a missing file
  const char* printTitle;  // Qt's print dialog's "Print"
};

const WordsCase kWordsCases[] = {
    {"German", 1031, "Auf der Seite suchen", "Alles auswählen",
     "Diese Seite konnte nicht geöffnet werden", "Drucken"},
    {"French", 1036, "Rechercher dans la page", "Tout sélectionner",
     "Impossible d’ouvrir cette page", "Imprimer"},
    {"Japanese", 1041, "ページ内を検索", "すべて選択", "このページを開けませんでした", "印刷"},
    {"ChineseTraditional", 1028, "在頁面中尋找", "全選", "無法開啟此頁面", "列印"},
    {"WelshWithoutTranslation", 1106, "Find in page", "Select all", "This page could not be opened",
     "Print"},
};

class HostWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(HostWordsTest, HostSpeaksAnotherLanguageOrTellsTheLog) {
  const WordsCase& c = GetParam();
  ReaderHost host(c.identifier);
  ASSERT_TRUE(host.open());
  // Deciding the language writes nothing: the log holds only the start page's navigation.
  const std::u16string start =
      u"Received command: " +
      QUrl::fromLocalFile(QString::fromStdString((host.folder() / "index.htm").string()))
          .toString(QUrl::FullyEncoded)
          .toStdU16String();
  EXPECT_EQ(host.log(), std::vector<std::u16string>{start});

  EXPECT_EQ(host.reader().findBar().field()->placeholderText().toStdString(), c.findField);
  QMenu* menu = host.contextMenuOn("blank");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entries(*menu).at(1), c.selectAll);
  menu->close();
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print").toStdString(), c.printTitle);

  host.eval("location.href = 'missing.htm'; true");
  EXPECT_TRUE(host.waitForScript(
      QStringLiteral("document.body && document.body.innerText.includes('%1')").arg(c.missing)));
}

INSTANTIATE_TEST_SUITE_P(HostLanguage, HostWordsTest, ::testing::ValuesIn(kWordsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that names no font sets in the families a browser asks the desktop for (Times New Roman
// and Arial, which the font configuration answers with what is installed): it breaks its lines
// where the publisher saw them in a browser.
TEST(Reader, PageWithoutFontsSetsInTheFamiliesABrowserPicks) {
  ReaderHost host;
  ASSERT_TRUE(host.open());
  const auto width = [&](const QString& style) {
    return host
        .eval(QStringLiteral("(function () { const s = document.createElement('span');"
                             "s.style = %1; s.textContent = 'The quick brown fox jumps over';"
                             "document.body.appendChild(s); const w = s.getBoundingClientRect()"
                             ".width; s.remove(); return w; })()")
                  .arg(QStringLiteral("'") + style + QStringLiteral("'")))
        .toDouble();
  };
  EXPECT_DOUBLE_EQ(width(""), width("font-family: \\'Times New Roman\\'"));
  EXPECT_DOUBLE_EQ(width("font-family: sans-serif"), width("font-family: Arial"));
  EXPECT_DOUBLE_EQ(width("font-family: monospace"), width("font-family: Monospace"));
}

// Writes a PDF of `pages` pages, each saying its number.
void WritePdf(const fs::path& path, int pages) {
  QPdfWriter writer(QString::fromStdString(path.string()));
  QPainter painter(&writer);
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) writer.newPage();
    painter.drawText(QPointF(100, 100), QStringLiteral("Page %1").arg(page));
  }
}

int PdfPages(const fs::path& path) {
  QPdfDocument document;
  if (document.load(QString::fromStdString(path.string())) != QPdfDocument::Error::None) return -1;
  return document.pageCount();
}

// A PDF of the documentation shown in the engine's viewer prints its own pages, not the viewer:
// to a PDF file as the file itself, to a printer page by page.
TEST(Reader, PdfShownPrintsItsOwnPages) {
  ReaderHost host;
  const fs::path manual = host.folder() / "manual.pdf";
  WritePdf(manual, 3);
  ASSERT_EQ(PdfPages(manual), 3);
  ASSERT_TRUE(host.open());
  host.eval("location.href = 'manual.pdf'; true");
  ASSERT_TRUE(WaitFor([&] { return host.page()->url().toString().endsWith("manual.pdf"); }));
  host.settle();
  const fs::path printed = host.folder() / "printed.pdf";
  bool finished = false;
  bool ok = false;
  host.reader().choosePrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printed.string()));
    return true;
  };
  QObject::connect(&host.reader(), &ReaderFeatures::printFinished, &host.reader(),
                   [&](bool success) {
                     finished = true;
                     ok = success;
                   });
  host.key(Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return finished; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(PdfPages(printed), 3);

  // Through a printer's painter: every page, or the range the reader chose.
  for (const auto& [from, to, pages] : {std::tuple{0, 0, 3}, std::tuple{2, 3, 2}}) {
    const fs::path drawn = host.folder() / "drawn.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(drawn.string()));
    if (from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(from, to);
    }
    ASSERT_TRUE(PrintPdfFile(QString::fromStdString(manual.string()), printer, false));
    EXPECT_EQ(PdfPages(drawn), pages) << from << "-" << to;
  }
}

}  // namespace
}  // namespace dochost::testing

