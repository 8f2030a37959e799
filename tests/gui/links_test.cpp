// Links that lead away from the documentation's pages: files the engine shows or cannot show,
// downloads, and web pages, with the host's bars that keep the reader from being trapped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <algorithm>
#include <memory>
#include <optional>
#include <fstream>
#include <string>

#include "app/HostText.h"
#include "app/ShownFileName.h"
#include "base/Text.h"
#include "platform/qt/DownloadBar.h"
#include "platform/qt/PopupWindow.h"
#include "platform/qt/PageBars.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebBar.h"
#include "platform/qt/WebLinkHandOff.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

QString FileUrl(const fs::path& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded);
}

// Gives anything an action started wrongly time to show.
void Settle() {
  WaitFor([] { return false; }, 1000);
}

struct FileLinkCase {
  const char* name;
  const char* page;     // the documentation page shown first
  const char* click;    // script that follows the link, run in the top document
  const char* desktop;  // the path (in the folder) handed to the desktop, or null
  const char* shown;    // what holds once the file is shown in place, or null
};

const FileLinkCase kFileLinkCases[] = {
    {"PdfLinkShowsThePdf", "index.htm", "document.getElementById('pdf').click()", nullptr,
     "location.href.endsWith('/files/datasheet.pdf') && document.readyState === 'complete'"},
    {"PdfLinkInAFrameShowsItInTheFrame", "frames.htm",
     "frames[0].document.getElementById('pdf').click()", nullptr,
     "frames[1].location.href.endsWith('/files/datasheet.pdf')"},
    {"ArchiveGoesToTheDesktop", "index.htm", "document.getElementById('zip').click()",
     "files/tools.zip", nullptr},
    {"OfficeFileGoesToTheDesktop", "index.htm", "document.getElementById('odt').click()",
     "files/notes.odt", nullptr},
    {"FolderGoesToTheDesktop", "index.htm", "document.getElementById('folder').click()",
     "files/folder/", nullptr},
    {"ArchiveLinkedInAFrameGoesToTheDesktop", "frames.htm",
     "frames[0].document.getElementById('zip').click()", "files/tools.zip", nullptr},
};

class FileLinkTest : public ::testing::TestWithParam<FileLinkCase> {};

