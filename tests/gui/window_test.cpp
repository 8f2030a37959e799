// The window itself: where and how big it opens, what it shows, and how it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>
#include <fstream>
#include <sstream>

#include "platform/qt/QtApplication.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

TEST(Window, OpensFixedClientAreaFilledByTheBrowser) {
  Host host("basic");
  ASSERT_TRUE(host.show());
  MainWindow& window = host.window();
  EXPECT_EQ(window.size(), QSize(1022, 625));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());  // no sizing border
  EXPECT_EQ(window.pos(), QPoint(10, 10));
  // geometry() is relative to the view's parent and rect() starts at (0, 0), so equality leaves no
  // room for a margin or a bar beside the page.
  EXPECT_EQ(host.window().browser().view()->geometry(), window.rect());
  EXPECT_EQ(window.findChild<QMenuBar*>(), nullptr);
  EXPECT_TRUE(window.windowTitle().isEmpty());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(Window, StartPageIconReplacesTheBuiltInIcon) {
  Host host("desktop");
  // Draws the current icon at 16 pixels and samples its middle, so one colour tells the two icons
  // apart without comparing images.
  const auto centre = [&] {
    return host.window().windowIcon().pixmap(16).toImage().pixelColor(8, 8);
  };
  // A null icon would give an invalid colour, which differs from the page's red and would let the
  // inequality below pass for nothing.
  ASSERT_FALSE(host.window().windowIcon().isNull());
  const QColor builtIn = centre();
  const QColor pageIcon(0xe0, 0x10, 0x10);
  ASSERT_NE(builtIn, pageIcon);
  ASSERT_TRUE(host.show());
  EXPECT_TRUE(WaitFor([&] { return centre() == pageIcon; }));
}

TEST(Window, PageWithoutIconKeepsTheBuiltInIcon) {
  Host host("basic");
  // The cache key changes when a different icon is set, so equal keys before and after loading
  // show that the same icon is still in place.
  const qint64 builtIn = host.window().windowIcon().cacheKey();
  ASSERT_TRUE(host.show());
  // The condition is never true, so this uses up the full half second and gives a late icon the
  // chance to show itself.
  WaitFor([] { return false; }, 500);
  EXPECT_FALSE(host.window().windowIcon().isNull());
  EXPECT_EQ(host.window().windowIcon().cacheKey(), builtIn);
}

// Only the start page names the window's icon: a page shown later, a web page above all,
// cannot dress the window up.
TEST(Window, IconOfALaterPageIsNotTaken) {
  Host host("basic");
  ASSERT_TRUE(host.show());
  const qint64 builtIn = host.window().windowIcon().cacheKey();
  fs::copy(FixturePath("desktop") / "icon.png", host.folder() / "icon.png");
  std::ofstream(host.folder() / "other.htm")
      << "<!DOCTYPE html><link rel=\"icon\" href=\"icon.png\"><p id=\"marker\">other</p>";
  host.eval("location.href = 'other.htm'; true");
  ASSERT_TRUE(host.waitForScript("document.getElementById('marker') !== null"));
  WaitFor([] { return false; }, 1000);
  EXPECT_EQ(host.window().windowIcon().cacheKey(), builtIn);
}

TEST(Window, BrowserFollowsTheClientAreaWhenMaximized) {
  Host host("basic");
  ASSERT_TRUE(host.show());
  host.window().showMaximized();
  // The result is ignored, as a screen no wider than 1022 pixels would time out here without
  // anything being wrong.
  WaitFor([&] { return host.window().width() > 1022; }, 5000);
  // The offscreen screen may be small; what matters is that the constraint was lifted.
  EXPECT_EQ(host.window().maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  EXPECT_EQ(host.window().browser().view()->geometry(), host.window().rect());
  host.window().showNormal();
  WaitFor([&] { return host.window().size() == QSize(1022, 625); }, 30000);
  EXPECT_EQ(host.window().size(), QSize(1022, 625));
}

// Folder names with characters that mean something in a URL still load their own page.
class StartFolderTest : public ::testing::TestWithParam<const char*> {};

// Each parameter names the folder the fixture is served from. Unescaped, "Docs #2" would end at
// the "#" as a fragment, "why?" would start a query, and the "%" in "100% sure" would begin a
// broken escape; finding the marker text shows that the address led to the right folder.
TEST_P(StartFolderTest, LoadsIndexFromTheExecutablesFolder) {
  Host host("basic", {}, GetParam());
  ASSERT_TRUE(host.show());
  EXPECT_EQ(host.eval("document.getElementById('marker') && "
                      "document.getElementById('marker').textContent")
                .toString(),
            "dochost basic fixture");
  const auto& lines = host.log();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind(u"Received command: file:///", 0), 0u);
}

