// What a screen reader gets from the window: the page's headings and text and the host's own
// controls, each with a name, in the reader's language.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include "app/HostText.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/ReaderFeatures.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

// The host's own controls as the platform's accessibility interface names them.
struct NamesCase {
  const char* name;
  std::uint16_t identifier;
  std::u16string_view code;
};

class ControlNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ControlNamesTest, FindBarControlWithoutANameForScreenReaders) {
  Host host("accessibility", {}, {}, GetParam().identifier);
  ASSERT_TRUE(host.show());
  const THostLanguage& language = HostLanguage(GetParam().code);
  const auto word = [&](THostText text) {
    return QString::fromStdU16String(std::u16string(language[text]));
  };
  FindBar& bar = host.window().reader().findBar();
  bar.open();
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible(); }));

  const auto nameOf = [](QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
  };
  EXPECT_EQ(nameOf(&bar), word(THostText::FindInPage));
  EXPECT_EQ(nameOf(bar.field()), word(THostText::FindInPage));
  // The field keeps its name once the reader has typed: a placeholder would be gone.
  bar.field()->setText("needle");
  EXPECT_EQ(nameOf(bar.field()), word(THostText::FindInPage));

  QStringList buttons;
  for (QToolButton* button : bar.findChildren<QToolButton*>()) buttons << nameOf(button);
  // The field's own clear button is Qt's, and named by Qt.
  for (const THostText text : {THostText::PreviousMatch, THostText::NextMatch, THostText::Close})
    EXPECT_TRUE(buttons.contains(word(text))) << buttons.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Accessibility, ControlNamesTest,
                         ::testing::Values(NamesCase{"English", 1033, u"ENWW"},
                                           NamesCase{"German", 1031, u"DEWW"},
                                           NamesCase{"Korean", 1042, u"KOWW"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen reader on the desktop, over AT-SPI: the real executable on a virtual X display with
// a session bus of its own, read by the AT-SPI client library.
class ScreenReader {
 public:
  ScreenReader() {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() ||
        QProcess::execute("/usr/bin/python3",
                          {"-c", "import gi; gi.require_version('Atspi', '2.0')"}) != 0) {
      missing_ = "dbus-daemon or python3-pyatspi is not installed (scripts/deps.sh installs it)";
      return;
    }
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (WaitFor([&] { return bus_.canReadLine(); }, 20000))
      address_ = QString::fromLatin1(bus_.readLine()).trimmed();
  }
  ~ScreenReader() {
    bus_.kill();
    bus_.waitForFinished();
  }
  const QString& missing() const { return missing_; }
  const QString& address() const { return address_; }

  // Runs the probe on the display; its exit code, its output in `output`.
  int probe(const QString& display, const QStringList& arguments, QString* output = nullptr) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start("/usr/bin/python3", QStringList{DOCHOST_ATSPI_PROBE} + arguments);
    if (!probe.waitForFinished(90000)) return -1;
    if (output) *output = QString::fromUtf8(probe.readAll());
    return probe.exitCode();
  }

 private:
  QString missing_;
  QString address_;
  QProcess bus_;
};

TEST(Accessibility, ScreenReaderFindsNeitherTheStartPageHeadingNorTheFindField) {
  VirtualDesktop desktop(1280, 800);
  if (!desktop.missing().isEmpty()) GTEST_SKIP() << desktop.missing().toStdString();
  ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
  ScreenReader reader;
  if (!reader.missing().isEmpty()) GTEST_SKIP() << reader.missing().toStdString();
  ASSERT_FALSE(reader.address().isEmpty());
  // As a screen reader does when it starts: the desktop's accessibility is switched on.
  ASSERT_EQ(reader.probe(desktop.display(), {"enable"}), 0);

  Start start;
  start.fixture = "accessibility";
  start.environment = {{"DISPLAY", desktop.display()},
                       {"QT_QPA_PLATFORM", "xcb"},
                       {"DBUS_SESSION_BUS_ADDRESS", reader.address()}};
  HostProcess host(start);

  QString tree;
  EXPECT_EQ(
      reader.probe(desktop.display(), {"heading", "Welcome to the weather station manual"}, &tree),
      0)
      << tree.toStdString();
  // The window manager has given the new window the keyboard.
  desktop.run("xdotool", {"key", "ctrl+f"});
  EXPECT_EQ(reader.probe(desktop.display(), {"field", "Find in page"}, &tree), 0)
      << tree.toStdString();
  host.end();
}

}  // namespace
}  // namespace dochost::testing