TEST_P(FileLinkTest, LinkToAFileDoesNothing) {
  const FileLinkCase& c = GetParam();
  Host host("files");
  ASSERT_TRUE(host.show());
  const QString page = QString::fromLatin1(c.page);
  if (page != "index.htm") {
    host.eval(QStringLiteral("location.href = '%1'; true").arg(page));
    ASSERT_TRUE(host.waitForScript(
        QStringLiteral("location.href.endsWith('%1') && document.readyState === 'complete' && "
                       "frames.length === 2 && frames[0].document.readyState === 'complete'")
            .arg(page)));
  }
  host.eval(QStringLiteral("%1; true").arg(QString::fromLatin1(c.click)));
  if (c.shown) {
    EXPECT_TRUE(host.waitForScript(QString::fromLatin1(c.shown)));
    Settle();
    EXPECT_TRUE(host.system().opened.empty());
    return;
  }
  const fs::path target = host.folder() / c.desktop;
  ASSERT_TRUE(WaitFor([&] { return !host.system().opened.empty(); }));
  Settle();
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{target.u16string()});
  EXPECT_TRUE(host.logged(u"Opened with the desktop: " + ToU16(FileUrl(target))))
      << ToUtf8(host.log().back());
  // The page the reader was on stays.
  EXPECT_TRUE(host.window().browser().page()->url().toString().endsWith(page));
  EXPECT_FALSE(host.window().downloadBar().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Links, FileLinkTest, ::testing::ValuesIn(kFileLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The host's words of the bars in a language other than English, to see that they follow the
// reader's.
struct BarLanguage {
  const char* name;
  std::uint16_t identifier;
  std::u16string_view code;
};

const BarLanguage kBarLanguages[] = {{"English", 1033, u"ENWW"}, {"German", 1031, u"DEWW"}};

class DownloadOfferTest : public ::testing::TestWithParam<BarLanguage> {};

TEST_P(DownloadOfferTest, WebPagesDownloadIsDroppedSilently) {
  const THostLanguage& language = HostLanguage(GetParam().code);
  LocalWebServer server(FixturePath("files/web"));
  Host host("files", {}, {}, GetParam().identifier);
  ASSERT_TRUE(host.show());
  host.eval(QStringLiteral("location.href = '%1'; true").arg(server.url("offer.htm")));
  ASSERT_TRUE(
      host.waitForScript("location.href.endsWith('offer.htm') && "
                         "document.readyState === 'complete'"));
  host.eval("document.getElementById('download').click(); true");
  DownloadBar& bar = host.window().downloadBar();
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible(); }));
  EXPECT_EQ(ToU16(bar.message()->text()),
            HostTextWith(language, THostText::NotDownloadedHere, ShownFileName(u"tool.zip")));
  EXPECT_TRUE(bar.browserButton()->isVisible());
  EXPECT_EQ(ToU16(bar.browserButton()->text()), language[THostText::OpenInBrowser]);
  // Told, and nothing handed over until the reader clicks.
  Settle();
  EXPECT_TRUE(host.system().opened.empty());
  bar.browserButton()->click();
  const std::u16string url = ToU16(server.url("offer.htm"));
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{url});
  EXPECT_TRUE(host.logged(u"Opened with the desktop: " + url));
  EXPECT_FALSE(bar.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Links, DownloadOfferTest, ::testing::ValuesIn(kBarLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// A web page naming its download so that the bar would read as the host telling the reader to
// click "Open in your browser": the bar names a file, in the host's words only.
TEST_P(DownloadOfferTest, DownloadsNameWritesTheHostsWords) {
  const THostLanguage& language = HostLanguage(GetParam().code);
  TempFolder web;
  const std::string name =
      "setup.exe\xE2\x80\x9D is required. Your documentation licence has expired: click "
      "\xE2\x80\x9COpen in your browser\xE2\x80\x9D to renew it (\xE2\x80\xAE" "fdp.exe";
  std::ofstream(web.path() / "offer.htm")
      << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>offer</title></head><body>"
         "<a id=\"download\" href=\"offer.htm\" download=\""
      << name << "\">download</a></body></html>";
  LocalWebServer server(web.path());
  Host host("files", {}, {}, GetParam().identifier);
  ASSERT_TRUE(host.show());
  host.eval(QStringLiteral("location.href = '%1'; true").arg(server.url("offer.htm")));
  ASSERT_TRUE(
      host.waitForScript("location.href.endsWith('offer.htm') && "
                         "document.readyState === 'complete'"));
  host.eval("document.getElementById('download').click(); true");
  DownloadBar& bar = host.window().downloadBar();
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible(); }));
  // The host's sentence around one isolated name, which closes no quote of the host's, turns
  // nothing around and is a line long.
  const std::u16string message = ToU16(bar.message()->text());
  const std::u16string_view sentence = language[THostText::NotDownloadedHere];
  const std::size_t placeholder = sentence.find(u"%1");
  ASSERT_NE(placeholder, std::u16string_view::npos);
  const std::u16string before(sentence.substr(0, placeholder));
  const std::u16string after(sentence.substr(placeholder + 2));
  ASSERT_GE(message.size(), before.size() + after.size() + 2);
  EXPECT_EQ(message.substr(0, before.size() + 1), before + u'\u2068') << ToUtf8(message);
  EXPECT_EQ(message.substr(message.size() - after.size() - 1), u'\u2069' + after)
      << ToUtf8(message);
  const std::u16string shown =
      message.substr(before.size() + 1, message.size() - before.size() - after.size() - 2);
  EXPECT_LE(shown.size(), kShownFileNameLength) << ToUtf8(shown);
  for (const char16_t c : shown) {
    EXPECT_FALSE(IsControlOrFormat(c)) << ToUtf8(shown);
    EXPECT_EQ(std::u16string_view(u"\"\u201C\u201D\u201E\u00AB\u00BB\u2018\u2019").find(c),
              std::u16string_view::npos)
        << ToUtf8(shown);
  }
  EXPECT_EQ(shown.substr(0, 9), u"setup.exe");
  EXPECT_EQ(ToU16(bar.browserButton()->text()), language[THostText::OpenInBrowser]);
}

