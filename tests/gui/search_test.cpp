// Search across the documentation in the real window, on the sample documentation: the panel
// opens with Ctrl+Shift+F, finds as the reader types, opens a result in the sample's frame with
// the word found on the page, and closes with Esc.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QWebEngineView>
#include <sys/stat.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/FindBar.h"
#include "platform/qt/ReaderFeatures.h"
#include "platform/qt/SearchPanel.h"
#include "search/PageSource.h"
#include "search/SearchIndex.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// Warnings the host wrote, kept while a test runs.
class WarningRecorder {
 public:
  WarningRecorder() {
    lines().clear();
    previous_ = qInstallMessageHandler(&Record);
  }
  ~WarningRecorder() { qInstallMessageHandler(previous_); }
  int count(const QString& part) {
    std::lock_guard lock(mutex());
    int found = 0;
    for (const QString& line : lines()) found += line.contains(part) ? 1 : 0;
    return found;
  }

 private:
  static QStringList& lines() {
    static QStringList recorded;
    return recorded;
  }
  static std::mutex& mutex() {
    static std::mutex lock;
    return lock;
  }
  static void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtWarningMsg) return;
    std::lock_guard lock(mutex());
    lines().append(message);
  }
  QtMessageHandler previous_;
};

// Waits until the results asked for have come: the panel searches on a thread of its own.
bool Answered(SearchPanel* panel) {
  return WaitFor([&] { return !panel->waitingForResults(); });
}

// The sample documentation, with a page that is not HTML among its pages.
class SampleHost : public Host {
 public:
  // `languageFolder` is the sample's folder for the reader's display language `language`.
  explicit SampleHost(std::uint16_t language = 1033, std::string languageFolder = "en")
      : Host({}, {}, {}, language), languageFolder_(std::move(languageFolder)) {
    fs::copy(fs::path(DOCHOST_SAMPLE_DOCS), folder(), fs::copy_options::recursive);
    std::ofstream(folder() / "en" / "broken.htm", std::ios::binary)
        << std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR sprinkler", 25);
  }

  // Shows the window and waits until the sample shows its overview in the reader's language
  // in the frame.
  bool open() {
    if (!show()) return false;
    window().activateWindow();
    if (!QTest::qWaitForWindowActive(&window())) return false;
    const QString folder = QString::fromStdString(languageFolder_);
    return WaitFor(
               [&] { return reader().readingUrl().path().endsWith(folder + "/overview.htm"); }) &&
           waitForScript("currentPage === 'overview.htm' && currentFolder === '" + folder + "'");
  }

  ReaderFeatures& reader() { return window().reader(); }
  QWebEngineView* view() { return window().browser().view(); }
  SearchPanel* panel() { return reader().searchPanel(); }

  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &window(), key, modifiers);
  }

  // Opens the panel from the keyboard and waits until its index is built.
  bool openPanel() {
    key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    return panel() && WaitFor([&] { return panel()->isVisible() && panel()->indexReady(); });
  }

  QStringList resultPages() {
    QStringList pages;
    for (int i = 0; i < panel()->results()->count(); ++i)
      pages << panel()->results()->item(i)->data(SearchPanel::kPageRole).toString();
    return pages;
  }

 private:
  std::string languageFolder_;
};

