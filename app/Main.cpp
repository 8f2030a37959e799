#include "app/Main.h"

#include <algorithm>
#include <utility>

#include "app/Commands.h"
#include "app/FramePrinting.h"
#include "app/LogClose.h"
#include "app/NavigationPolicy.h"
#include "app/Paths.h"
#include "app/UrlEncoding.h"
#include "app/WebPages.h"
#include "base/AppLog.h"
#include "base/Text.h"
#include "language/LanguageUtility.h"

// The log lines written here are promised to page authors word for word (docs/page-protocol.md,
// the -log switch): their text must not change.

namespace dochost {

namespace {

bool Contains(const std::u16string& text, std::u16string_view part) {
  return text.find(part) != std::u16string::npos;
}

// A command's argument is the URL less as many leading characters as its prefix has,
// wherever in the URL the prefix stands.
std::u16string ArgumentOf(const std::u16string& url, std::u16string_view prefix) {
  return url.size() > prefix.size() ? url.substr(prefix.size()) : std::u16string();
}

}  // namespace

TForm1::TForm1(TApplication& application, TFormWindow& window, TTMSFMXWebBrowser& browser,
               TSystem& system, const TLocaleServices& locale)
    : application_(application),
      window_(window),
      TMSFMXWebBrowser1(browser),
      system_(system),
      locale_(locale) {
  auto exitItem = std::make_unique<TMenuItem>();
  exitItem->Text = u"Exit";
  exitItem->Locked = true;
  exitItem->OnClick = [this] { MenuItem4Click(); };
  MenuItem4 = exitItem.get();
  auto topItem = std::make_unique<TMenuItem>();
  topItem->Text = u"Ondrel";
  topItem->Items.push_back(std::move(exitItem));
  MenuItem3 = topItem.get();
  MainMenu1.Items.push_back(std::move(topItem));

  TMSFMXWebBrowser1.OnBeforeNavigate = [this](TTMSFMXCustomWebBrowserBeforeNavigateParams& p) {
    TMSFMXWebBrowser1BeforeNavigate(p);
  };
  TMSFMXWebBrowser1.OnPageRequest = [this](const TPageRequest& request) {
    return PageRequest(request);
  };
  TMSFMXWebBrowser1.OnDiagnostic = [this](const std::u16string& line) { appLog_.Add(line); };
}

void TForm1::FormCreate() {
  // The menu is taken from the window: it keeps existing, but no menu bar is built.
  mainMenuRef_ = nullptr;
}

std::u16string TForm1::ExecutableFolder() const {
  return dochost::ExecutableFolder(system_);
}

void TForm1::FormShow() {
  // Built as a real file URL, so that a folder named with '#', '%', '?' or spaces still
  // loads its own index.htm.
  TMSFMXWebBrowser1.Navigate(StartPageUrl());
}

std::u16string TForm1::StartPageUrl() const {
  return FileUrlFromPath(ExecutableFolder() + u"index.htm", system_.PathDelim());
}

void TForm1::FormClose() {
  CloseLog(appLog_, system_, application_);
}

void TForm1::MenuItem4Click() {
  application_.Terminate();
}

std::u16string TForm1::GetLanguageCode() {
  TLanguageUtility utility(appLog_, locale_);
  return utility.GetLocaleName();
}

void TForm1::ShellOpen(const std::u16string& target) {
  const std::u16string problem = system_.ShellOpen(target);
  if (!problem.empty()) appLog_.Add(u"Could not open " + LoggedUrl(target) + u": " + problem);
}

const TDocumentation& TForm1::Documentation() const {
  if (!documentation_) documentation_.emplace(ExecutableFolder(), system_.PathDelim());
  return *documentation_;
}

bool TForm1::IsDocumentationPage(const std::u16string& url) const {
  return Documentation().IsPage(url);
}

bool TForm1::SentByDocumentation(const TTMSFMXCustomWebBrowserBeforeNavigateParams& Params,
                                 std::u16string& foreign) const {
  return Documentation().Vouches(Params.SourceChain, Params.TopURL, &foreign);
}

bool TForm1::StartedByDocumentation(const std::vector<std::u16string>& sources,
                                    const std::u16string& topUrl) const {
  return Documentation().Vouches(sources, topUrl);
}

bool TForm1::HandToDesktop(const std::u16string& url, bool allowed) {
  // A local file is handed over by its path; one with none the desktop could open is refused.
  std::optional<std::u16string> target = url;
  if (allowed && SchemeOf(url) == u"file") target = PathFromFileUrl(url, system_.PathDelim());
  if (!allowed || !target) {
    appLog_.Add(u"Refused to hand to the desktop: " + LoggedUrl(url));
    return false;
  }
  appLog_.Add(u"Opened with the desktop: " + LoggedUrl(url));
  ShellOpen(*target);
  return true;
}

TLinkedFileDestination TForm1::LinkedFile(const TLinkedFile& file) {
  const TLinkedFileDestination destination = LinkedFileDestination(file);
  const std::u16string url(file.url);
  switch (destination) {
    case TLinkedFileDestination::Desktop:
      if (!HandToDesktop(url, true)) return TLinkedFileDestination::Refuse;
      break;
    case TLinkedFileDestination::Refuse:
      HandToDesktop(url, false);
      break;
    case TLinkedFileDestination::OfferBrowser:
    case TLinkedFileDestination::Tell:
      appLog_.Add(u"Not downloaded: " + LoggedUrl(url));
      break;
    case TLinkedFileDestination::Window:
      break;
  }
  return destination;
}

void TForm1::OpenInBrowser(const std::u16string& url) {
  HandToDesktop(url, BrowserCanOpen(url));
}

void TForm1::WebLinkToBrowser(const std::u16string& url, const std::vector<std::u16string>& sources,
                              const std::u16string& topUrl, TWebLinks choice) {
  appLog_.Add(u"Received command: " + LoggedUrl(url));
  HandToDesktop(url, OpensWebLinkInBrowser(url, StartedByDocumentation(sources, topUrl), choice));
}

bool TForm1::ScriptMayPrint(const std::vector<std::u16string>& sources,
                            const std::u16string& topUrl) {
  std::u16string foreign;
  if (Documentation().Vouches(sources, topUrl, &foreign)) return true;
  appLog_.Add(u"Refused to print for " + foreign + u": not a page of the documentation folder");
  return false;
}

TPageDecision TForm1::PageRequest(const TPageRequest& request) {
  TPageDecision decision;
  if (request.Report == TPageReport::WebLink) {
    WebLinkToBrowser(request.URL, request.SourceChain, request.TopURL, webLinks_);
    return decision;
  }
  if (request.Report == TPageReport::Print) {
    decision.Print = ScriptMayPrint(request.SourceChain, request.TopURL);
    if (decision.Print) decision.PrintFrame = ScriptPrintFrame(request.SourceChain);
    return decision;
  }
  TTMSFMXCustomWebBrowserBeforeNavigateParams params;
  params.URL = request.URL;
  params.SourceChain = request.SourceChain;
  params.TopURL = request.TopURL;
  params.MainFrame = request.MainFrame;
  params.WindowFeatures = request.WindowFeatures;
  params.ReaderInputAgeMs = request.ReaderInputAgeMs;
  params.Sender = request.Sender;
  params.NewWindow = request.Report == TPageReport::NewWindow;
  params.FrameWritten = request.Report == TPageReport::FrameWritten;
  params.FileLink = request.Report == TPageReport::FileLink;
  TMSFMXWebBrowser1BeforeNavigate(params);
  decision.Load = !params.Cancel;
  decision.Popup = params.Popup;
  return decision;
}

bool TForm1::EngineMayRead(const std::u16string& url, bool navigation) {
  if (SchemeOf(url) != u"file" || IsDocumentationPage(url)) return true;
  if (!navigation && refusedReads_.insert(url).second)
    appLog_.Add(u"Refused to read a file outside the documentation folder: " + LoggedUrl(url));
  return false;
}

void TForm1::TMSFMXWebBrowser1BeforeNavigate(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params) {
  const std::u16string& url = Params.URL;
  if (Params.FileLink) {
    FileLinkReported(Params);
    return;
  }
  appLog_.Add(u"Received command: " + LoggedUrl(url));

  std::u16string foreign;
  if (IsCommandUrl(url)) {
    // Only the documentation's own pages may drive the host: a web page, a page framed by
    // one, or a command that no page's own navigation carried (a redirect) gets nothing.
    if (!SentByDocumentation(Params, foreign)) {
      Params.Cancel = true;
      const std::u16string refused =
          u"Refused command from " + foreign + u": not a page of the documentation folder";
      if (!Params.MainFrame && Params.SourceChain.empty() && !Params.FrameWritten) {
        // Perhaps the frame a documentation page wrote with this command as its src, which
        // the page-side code reports as well: refused only when no such report comes.
        frameReports_.Arrive(TPairedReports::TSide::Engine, url, false,
                             [this, refused] { appLog_.Add(refused); });
        return;
      }
      appLog_.Add(refused);
      return;
    }
    if (Params.FrameWritten) frameReports_.Arrive(TPairedReports::TSide::Page, url, true);
    answerTo_ = Params.Sender ? Params.Sender : &TMSFMXWebBrowser1;
    RunCommands(Params);
    return;
  }

  const std::u16string scheme = SchemeOf(url);
  if (IsDesktopLinkScheme(scheme)) {
    // Never loaded by the engine: the desktop gets it, on the same terms as a command.
    Params.Cancel = true;
    HandToDesktop(url, SentByDocumentation(Params, foreign));
    return;
  }

  if (Params.NewWindow) {
    // A documentation page's pop-up gets a window of its own; the page stays where it is. A
    // pop-up of a web address goes to the reader's browser instead, when web pages do.
    Params.Cancel = true;
    if (!SentByDocumentation(Params, foreign)) {
      appLog_.Add(u"Refused a new window from " + foreign + u": " + LoggedUrl(url));
    } else if (scheme == u"file" && !IsDocumentationPage(url)) {
      OutsideFileToBrowser(url, true);
    } else if (OpensWebLinkInBrowser(url, true, webLinks_)) {
      HandToDesktop(url, true);
    } else {
      Params.Popup = true;
    }
    return;
  }

  // A web address taking a window's top document that no documentation page handed over.
  if (Params.MainFrame && BrowserCanOpen(url)) {
    const TTopWebNavigation top = TopWebNavigation(webLinks_, Params.ReaderInputAgeMs);
    if (top != TTopWebNavigation::Load) {
      Params.Cancel = true;
      HandToDesktop(url, top == TTopWebNavigation::Browser);
      return;
    }
  }

  // Of the local files, only the documentation's own are shown, in the window or a frame; a
  // folder of it would be listed as a page, and goes where the rule says instead.
  if (scheme == u"file" && !IsDocumentationPage(url)) OutsideFileNavigation(Params);
  if (scheme == u"file" && Documentation().IsFolder(url)) {
    Params.Cancel = true;
    LinkedFileArrived(url, true, true, nullptr);
  }
}

namespace {

// The two reports of one navigation name the same address, less what the page scrolls to.
std::u16string WithoutFragment(const std::u16string& url) {
  return url.substr(0, url.find(u'#'));
}

std::u16string OutsideFileRefused(const std::u16string& url) {
  return u"Refused to load a file outside the documentation folder: " + LoggedUrl(url);
}

}  // namespace

void TForm1::OutsideFileNavigation(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params) {
  const std::u16string url = Params.URL;
  if (!IsBrowserPage(url)) {
    appLog_.Add(OutsideFileRefused(url));
    // A frame keeps what it shows. The window (or pop-up) goes on, to be refused the file
    // itself (EngineMayRead), and shows the host's page saying why.
    Params.Cancel = !Params.MainFrame;
    return;
  }
  Params.Cancel = true;
  if (const auto fromDocumentation =
          outsideFileReports_.Arrive(TPairedReports::TSide::Engine, WithoutFragment(url), false,
                                     [this, url] { appLog_.Add(OutsideFileRefused(url)); }))
    OutsideFileToBrowser(url, *fromDocumentation);
}

void TForm1::FileLinkReported(const TTMSFMXCustomWebBrowserBeforeNavigateParams& Params) {
  const std::u16string& url = Params.URL;
  if (SchemeOf(url) != u"file") return;
  std::u16string foreign;
  const bool fromDocumentation = SentByDocumentation(Params, foreign);
  if (IsDocumentationPage(url)) {
    // A download or a folder may follow, which asks who linked it.
    linkedFileReports_.Arrive(TPairedReports::TSide::Page, WithoutFragment(url),
                              fromDocumentation);
    return;
  }
  if (!IsBrowserPage(url)) return;
  // The engine's report follows; one that never comes leaves nothing behind.
  if (outsideFileReports_.Arrive(TPairedReports::TSide::Page, WithoutFragment(url),
                                 fromDocumentation))
    OutsideFileToBrowser(url, fromDocumentation);
}

void TForm1::LinkedFileArrived(const std::u16string& url, bool folder, bool engineShows,
                               std::function<void(TLinkedFileDestination destination)> decided) {
  const auto decide = [this, url, folder, engineShows, decided](bool fromDocumentation) {
    TLinkedFile file;
    file.url = url;
    file.documentation = IsDocumentationPage(url);
    file.folder = folder;
    file.engineShows = engineShows;
    file.fromDocumentation = fromDocumentation;
    const TLinkedFileDestination destination = LinkedFile(file);
    if (decided) decided(destination);
  };
  // Only files of this computer need to know who linked them.
  if (SchemeOf(url) != u"file") {
    decide(false);
    return;
  }
  if (const auto fromDocumentation = linkedFileReports_.Arrive(
          TPairedReports::TSide::Engine, WithoutFragment(url), false, [decide] { decide(false); }))
    decide(*fromDocumentation);
}

void TForm1::FollowedByDocumentation(const std::u16string& url) {
  if (SchemeOf(url) == u"file")
    linkedFileReports_.Arrive(TPairedReports::TSide::Page, WithoutFragment(url), true);
}

void TForm1::OutsideFileToBrowser(const std::u16string& url, bool fromDocumentation) {
  if (OutsideFileDestination(url, fromDocumentation) == TOutsideFile::Browser &&
      PathFromFileUrl(url, system_.PathDelim())) {
    HandToDesktop(url, true);
    return;
  }
  appLog_.Add(OutsideFileRefused(url));
}

void TForm1::RunCommands(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params) {
  // Tested in this order; every command whose prefix the URL contains runs, and each one
  // stops the navigation.
  using Handler = bool (TForm1::*)(const std::u16string&);
  static constexpr std::pair<std::u16string_view, Handler> kHandlers[] = {
      {kOpenFolder, &TForm1::OpenFolderCommand},   {kOpenBrowser, &TForm1::OpenBrowserCommand},
      {kChangeTitle, &TForm1::ChangeTitleCommand}, {kChangeCloseMenu, &TForm1::CloseMenuCommand},
      {kGetLanguage, &TForm1::GetLanguageCommand},
  };
  for (const auto& [prefix, handler] : kHandlers) {
    if (!Contains(Params.URL, prefix)) continue;
    Params.Cancel = true;
    if (!(this->*handler)(Params.URL)) return;
  }
}

bool TForm1::OpenFolderCommand(const std::u16string& url) {
  const std::u16string target = ExecutableFolder() + ArgumentOf(url, kOpenFolder);
  if (Documentation().Contains(target)) {
    ShellOpen(target);
  } else {
    appLog_.Add(u"Refused to open a path outside the documentation folder: " + LoggedUrl(target));
  }
  return true;
}

bool TForm1::OpenBrowserCommand(const std::u16string& url) {
  ShellOpen(u"http://" + ArgumentOf(url, kOpenBrowser));
  return true;
}

bool TForm1::ChangeTitleCommand(const std::u16string& url) {
  const auto title = URLDecode(ArgumentOf(url, kChangeTitle));
  if (!title) {
    // The pseudo-URL can never load, so the navigation is still stopped; the commands after
    // this one are not run.
    appLog_.Add(u"Title not changed: the text after the prefix is not valid URL encoding");
    return false;
  }
  window_.SetCaption(*title);
  application_.SetTitle(*title);
  return true;
}

bool TForm1::CloseMenuCommand(const std::u16string&) {
  // Accepted and ignored: older pages still send it.
  return true;
}

bool TForm1::GetLanguageCommand(const std::u16string&) {
  const std::u16string code = GetLanguageCode();
  appLog_.Add(u"Language from GetLocaleName: " + code);
  const std::u16string script = u"setLanguage(\"" + code + u"\")";
  appLog_.Add(u"Command to send to browser: " + script);
  (answerTo_ ? *answerTo_ : TMSFMXWebBrowser1).ExecuteJavascript(script);
  return true;
}

}  // namespace dochost