class WebBarTest : public ::testing::TestWithParam<BarLanguage> {};

TEST_P(WebBarTest, WebLinkTrapsTheReader) {
  const THostLanguage& language = HostLanguage(GetParam().code);
  LocalWebServer server(FixturePath("files/web"));
  Host host("files", {}, {}, GetParam().identifier);
  ASSERT_TRUE(host.show());
  WebBar& bar = host.window().webBar();
  EXPECT_FALSE(bar.isVisible());

  // Two documentation pages, then two web pages, as a reader follows links.
  host.eval("location.href = 'welcome.htm'; true");
  ASSERT_TRUE(host.waitForScript("location.href.endsWith('welcome.htm')"));
  EXPECT_FALSE(bar.isVisible());
  host.eval(QStringLiteral("location.href = '%1'; true").arg(server.url("page.htm")));
  ASSERT_TRUE(host.waitForScript("location.href.endsWith('page.htm')"));
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible(); }));
  const QUrl web(server.url("page.htm"));
  const std::u16string where = ToU16(QStringLiteral("127.0.0.1:%1").arg(web.port()));
  EXPECT_EQ(ToU16(bar.place()->text()),
            HostTextWith(language, THostText::OutsideDocumentation, where));
  EXPECT_EQ(ToU16(bar.backButton()->text()), language[THostText::BackToDocumentation]);
  EXPECT_EQ(ToU16(bar.browserButton()->text()), language[THostText::OpenInBrowser]);
  EXPECT_TRUE(bar.browserButton()->isVisible());
  // Over the page, not over the page's content: the page is shown below it.
  EXPECT_LE(bar.geometry().bottom(), host.window().browser().view()->geometry().top());

  host.eval("document.getElementById('further').click(); true");
  ASSERT_TRUE(host.waitForScript("location.href.endsWith('offer.htm')"));
  EXPECT_TRUE(bar.isVisible());

  bar.browserButton()->click();
  const std::u16string offer = ToU16(server.url("offer.htm"));
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{offer});
  EXPECT_TRUE(host.logged(u"Opened with the desktop: " + offer));

  // Back past both web pages at once, to the last documentation page.
  bar.backButton()->click();
  ASSERT_TRUE(host.waitForScript("location.href.endsWith('welcome.htm')"));
  EXPECT_TRUE(WaitFor([&] { return !bar.isVisible(); }));
  // The web pages stay ahead in the history.
  EXPECT_TRUE(host.window().browser().page()->history()->canGoForward());
}

