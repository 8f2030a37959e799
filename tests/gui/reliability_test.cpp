// The host stays up when a page's renderer dies or a page's script never returns.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "platform/qt/ReaderFeatures.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

int CountLinesStartingWith(Host& host, const std::u16string& start) {
  int count = 0;
  for (const auto& line : host.log()) count += line.rfind(start, 0) == 0;
  return count;
}

bool MarkerShown(Host& host) {
  return host.waitForScript("document.getElementById('marker') !== null", 20000);
}

TEST(Reliability, KilledRendererShowsTheDocumentationAgain) {
  Host host("basic");
  ASSERT_TRUE(host.show());
  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(host.killRenderer());
    ASSERT_TRUE(
        WaitFor([&] { return CountLinesStartingWith(host, u"The page's renderer ") == i; }));
    EXPECT_TRUE(MarkerShown(host)) << "after kill " << i;
  }
  for (const auto& line : host.log()) {
    if (line.rfind(u"The page's renderer ", 0) == 0) {
      EXPECT_NE(line.find(u"; showing the page again"), std::u16string::npos);
    }
  }
}

TEST(Reliability, RendererThatKeepsDyingGetsAClearPageInsteadOfALoop) {
  Host host("basic");
  ASSERT_TRUE(host.show());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(host.killRenderer());
    ASSERT_TRUE(
        WaitFor([&] { return CountLinesStartingWith(host, u"The page's renderer ") == i; }));
    if (i < 3) {
      ASSERT_TRUE(MarkerShown(host));
    }
  }
  EXPECT_NE(host.log().back().find(u"not reloading"), std::u16string::npos);
  EXPECT_TRUE(
      host.waitForScript("document.body && document.body.innerText.includes('keeps stopping')"));
}

bool KeepsStoppingShown(Host& host) {
  return host.waitForScript("document.body && document.body.innerText.includes('keeps stopping')",
                            20000) &&
         host.window().browser().hostPageShown() == "page-keeps-stopping";
}

// Crashes after the third, while the host's own page is shown: the page must survive them.
class CrashLoopTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashLoopTest, MessagePageSurvivesFurtherCrashesAndF5TriesTheDocumentationAgain) {
  const int kills = GetParam();
  Host host("basic");
  ASSERT_TRUE(host.show());
  for (int i = 1; i <= kills; ++i) {
    ASSERT_TRUE(host.killRenderer()) << "kill " << i;
    ASSERT_TRUE(
        WaitFor([&] { return CountLinesStartingWith(host, u"The page's renderer ") == i; }));
    if (i < 3) {
      ASSERT_TRUE(MarkerShown(host)) << "after kill " << i;
    } else {
      ASSERT_TRUE(KeepsStoppingShown(host)) << "after kill " << i;
    }
  }
  // F5 reloads the page it stood for, the documentation's start page.
  host.window().reader().reload();
  EXPECT_TRUE(MarkerShown(host));
  EXPECT_TRUE(WaitFor([&] { return host.window().browser().hostPageShown().isEmpty(); }));

  // The host's page never reaches the log by its address; the documentation's navigations
  // are logged as ever, the retry too.
  const auto lines = host.log();
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(u"data:"), std::u16string::npos) << line.size() << " characters";
    EXPECT_LT(line.size(), 300u);
  }
  const std::u16string start =
      u"Received command: " +
      QUrl::fromLocalFile(QString::fromStdString((host.folder() / "index.htm").string()))
          .toString(QUrl::FullyEncoded)
          .toStdU16String();
  // Shown first, again after each of the first two crashes, and once more for F5.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), start), 4);
  EXPECT_EQ(lines.back(), start);
}

INSTANTIATE_TEST_SUITE_P(Reliability, CrashLoopTest, ::testing::Values(4, 5),
                         [](const auto& info) { return std::to_string(info.param) + "Kills"; });

TEST(Reliability, HungPageStillClosesAndWritesTheLog) {
  auto host = std::make_unique<Host>("hung", std::vector<std::u16string>{u"-log"});
  ASSERT_TRUE(host->show());
  WaitFor([] { return false; }, 500);  // the page's script is now spinning
  const fs::path log = host->folder() / "log.txt";
  host->window().close();
  EXPECT_FALSE(host->window().isVisible());
  EXPECT_EQ(host->application().messages, std::vector<std::u16string>{u"Log file written!"});
  EXPECT_TRUE(fs::exists(log));
  host.reset();  // tearing the page down must not wait for the spinning script
}

}  // namespace
}  // namespace dochost::testing