TEST(Search, TypedWordOpensItsPageInTheSamplesFrameWithTheWordFound) {
  WarningRecorder warnings;
  SampleHost host;
  ASSERT_TRUE(host.open());
  ASSERT_TRUE(host.openPanel());
  EXPECT_TRUE(host.panel()->field()->hasFocus());

  // Typed as a reader types, without the end of the word and without its case.
  QTest::keyClicks(host.panel()->field(), QStringLiteral("SPRINKL"));
  ASSERT_TRUE(Answered(host.panel()));
  ASSERT_EQ(host.resultPages(), QStringList{QStringLiteral("en/troubleshooting.htm")});
  const QListWidgetItem* result = host.panel()->results()->item(0);
  EXPECT_EQ(result->text(), QStringLiteral("Model 7 Weather Station \u2013 Troubleshooting"));
  EXPECT_TRUE(result->data(SearchPanel::kExcerptRole).toString().contains("sprinkler"));

  host.key(Qt::Key_Return);
  // Shown in the start page's frame: the start page stays, and hears from its new page.
  ASSERT_TRUE(host.waitForScript("currentPage === 'troubleshooting.htm'"));
  EXPECT_TRUE(host.window().browser().page()->url().path().endsWith("/index.htm"));
  EXPECT_FALSE(host.panel()->isVisible());
  // The find bar marks the word as the page writes it.
  FindBar& findBar = host.reader().findBar();
  ASSERT_TRUE(WaitFor([&] { return findBar.matchText() == QStringLiteral("1 of 1"); }))
      << findBar.matchText().toStdString();
  EXPECT_EQ(findBar.field()->text(), QStringLiteral("sprinkler"));

  // The page that is not HTML was left out, said once on standard error and not in the log.
  EXPECT_EQ(warnings.count(QStringLiteral("en/broken.htm")), 1);
  for (const auto& line : host.log()) EXPECT_EQ(line.find(u"broken"), std::u16string::npos);
}

TEST(Search, PanelSpeaksEnglishToAGermanReader) {
  SampleHost host(1031, "de");
  ASSERT_TRUE(host.open());
  ASSERT_TRUE(host.openPanel());
  EXPECT_EQ(host.panel()->field()->placeholderText(), QStringLiteral("Dokumentation durchsuchen"));
  QTest::keyClicks(host.panel()->field(), QStringLiteral("sync"));
  ASSERT_TRUE(Answered(host.panel()));
  EXPECT_TRUE(host.panel()->statusText().endsWith(QStringLiteral(" Seiten")))
      << host.panel()->statusText().toStdString();
  // A typing mistake: the panel says which word it searched.
  host.panel()->field()->setText(QStringLiteral("synk "));
  ASSERT_TRUE(Answered(host.panel()));
  EXPECT_TRUE(host.panel()->statusText().endsWith(QStringLiteral(" \u2013 Ergebnisse für sync")))
      << host.panel()->statusText().toStdString();
  host.panel()->field()->setText(QStringLiteral("qqqzzzxxx"));
  ASSERT_TRUE(Answered(host.panel()));
  EXPECT_EQ(host.panel()->statusText(), QStringLiteral("Keine Seiten gefunden"));
}

// A folder of many pages that all name a word.
class ManyPagesHost : public Host {
 public:
  explicit ManyPagesHost(int pages) {
    std::ofstream(folder() / "index.htm") << "<!DOCTYPE html><title>Start</title><p>Start</p>";
    for (int i = 0; i < pages; ++i)
      std::ofstream(folder() / ("valve" + std::to_string(100 + i) + ".htm"))
          << "<!DOCTYPE html><title>Valve " << i << "</title><p>The valve number " << i
          << " and more words.</p>";
  }
  SearchPanel* panel() { return window().reader().searchPanel(); }
};

TEST(Search, CountSaysEveryPageFoundAndScrollingReachesThemAll) {
  ManyPagesHost host(57);
  ASSERT_TRUE(host.show());
  host.window().reader().openSearch();
  ASSERT_TRUE(WaitFor([&] { return host.panel() && host.panel()->indexReady(); }));
  QTest::keyClicks(host.panel()->field(), QStringLiteral("valve"));
  ASSERT_TRUE(Answered(host.panel()));
  EXPECT_EQ(host.panel()->statusText(), QStringLiteral("57 pages"));
  EXPECT_EQ(host.panel()->resultTotal(), 57u);
  QListWidget* list = host.panel()->results();
  EXPECT_LT(list->count(), 57);
  // Scrolled to the end, again and again, the list grows until it holds every page.
  ASSERT_TRUE(WaitFor([&] {
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    return list->count() == 57;
  }));
  QSet<QString> pages;
  for (int i = 0; i < list->count(); ++i)
    pages.insert(list->item(i)->data(SearchPanel::kPageRole).toString());
  EXPECT_EQ(pages.size(), 57);
}

