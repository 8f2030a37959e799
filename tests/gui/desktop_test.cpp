// The real executable on an X11 desktop with a window manager: what the window manager is told
// (class, title, hints, icon), maximize and restore from outside, and screens too small for the
// window. Each test starts its own virtual display and window manager.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegularExpression>

#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// The fixture page's one colour.
const QColor kPageColor(0x33, 0x66, 0xcc);

QList<int> Numbers(const QString& text) {
  QList<int> numbers;
  static const QRegularExpression kNumber(QStringLiteral("-?\\d+"));
  for (const auto& match : kNumber.globalMatch(text)) numbers.append(match.captured().toInt());
  return numbers;
}

// The host started on a virtual desktop, and its top-level window there.
class DesktopHost {
 public:
  // `titleScript`, if any, runs in the start page once it has loaded.
  explicit DesktopHost(VirtualDesktop& desktop, const std::string& titleScript = {})
      : desktop_(desktop), host_(Options(desktop, titleScript)) {}

  static Start Options(VirtualDesktop& desktop, const std::string& titleScript) {
    Start start;
    start.fixture = "desktop";
    start.environment = {{"DISPLAY", desktop.display()}, {"QT_QPA_PLATFORM", "xcb"}};
    if (!titleScript.empty()) start.files = {{"title.js", titleScript}};
    return start;
  }

  // Waits until the page is shown and the window manager has the window; false if not.
  bool start() {
    if (!host_.shown()) return false;
    return WaitFor(
        [&] {
          for (const QString& line : desktop_.run("wmctrl", {"-lp"}).split('\n')) {
            const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
            if (fields.size() >= 3 && fields[2].toLongLong() == host_.process.processId())
              window_ = fields[0];
          }
          return !window_.isEmpty() && !frame().isNull();
        },
        20000);
  }

