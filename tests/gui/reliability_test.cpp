// The host stays up when a page's renderer dies or a page's script never returns.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <filesystem>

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