// The last name is split because a hex escape takes every hex digit that follows: joined, the "c"
// of "cher" would be read into the byte.
INSTANTIATE_TEST_SUITE_P(Window, StartFolderTest,
                         ::testing::Values("plain", "My Docs", "Docs #2", "100% sure", "why?",
                                           "Handb\xC3\xBC"
                                           "cher"));

TEST(Window, MissingStartPageShowsWhichFileInWhichFolder) {
  Host host;  // an empty folder
  host.window().show();
  ASSERT_TRUE(host.waitForScript("document.body && document.body.innerText.includes('index.htm')"));
  const QString text = host.eval("document.body.innerText").toString();
  EXPECT_TRUE(text.contains(QString::fromStdString(host.folder().string()))) << text.toStdString();
  EXPECT_TRUE(text.contains("does not exist")) << text.toStdString();
}

TEST(Window, UnreadableStartPageSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Host host("basic");
  // With no permission bits the file exists but cannot be opened, which must be told apart from a
  // missing file.
  fs::permissions(host.folder() / "index.htm", fs::perms::none);
  host.window().show();
  EXPECT_TRUE(
      host.waitForScript("document.body && document.body.innerText.includes('cannot be read')"));
}

TEST(Window, ClosingUnderLogWritesTheFileAndConfirms) {
  Host host("basic", {u"-log"});
  ASSERT_TRUE(host.show());
  host.window().close();
  EXPECT_EQ(host.application().messages, std::vector<std::u16string>{u"Log file written!"});
  std::string bytes = ReadFile(host.folder() / "log.txt");
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);  // a UTF-8 locale's mark
  EXPECT_EQ(bytes.rfind("Received command: file:///", 0), 0u) << bytes;
  const std::string tail = "Closing application\r\n";
  // Without this, a log shorter than the tail would wrap the unsigned subtraction below to a huge
  // position, and substr would throw.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(Window, UnwritableLogReportsFileAndReasonAndStillCloses) {
  Host host("basic", {u"-log"});
  ASSERT_TRUE(host.show());
  // A folder in the way fails the write for any user, root included.
  fs::create_directories(host.folder() / "log.txt" / "inside");
  host.window().close();
  EXPECT_TRUE(host.application().messages.empty());
  ASSERT_EQ(host.application().errors.size(), 1u);
  const std::u16string& error = host.application().errors[0];
  EXPECT_NE(error.find((host.folder() / "log.txt").u16string()), std::u16string::npos);
  // A failed log write must not veto the close.
  EXPECT_FALSE(host.window().isVisible());
}

// The real message box: the caption is the application title, as it is (Qt's "[*]"
// placeholder included), no icon, one OK button.
TEST(Window, LogMessageBoxHasTitleCaptionNoIconAndOneButton) {
  QtApplication application;
  application.SetTitle(u"Field Guide [*]");
  QString caption;
  // The starting values differ from the expected ones, so the checks fail if the timer's code
  // never reaches the box.
  QMessageBox::Icon icon = QMessageBox::Warning;
  qsizetype buttons = 0;
  QString text;
  // ShowMessage blocks in the box's own event loop, so the inspection is queued beforehand and
  // runs inside that loop.
  QTimer::singleShot(200, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // windowTitle() would return the text as set; the native window's title has been through Qt's
    // handling of "[*]", so it shows whether the placeholder survived.
    caption = box->windowHandle() ? box->windowHandle()->title() : QString();
    icon = box->icon();
    buttons = box->buttons().size();
    text = box->text();
    // Closes the box, which lets ShowMessage return and the checks below run.
    box->button(QMessageBox::Ok)->click();
  });
  application.ShowMessage(u"Log file written!");
  EXPECT_EQ(caption, "Field Guide [*]");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(text, "Log file written!");
}

}  // namespace
}  // namespace dochost::testing