  QString property(const QString& name) {
    return desktop_.run("xprop", {"-id", window_, name}).trimmed();
  }
  // Left, right, top, bottom.
  QMargins frame() {
    const QList<int> n = Numbers(property("_NET_FRAME_EXTENTS").section('=', 1));
    return n.size() == 4 ? QMargins(n[0], n[2], n[1], n[3]) : QMargins();
  }
  // The client area on the screen.
  QRect client() {
    const QString info = desktop_.run("xwininfo", {"-id", window_});
    const auto value = [&](const char* label) {
      const QRegularExpression pattern(QString::fromLatin1(label) + ":\\s*(-?\\d+)");
      return pattern.match(info).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"));
  }
  QRect workArea() {
    const QList<int> n = Numbers(desktop_.run("xprop", {"-root", "_NET_WORKAREA"}).section('=', 1));
    return n.size() >= 4 ? QRect(n[0], n[1], n[2], n[3]) : QRect();
  }
  QImage screenshot() {
    const fs::path file = host_.temp.path() / "screen.png";
    desktop_.run("import", {"-window", "root", QString::fromStdString(file.string())});
    return QImage(QString::fromStdString(file.string()));
  }
  // Whether the page's colour reaches the client area's corners: the browser fills it.
  bool browserFillsTheClientArea() {
    return WaitFor(
        [&] {
          const QRect area = client();
          const QImage shot = screenshot();
          for (const QPoint corner :
               {area.topLeft(), area.bottomRight(), area.topRight(), area.bottomLeft()}) {
            const QPoint inside = corner + QPoint(corner.x() == area.left() ? 2 : -2,
                                                  corner.y() == area.top() ? 2 : -2);
            if (!shot.valid(inside) || shot.pixelColor(inside) != kPageColor) return false;
          }
          return true;
        },
        15000);
  }
  const QString& id() const { return window_; }
  void wmctrl(const QStringList& arguments) {
    desktop_.run("wmctrl", QStringList{"-i", "-r", window_} + arguments);
  }

 private:
  VirtualDesktop& desktop_;
  HostProcess host_;
  QString window_;
};

// Skips only where the programs are missing; a desktop that fails to start fails the test.
#define START_DESKTOP(desktop, width, height)                                         \
  VirtualDesktop desktop(width, height);                                              \
  if (!desktop.missing().isEmpty())                                                   \
    GTEST_SKIP() << "no X11 desktop to test on: " << desktop.missing().toStdString(); \
  ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString()

TEST(Desktop, ClassIsDochostAndTheTitleStaysEmpty) {
  START_DESKTOP(desktop, 1280, 1024);
  DesktopHost host(desktop);
  ASSERT_TRUE(host.start());
  EXPECT_EQ(host.property("WM_CLASS"), "WM_CLASS(STRING) = \"dochost\", \"dochost\"");
  EXPECT_EQ(host.property("_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) =");
  EXPECT_EQ(host.property("WM_NAME"), "WM_NAME(STRING) =");
  // The start page's icon, 16 x 16, has replaced the built-in one (16, 32 and 64 pixels).
  EXPECT_TRUE(WaitFor([&] {
    const QString icon = host.property("_NET_WM_ICON");
    return icon.contains("Icon (16 x 16)") && !icon.contains("Icon (64 x 64)");
  }));
}

TEST(Desktop, PlaceholderInTheTitleReachesTheWindowManagerAsItIs) {
  START_DESKTOP(desktop, 1280, 1024);
  DesktopHost host(desktop, "location.href = 'changetitle://Chapter[*]One+%5B*%5D%5B*%5D';");
  ASSERT_TRUE(host.start());
  EXPECT_TRUE(WaitFor([&] {
    return host.property("_NET_WM_NAME") == "_NET_WM_NAME(UTF8_STRING) = \"Chapter[*]One [*][*]\"";
  }));
}

TEST(Desktop, OpensAtTheDesignedPlaceAndSizeAndOffersMaximizeButNotResize) {
  START_DESKTOP(desktop, 1280, 1024);
  DesktopHost host(desktop);
  ASSERT_TRUE(host.start());
  const QMargins frame = host.frame();
  EXPECT_EQ(host.client(), QRect(10 + frame.left(), 10 + frame.top(), 1022, 625));
  const QString actions = host.property("_NET_WM_ALLOWED_ACTIONS");
  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ")) << actions.toStdString();
  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MAXIMIZE_VERT")) << actions.toStdString();
  EXPECT_TRUE(host.browserFillsTheClientArea());
}

TEST(Desktop, MaximizeFillsTheWorkAreaAndRestoreGivesTheDesignedClientArea) {
  START_DESKTOP(desktop, 1280, 1024);
  DesktopHost host(desktop);
  ASSERT_TRUE(host.start());
  const QRect area = host.workArea();
  ASSERT_FALSE(area.isEmpty());

  host.wmctrl({"-b", "add,maximized_vert,maximized_horz"});
  // Until the window manager has finished: a maximize may arrive in steps.
  ASSERT_TRUE(WaitFor([&] { return host.client().marginsAdded(host.frame()) == area; }))
      << host.client().width() << "x" << host.client().height();
  EXPECT_TRUE(host.browserFillsTheClientArea());

  host.wmctrl({"-b", "remove,maximized_vert,maximized_horz"});
  ASSERT_TRUE(WaitFor([&] { return host.client().width() == 1022; }));
  EXPECT_EQ(host.client().size(), QSize(1022, 625));
  EXPECT_TRUE(host.browserFillsTheClientArea());
}

TEST(Desktop, ResizingByTheWindowManagerIsUndone) {
  START_DESKTOP(desktop, 1280, 1024);
  DesktopHost host(desktop);
  ASSERT_TRUE(host.start());
  const QRect before = host.client();
  // What dragging the border asks of the window manager.
  host.wmctrl({"-e", "0,-1,-1,1200,800"});
  WaitFor([] { return false; }, 1000);
  EXPECT_TRUE(WaitFor([&] { return host.client() == before; }))
      << host.client().width() << "x" << host.client().height();
}

TEST(Desktop, HintsAreWrittenAgainWhenReplaced) {
  START_DESKTOP(desktop, 1280, 1024);
  DesktopHost host(desktop);
  ASSERT_TRUE(host.start());
  const QString ours = host.property("_MOTIF_WM_HINTS");
  ASSERT_TRUE(ours.startsWith("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, ")) << ours.toStdString();
  // Hints that would allow resize handles, as Qt writes them when the window's flags change.
  desktop.run("xprop", {"-id", host.id(), "-f", "_MOTIF_WM_HINTS", "32c", "-set", "_MOTIF_WM_HINTS",
                        "3, 62, 126, 0, 0"});
  EXPECT_TRUE(WaitFor([&] { return host.property("_MOTIF_WM_HINTS") == ours; }));
}

// Screens smaller than the designed window (1022 x 625 and its frame at (10, 10)).
struct ScreenCase {
  const char* name;
  int width;
  int height;
};

const ScreenCase kSmallScreens[] = {
    {"Netbook1024x600", 1024, 600},
    {"Screen800x600", 800, 600},
};

class SmallScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SmallScreenTest, WholeWindowIsOnTheScreenAndTheBrowserFillsIt) {
  START_DESKTOP(desktop, GetParam().width, GetParam().height);
  DesktopHost host(desktop);
  ASSERT_TRUE(host.start());
  const QRect area = host.workArea();
  ASSERT_FALSE(area.isEmpty());
  // The frame is known only once the window is mapped; the window is fitted again then.
  EXPECT_TRUE(WaitFor([&] { return area.contains(host.client().marginsAdded(host.frame())); }))
      << "client " << host.client().x() << "," << host.client().y() << " " << host.client().width()
      << "x" << host.client().height();
  // Too big both ways: the frame fills the area.
  EXPECT_EQ(host.client().marginsAdded(host.frame()), area);
  EXPECT_TRUE(host.browserFillsTheClientArea());
}

INSTANTIATE_TEST_SUITE_P(Desktop, SmallScreenTest, ::testing::ValuesIn(kSmallScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
