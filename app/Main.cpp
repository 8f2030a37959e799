#include "app/Main.h"

#include <utility>

#include "app/AppLog.h"
#include "app/Commands.h"
#include "app/LogClose.h"
#include "app/NavigationPolicy.h"
#include "app/Paths.h"
#include "app/Text.h"
#include "app/UrlEncoding.h"
#include "language/LanguageUtility.h"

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
  TMSFMXWebBrowser1.Navigate(
      FileUrlFromPath(ExecutableFolder() + u"index.htm", system_.PathDelim()));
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

const TResolvedFolder& TForm1::DocumentationFolder() const {
  if (!documentationFolder_) documentationFolder_.emplace(ExecutableFolder());
  return *documentationFolder_;
}

bool TForm1::IsDocumentationPage(const std::u16string& url) const {
  // Judged on the bytes the engine opens: a name that is not UTF-8 is that name, never text
  // with a replacement character that names nothing and so looks harmless.
  const auto path = FilePathFromFileUrl(url, system_.PathDelim());
  return path && DocumentationFolder().Contains(*path);
}

bool TForm1::SentByDocumentation(const TTMSFMXCustomWebBrowserBeforeNavigateParams& Params,
                                 std::u16string& foreign) const {
  if (Params.SourceChain.empty()) {
    foreign = u"no page";
    return false;
  }
  for (const auto& url : Params.SourceChain) {
    if (!IsDocumentationPage(url)) {
      foreign = LoggedUrl(url);
      return false;
    }
  }
  // The control knows the top document itself: it is checked too, not taken from the chain.
  if (Params.TopURL != Params.SourceChain.back() && !IsDocumentationPage(Params.TopURL)) {
    foreign = Params.TopURL.empty() ? std::u16string(u"no page") : LoggedUrl(Params.TopURL);
    return false;
  }
  return true;
}

void TForm1::TMSFMXWebBrowser1BeforeNavigate(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params) {
  const std::u16string& url = Params.URL;
  appLog_.Add(u"Received command: " + LoggedUrl(url));

  bool isCommand = false;
  for (const auto prefix : kCommandPrefixes) isCommand = isCommand || Contains(url, prefix);
  std::u16string foreign;
  if (isCommand) {
    // Only the documentation's own pages may drive the host: a web page, a page framed by
    // one, or a command that no page's own navigation carried (a redirect) gets nothing.
    if (!SentByDocumentation(Params, foreign)) {
      appLog_.Add(u"Refused command from " + foreign + u": not a page of the documentation folder");
      Params.Cancel = true;
      return;
    }
    RunCommands(Params);
    return;
  }

  const std::u16string scheme = SchemeOf(url);
  if (IsDesktopLinkScheme(scheme)) {
    // Never loaded by the engine: the desktop gets it, on the same terms as a command.
    Params.Cancel = true;
    if (SentByDocumentation(Params, foreign)) {
      appLog_.Add(u"Opened with the desktop: " + LoggedUrl(url));
      ShellOpen(url);
    } else {
      appLog_.Add(u"Refused to hand to the desktop: " + LoggedUrl(url));
    }
    return;
  }

  if (Params.NewWindow) {
    // One window: what a documentation page opens in a new one is shown here instead.
    Params.Cancel = true;
    if (SentByDocumentation(Params, foreign)) {
      TMSFMXWebBrowser1.Navigate(url);
    } else {
      appLog_.Add(u"Refused a new window from " + foreign + u": " + LoggedUrl(url));
    }
    return;
  }

  // Of the local files, only the documentation's own are shown, in the window or a frame.
  if (scheme == u"file" && !IsDocumentationPage(url)) {
    appLog_.Add(u"Refused to load a file outside the documentation folder: " + LoggedUrl(url));
    Params.Cancel = true;
  }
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
  if (DocumentationFolder().Contains(target)) {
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
  TMSFMXWebBrowser1.ExecuteJavascript(script);
  return true;
}

}  // namespace dochost