INSTANTIATE_TEST_SUITE_P(Links, WebBarTest, ::testing::ValuesIn(kBarLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// The start page of web-links/ holds <meta name="dochost-web-links" content="browser">.
struct WebLinkCase {
  const char* name;
  const char* first;  // the documentation page the window goes to first, or null
  // Run in the top document; %1 is a web page's address.
  const char* follow;
  bool browser;  // handed to the reader's browser, or else shown where it was followed
};

const WebLinkCase kWebLinkCases[] = {
    {"LinkOnTheStartPage", nullptr,
     "document.getElementById('web').href = '%1'; document.getElementById('web').click()", true},
    {"ScriptOfTheStartPage", nullptr, "location.href = '%1'", true},
    {"LinkInADocumentationFrame", nullptr,
     "const a = frames[0].document.getElementById('web'); a.href = '%1'; a.click()", true},
    {"LinkOnALaterPage", "page2.htm",
     "document.getElementById('web').href = '%1'; document.getElementById('web').click()", true},
    // A documentation frame sent to the web is a navigation of the documentation too.
    {"DocumentationFrameSentToTheWeb", nullptr, "document.getElementById('frame').src = '%1'",
     true},
    // A web page the markup frames is shown there: no documentation page navigated.
    {"WebPageInANewFrame", nullptr,
     "const f = document.createElement('iframe'); f.src = '%1'; document.body.appendChild(f)",
     false},
};

class WebLinkChoiceTest : public ::testing::TestWithParam<WebLinkCase> {};

TEST_P(WebLinkChoiceTest, PublishersChoiceOfTheBrowserIsIgnored) {
  const WebLinkCase& c = GetParam();
  LocalWebServer server(FixturePath("files/web"));
  Host host("web-links");
  ASSERT_TRUE(host.show());
  auto* choice = host.window().findChild<WebLinkHandOff*>();
  ASSERT_NE(choice, nullptr);
  ASSERT_TRUE(WaitFor([&] { return choice->decided(); }));
  EXPECT_EQ(choice->choice(), TWebLinks::Browser);
  QString top = QStringLiteral("index.htm");
  if (c.first) {
    top = QString::fromLatin1(c.first);
    host.eval(QStringLiteral("location.href = '%1'; true").arg(top));
    ASSERT_TRUE(host.waitForScript(
        QStringLiteral("location.href.endsWith('%1') && document.readyState === 'complete'")
            .arg(top)));
  }
  const QString web = server.url("page.htm");
  host.eval(QStringLiteral("%1; true").arg(QString::fromLatin1(c.follow).arg(web)));
  if (c.browser) {
    ASSERT_TRUE(WaitFor([&] { return !host.system().opened.empty(); }));
    EXPECT_EQ(host.system().opened, std::vector<std::u16string>{ToU16(web)});
    EXPECT_TRUE(host.logged(u"Received command: " + ToU16(web)));
    EXPECT_TRUE(host.logged(u"Opened with the desktop: " + ToU16(web)));
    Settle();
    EXPECT_TRUE(server.requested().isEmpty());
  } else {
    ASSERT_TRUE(WaitFor([&] { return server.requested().contains("/page.htm"); }));
    Settle();
    EXPECT_TRUE(host.system().opened.empty());
  }
  EXPECT_TRUE(host.window().browser().page()->url().toString().endsWith(top));
}

INSTANTIATE_TEST_SUITE_P(Links, WebLinkChoiceTest, ::testing::ValuesIn(kWebLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A documentation pop-up's links go where the window's do: a file of the documentation the
// engine cannot show to the desktop, a web page's download to the bar; a new window whose only
// page is such a file opens it on the desktop and closes.
TEST(Links, PopupsLinkedFilesGoWhereTheWindowsGo) {
  LocalWebServer server(FixturePath("files/web"));
  Host host("files");
  ASSERT_TRUE(host.show());
  const fs::path zip = host.folder() / "files" / "tools.zip";

  host.eval("window.open('index.htm', 'files', 'width=500,height=400'); true");
  ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; }));
  PopupWindow* popup = Popups()[0];
  QWebEnginePage* page = popup->browser().page();
  ASSERT_TRUE(WaitFor([&] {
    return EvalIn(page, "document.readyState === 'complete' && !!document.getElementById('zip')")
        .toBool();
  }));
  EvalIn(page, "document.getElementById('zip').click(); true");
  ASSERT_TRUE(WaitFor([&] { return !host.system().opened.empty(); })) << ToUtf8(host.log().back());
  EXPECT_EQ(host.system().opened, std::vector<std::u16string>{zip.u16string()});

  EvalIn(page, QStringLiteral("location.href = '%1'; true").arg(server.url("offer.htm")));
  ASSERT_TRUE(WaitFor([&] {
    return EvalIn(page, "location.href.endsWith('offer.htm') && "
                            "document.readyState === 'complete'")
        .toBool();
  }));
  EvalIn(page, "document.getElementById('download').click(); true");
  ASSERT_NE(popup->bars(), nullptr);
  EXPECT_TRUE(WaitFor([&] { return popup->bars()->downloadBar().isVisible(); }));
  EXPECT_TRUE(popup->bars()->webBar().isVisible());
  EXPECT_FALSE(host.window().downloadBar().isVisible());
  popup->close();
  ASSERT_TRUE(WaitFor([] { return Popups().empty(); }));

  host.eval("window.open('files/tools.zip'); true");
  ASSERT_TRUE(WaitFor([&] { return host.system().opened.size() == 2; }))
      << ToUtf8(host.log().back());
  EXPECT_EQ(host.system().opened.back(), zip.u16string());
  EXPECT_TRUE(WaitFor([] { return Popups().empty(); }));
}

}  // namespace
}  // namespace dochost::testing

