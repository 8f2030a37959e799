#include "app/Main.h"

#include "app/Commands.h"
#include "app/LogClose.h"
#include "app/Paths.h"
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

// Whether the URL's scheme is one of kDesktopLinkSchemes, in any case.
bool IsDesktopLink(std::u16string_view url) {
  const auto colon = url.find(u':');
  if (colon == std::u16string_view::npos) return false;
  std::u16string scheme(url.substr(0, colon));
  for (auto& c : scheme)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  for (const auto known : kDesktopLinkSchemes)
    if (scheme == known) return true;
  return false;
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
  TMSFMXWebBrowser1.OnDiagnostic = [this](const std::u16string& line) {
    if (appLog_) appLog_->Add(line);
  };
  TMSFMXWebBrowser1.OnExternalLink = [this](const TExternalLinkParams& p) {
    TMSFMXWebBrowser1ExternalLink(p);
  };
}

void TForm1::FormCreate() {
  appLog_ = std::make_unique<TAppLog>();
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
  CloseLog(*appLog_, system_, application_);
}

void TForm1::MenuItem4Click() {
  application_.Terminate();
}

std::u16string TForm1::GetLanguageCode() {
  TLanguageUtility utility(*appLog_, locale_);
  return utility.GetLocaleName();
}

void TForm1::ShellOpen(const std::u16string& target) {
  system_.ShellOpen(target);
}

const TResolvedFolder& TForm1::DocumentationFolder() const {
  if (!documentationFolder_) documentationFolder_.emplace(ExecutableFolder());
  return *documentationFolder_;
}

bool TForm1::IsDocumentationPage(const std::u16string& url) const {
  const auto path = PathFromFileUrl(url, system_.PathDelim());
  return path && DocumentationFolder().Contains(*path);
}

void TForm1::TMSFMXWebBrowser1ExternalLink(const TExternalLinkParams& Params) {
  // Only the documentation's own top page may make the host hand anything to the desktop: a
  // link inside a frame may belong to a framed web page, whose script the engine reports
  // exactly like a click.
  if (IsDesktopLink(Params.URL) && Params.TopFrame && IsDocumentationPage(Params.TopURL)) {
    appLog_->Add(u"Opened with the desktop: " + Params.URL);
    ShellOpen(Params.URL);
  } else {
    appLog_->Add(u"Refused to hand to the desktop: " + Params.URL);
  }
}

void TForm1::TMSFMXWebBrowser1BeforeNavigate(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params) {
  const std::u16string& url = Params.URL;
  appLog_->Add(u"Received command: " + url);

  bool isCommand = false;
  for (const auto prefix : kCommandPrefixes) isCommand = isCommand || Contains(url, prefix);
  if (!isCommand) return;

  // Only the documentation's own pages may drive the host: a web page, or a command that
  // no local page sent (a redirect), gets nothing.
  if (!IsDocumentationPage(Params.SourceURL) ||
      (Params.TopURL != Params.SourceURL && !IsDocumentationPage(Params.TopURL))) {
    appLog_->Add(u"Refused command from " +
                 (Params.SourceURL.empty() ? std::u16string(u"no page") : Params.SourceURL) +
                 u": not a page of the documentation folder");
    Params.Cancel = true;
    return;
  }

  const std::u16string folder = ExecutableFolder();

  if (Contains(url, kOpenFolder)) {
    const std::u16string target = folder + ArgumentOf(url, kOpenFolder);
    if (DocumentationFolder().Contains(target)) {
      ShellOpen(target);
    } else {
      appLog_->Add(u"Refused to open a path outside the documentation folder: " + target);
    }
    Params.Cancel = true;
  }
  if (Contains(url, kOpenBrowser)) {
    ShellOpen(u"http://" + ArgumentOf(url, kOpenBrowser));
    Params.Cancel = true;
  }
  if (Contains(url, kChangeTitle)) {
    const auto title = URLDecode(ArgumentOf(url, kChangeTitle));
    if (!title) {
      // The pseudo-URL can never load, so the navigation is still stopped; the commands
      // after this one are not run.
      appLog_->Add(u"Title not changed: the text after the prefix is not valid URL encoding");
      Params.Cancel = true;
      return;
    }
    window_.SetCaption(*title);
    application_.SetTitle(*title);
    Params.Cancel = true;
  }
  if (Contains(url, kChangeCloseMenu)) {
    Params.Cancel = true;
  }
  if (Contains(url, kGetLanguage)) {
    const std::u16string code = GetLanguageCode();
    appLog_->Add(u"Language from GetLocaleName: " + code);
    const std::u16string script = u"setLanguage(\"" + code + u"\")";
    appLog_->Add(u"Command to send to browser: " + script);
    TMSFMXWebBrowser1.ExecuteJavascript(script);
    Params.Cancel = true;
  }
}

}  // namespace dochost