// A start page, plain or framing its pages, and a page that names a word three times.
struct OpenedResultCase {
  const char* name;
  const char* startPage;
};

const OpenedResultCase kOpenedResultCases[] = {
    {"InTheWindow", "<!DOCTYPE html><title>Start</title><p>Start</p>"},
    {"InTheStartPagesFrame",
     "<!DOCTYPE html><title>Start</title>"
     "<iframe id=\"content\" src=\"about.htm\" style=\"width:90%;height:500px\"></iframe>"},
};

class OpenedResultTest : public ::testing::TestWithParam<OpenedResultCase> {};

TEST_P(OpenedResultTest, FindBarMarksTheWordsFirstPlaceOnThePage) {
  Host host;
  std::ofstream(host.folder() / "index.htm") << GetParam().startPage;
  std::ofstream(host.folder() / "about.htm") << "<!DOCTYPE html><title>About</title><p>About</p>";
  std::ofstream(host.folder() / "valves.htm")
      << "<!DOCTYPE html><title>Valves</title><p>The first valve.</p><p>The second valve.</p>"
         "<p>The third valve.</p>";
  ASSERT_TRUE(host.show());
  host.window().reader().openSearch();
  SearchPanel* panel = host.window().reader().searchPanel();
  ASSERT_TRUE(WaitFor([&] { return panel && panel->indexReady(); }));
  QTest::keyClicks(panel->field(), QStringLiteral("valve"));
  ASSERT_TRUE(Answered(panel));
  ASSERT_EQ(panel->resultTotal(), 1u);
  QTest::keyClick(panel->field(), Qt::Key_Return);
  FindBar& findBar = host.window().reader().findBar();
  // Opening a result searches its page once: the reader starts at the word's first place, so
  // a step back goes round to the last. A second search on opening would have stepped on to
  // the second place, and the step back would lead to the first.
  ASSERT_TRUE(WaitFor([&] { return findBar.matchText() == QStringLiteral("1 of 3"); }))
      << findBar.matchText().toStdString();
  findBar.findPrevious();
  EXPECT_TRUE(WaitFor([&] { return findBar.matchText() == QStringLiteral("3 of 3"); }))
      << findBar.matchText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Search, OpenedResultTest, ::testing::ValuesIn(kOpenedResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pages whose reading does not end until the test lets it, as on a medium that hangs.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  std::atomic<bool> entered{false};
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

class StuckPages : public search::TPageSource {
 public:
  explicit StuckPages(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  std::vector<std::u16string> Pages() override { return {u"a.htm", u"b.htm"}; }
  std::optional<std::string> Read(const std::u16string&, std::u16string&) override {
    gate_->entered = true;
    std::unique_lock lock(gate_->mutex);
    gate_->changed.wait(lock, [&] { return gate_->open; });
    return std::string("<p>text</p>");
  }

 private:
  std::shared_ptr<Gate> gate_;
};

TEST(Search, ClosingTheWindowWaitsForTheIndexToBeBuilt) {
  const auto gate = std::make_shared<Gate>();
  {
    SampleHost host;
    ASSERT_TRUE(host.open());
    ASSERT_NE(host.panel(), nullptr);
    host.panel()->makeSource = [gate] { return std::make_unique<StuckPages>(gate); };
    host.reader().openSearch();
    ASSERT_TRUE(WaitFor([&] { return gate->entered.load(); }));
    // The window goes, with the panel, while a page is still being read.
  }
  gate->release();
}

TEST(Search, ResultsTooltipShowsAFileNameAsMarkup) {
  ManyPagesHost host(1);
  std::ofstream(host.folder() / "<i>note<i> &amp; more.htm")
      << "<!DOCTYPE html><title>Note</title><p>A note on the valve.</p>";
  ASSERT_TRUE(host.show());
  host.window().reader().openSearch();
  ASSERT_TRUE(WaitFor([&] { return host.panel() && host.panel()->indexReady(); }));
  QTest::keyClicks(host.panel()->field(), QStringLiteral("note"));
  ASSERT_TRUE(Answered(host.panel()));
  ASSERT_EQ(host.panel()->results()->count(), 1);
  const QString tooltip = host.panel()->results()->item(0)->toolTip();
  // Shown as the rich text it is, it reads as the file name, letter for letter.
  ASSERT_TRUE(Qt::mightBeRichText(tooltip));
  QTextDocument shown;
  shown.setHtml(tooltip);
  EXPECT_EQ(shown.toPlainText(), QStringLiteral("<i>note<i> &amp; more.htm"));
}

// Many pages, whose reading stops at one of them until the test lets it go on.
class HeldPages : public search::TPageSource {
 public:
  explicit HeldPages(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  std::vector<std::u16string> Pages() override {
    std::vector<std::u16string> names;
    for (int i = 0; i < 120; ++i) names.push_back(u"p" + FromU16Test(1000 + i) + u".htm");
    return names;
  }
  std::optional<std::string> Read(const std::u16string& page, std::u16string&) override {
    if (page == u"p1100.htm") {
      gate_->entered = true;
      std::unique_lock lock(gate_->mutex);
      gate_->changed.wait(lock, [&] { return gate_->open; });
    }
    return std::string("<title>Valve</title><p>valve</p>");
  }

 private:
  static std::u16string FromU16Test(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
  }
  std::shared_ptr<Gate> gate_;
};

TEST(Search, NothingIsFoundUntilTheWholeIndexIsBuilt) {
  const auto gate = std::make_shared<Gate>();
  {
    SampleHost host;
    ASSERT_TRUE(host.open());
    host.panel()->makeSource = [gate] { return std::make_unique<HeldPages>(gate); };
    host.reader().openSearch();
    ASSERT_TRUE(WaitFor([&] { return gate->entered.load(); }));
    QTest::keyClicks(host.panel()->field(), QStringLiteral("valve"));
    EXPECT_TRUE(WaitFor([&] { return host.panel()->results()->count() > 0; }));
    EXPECT_FALSE(host.panel()->indexReady());
    EXPECT_TRUE(WaitFor([&] {
      return host.panel()->statusText().contains(QStringLiteral("100 of 120 pages"));
    })) << host.panel()->statusText().toStdString();
    gate->release();
    ASSERT_TRUE(WaitFor([&] { return host.panel()->indexReady(); }));
    ASSERT_TRUE(Answered(host.panel()));
    EXPECT_EQ(host.panel()->statusText(), QStringLiteral("120 pages"));
  }
}

TEST(Search, PagesInTheLanguageBeingReadComeFirst) {
  SampleHost host;
  ASSERT_TRUE(host.open());
  ASSERT_TRUE(host.openPanel());
  // SYNC is a key on the console: every language's pages name it.
  QTest::keyClicks(host.panel()->field(), QStringLiteral("sync"));
  ASSERT_TRUE(Answered(host.panel()));
  const QStringList pages = host.resultPages();
  ASSERT_GE(pages.size(), 4);
  const int english = static_cast<int>(pages.filter(QRegularExpression("^en/")).size());
  ASSERT_GT(english, 0);
  for (int i = 0; i < pages.size(); ++i)
    EXPECT_EQ(pages[i].startsWith("en/"), i < english) << pages.join(' ').toStdString();
}

TEST(Search, ArrowKeysPickTheResultAndEscClosesThePanelAndGivesThePageTheKeyboard) {
  SampleHost host;
  ASSERT_TRUE(host.open());
  ASSERT_TRUE(host.openPanel());
  QTest::keyClicks(host.panel()->field(), QStringLiteral("sync"));
  ASSERT_TRUE(Answered(host.panel()));
  ASSERT_GE(host.panel()->results()->count(), 2);
  EXPECT_EQ(host.panel()->results()->currentRow(), 0);
  host.key(Qt::Key_Down);
  EXPECT_EQ(host.panel()->results()->currentRow(), 1);
  EXPECT_TRUE(host.panel()->field()->hasFocus());
  host.key(Qt::Key_Up);
  host.key(Qt::Key_Up);
  EXPECT_EQ(host.panel()->results()->currentRow(), 0);

  host.key(Qt::Key_Escape);
  EXPECT_FALSE(host.panel()->isVisible());
  EXPECT_TRUE(WaitFor([&] { return host.view()->focusProxy()->hasFocus(); }));
  // Opened again, it keeps what the reader typed, selected to be typed over.
  ASSERT_TRUE(host.openPanel());
  EXPECT_EQ(host.panel()->field()->selectedText(), QStringLiteral("sync"));
}

TEST(Search, PanelLiesOverThePageWithoutResizingIt) {
  SampleHost host;
  ASSERT_TRUE(host.open());
  const QRect view = host.view()->geometry();
  const QSize window = host.window().size();
  ASSERT_TRUE(host.openPanel());
  EXPECT_EQ(host.view()->geometry(), view);
  EXPECT_EQ(host.window().size(), window);
  EXPECT_TRUE(view.contains(host.panel()->geometry()));
}

TEST(Search, ContextMenuOpensThePanel) {
  SampleHost host;
  ASSERT_TRUE(host.open());
  QTest::mouseClick(host.view()->focusProxy(), Qt::RightButton, {}, QPoint(500, 300));
  ASSERT_TRUE(WaitFor([&] { return host.reader().contextMenu() != nullptr; }));
  QAction* search = nullptr;
  for (QAction* action : host.reader().contextMenu()->actions())
    if (action->text().startsWith("Search the documentation")) search = action;
  ASSERT_NE(search, nullptr);
  search->trigger();
  EXPECT_TRUE(WaitFor([&] { return host.panel() && host.panel()->isVisible(); }));
}

// Every entry named as a page and left out is named on standard error, as one line of visible
// characters whatever its name holds.
TEST(Search, PipeIsLeftOutUnsaidAndANamesEscapesReachTheTerminal) {
  WarningRecorder warnings;
  ManyPagesHost host(1);
  ASSERT_EQ(mkfifo((host.folder() / "pipe.htm").c_str(), 0600), 0);
  std::ofstream(host.folder() / "a\x1B[2Jb\n.htm", std::ios::binary)
      << std::string("GIF89a\0\0\0valve", 15);
  ASSERT_TRUE(host.show());
  host.window().reader().openSearch();
  ASSERT_TRUE(WaitFor([&] { return host.panel() && host.panel()->indexReady(); }));
  EXPECT_EQ(warnings.count(QStringLiteral("Search: left out pipe.htm: it is not a file")), 1);
  EXPECT_EQ(warnings.count(QStringLiteral(
                "Search: left out a\\x1B[2Jb\\x0A.htm: not an HTML page that can be parsed")),
            1);
  EXPECT_EQ(warnings.count(QStringLiteral("a\x1B[2Jb")), 0);
}

// Pages made to cost the reader's list as much as they can, written in the test: twenty with a
// megabyte title and a megabyte word, one with a word as long as a page may be, a page that is
// not HTML and a small one.
std::vector<std::pair<std::string, std::string>> HugePages() {
  std::vector<std::pair<std::string, std::string>> pages;
  for (int i = 0; i < 20; ++i)
    pages.emplace_back("huge" + std::to_string(i) + ".htm",
                       "<!DOCTYPE html><title>" + std::string(1 << 20, 't') +
                           "</title><p>valve " + std::string(1 << 20, 'w') + " valve</p>");
  pages.emplace_back("longest.htm", "<!DOCTYPE html><title>Longest</title><p>valve " +
                                        std::string(31 << 20, 'w') + "</p>");
  pages.emplace_back("broken.htm", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  pages.emplace_back("gasket.htm", "<!DOCTYPE html><title>Gasket</title><p>The gasket.</p>");
  return pages;
}

TEST(Search, HugeTitlesAndWordsReachTheListWhole) {
  Host host;
  std::ofstream(host.folder() / "index.htm") << "<!DOCTYPE html><title>Start</title><p>Start</p>";
  for (const auto& [name, content] : HugePages())
    std::ofstream(host.folder() / name, std::ios::binary) << content;
  ASSERT_TRUE(host.show());
  host.window().reader().openSearch();
  SearchPanel* panel = host.window().reader().searchPanel();
  ASSERT_TRUE(WaitFor([&] { return panel && panel->indexReady(); }, 60000));
  QTest::keyClicks(panel->field(), QStringLiteral("valve"));
  ASSERT_TRUE(Answered(panel));
  EXPECT_EQ(panel->resultTotal(), 21u);
  QListWidget* list = panel->results();
  ASSERT_GT(list->count(), 0);
  // A line of title (with the heading or path that tells it apart) and a few lines of excerpt.
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    EXPECT_LE(static_cast<std::size_t>(item->text().size()), 2 * search::kMaxTitleLength + 3);
    EXPECT_LE(static_cast<std::size_t>(item->data(SearchPanel::kExcerptRole).toString().size()),
              search::kMaxExcerptLength);
    EXPECT_LE(static_cast<std::size_t>(item->data(SearchPanel::kFindRole).toString().size()),
              search::kMaxExcerptLength);
  }
  // Drawn as the reader sees it.
  EXPECT_FALSE(list->grab().isNull());

  // Enter pressed before the results of what was typed last came opens the first of them, not
  // the first of those the list still shows.
  QSignalSpy opened(panel, &SearchPanel::resultOpened);
  panel->field()->clear();
  QTest::keyClicks(panel->field(), QStringLiteral("gasket"));
  QTest::keyClick(panel->field(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return opened.count() == 1; }));
  EXPECT_TRUE(opened.first().first().toUrl().path().endsWith(QStringLiteral("/gasket.htm")));
}

// Asked to end as the session would while the index of such pages is built and a query waits
// for it, the host ends.
TEST(Search, HostAskedToEndWhileHugePagesAreSearchedKeepsRunning) {
  VirtualDesktop desktop(1280, 800);
  if (!desktop.missing().isEmpty()) GTEST_SKIP() << desktop.missing().toStdString();
  ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
  Start start;
  start.environment = {{"DISPLAY", desktop.display()}, {"QT_QPA_PLATFORM", "xcb"}};
  start.files = HugePages();
  start.before = [](HostProcess& run) {
    run.process.setProcessChannelMode(QProcess::SeparateChannels);
  };
  HostProcess host(start);
  ASSERT_TRUE(host.shown());
  // The window manager has given the new window the keyboard.
  desktop.run("xdotool", {"key", "ctrl+shift+f"});
  QString errors;
  // The index is being built: the page that is not HTML, its first, was left out.
  ASSERT_TRUE(WaitFor(
      [&] {
        errors += QString::fromUtf8(host.process.readAllStandardError());
        return errors.contains(QStringLiteral("Search: left out broken.htm"));
      },
      60000))
      << errors.toStdString();
  desktop.run("xdotool", {"type", "--delay", "0", "valve"});
  EXPECT_TRUE(host.end());
}

}  // namespace
}  // namespace dochost::testing
