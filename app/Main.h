#pragma once

#include <memory>
#include <set>
#include <utility>
#include <string>

#include "base/AppLog.h"
#include "app/Documentation.h"
#include "app/LinkedFiles.h"
#include "app/Menu.h"
#include "app/PairedReports.h"
#include "app/Paths.h"
#include "app/Platform.h"
#include "app/WebPages.h"
#include "language/LocaleServices.h"

namespace dochost {

// The main window's behaviour: start-up, the start page, the log's close step and the bridge
// through which documentation pages ask the host for services.
class TForm1 {
 public:
  TForm1(TApplication& application, TFormWindow& window, TTMSFMXWebBrowser& browser,
         TSystem& system, const TLocaleServices& locale);

  void FormCreate();
  void FormShow();
  void FormClose();
  void MenuItem4Click();
  void TMSFMXWebBrowser1BeforeNavigate(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params);
  // The one place a browser control's request for its pages is decided: a navigation, a new
  // window, a written frame or a file link goes through TMSFMXWebBrowser1BeforeNavigate, a web
  // link to the reader's browser, a print to whether and what prints.
  TPageDecision PageRequest(const TPageRequest& request);

  std::u16string GetLanguageCode();
  void ShellOpen(const std::u16string& target);

  // The window builds a menu bar only while it still owns a main menu.
  const TMainMenu* MainMenu() const { return mainMenuRef_; }
  const TAppLog& AppLog() const { return appLog_; }

  // The start page's address: index.htm of the executable's folder.
  std::u16string StartPageUrl() const;
  // The executable's folder, ending with the path separator.
  std::u16string ExecutableFolder() const;
  // The documentation folder and who speaks for it, made once: every request is judged by it.
  const TDocumentation& Documentation() const;
  // Whether the URL is a file of the documentation folder.
  bool IsDocumentationPage(const std::u16string& url) const;
  // Whether a navigation with these documents from its sender up to the top (`topUrl` the top
  // document shown) was started by the documentation, as a service needs.
  bool StartedByDocumentation(const std::vector<std::u16string>& sources,
                              const std::u16string& topUrl) const;
  // Where a linked file the engine does not show goes (a download, a folder): the desktop
  // gets the documentation's own, logged as every hand-off; the answer says what the window
  // still has to do (tell the reader, offer the browser).
  TLinkedFileDestination LinkedFile(const TLinkedFile& file);
  // A file a page linked that the engine does not show (a download it started; a folder, which
  // the window's handler took from the engine): decided once the page-side code has said who
  // followed the link, or plainly has not, and then `decided` hears where it went.
  void LinkedFileArrived(const std::u16string& url, bool folder, bool engineShows,
                         std::function<void(TLinkedFileDestination destination)> decided);
  // The documentation itself asked for the address (a pop-up it opened there): a file it turns
  // out to be was linked by the documentation.
  void FollowedByDocumentation(const std::u16string& url);
  // The reader asked for the address in their browser (a button of the host's): http and
  // https only, logged as every hand-off.
  void OpenInBrowser(const std::u16string& url);
  // A link to the web that a page's hook stopped because the publisher chose that the
  // documentation's web links open in the reader's browser: logged as every navigation, and
  // handed over when the documentation followed it.
  void WebLinkToBrowser(const std::u16string& url, const std::vector<std::u16string>& sources,
                        const std::u16string& topUrl, TWebLinks choice);
  // Where web pages the documentation leads to open: the platform's default until the start
  // page's choice is read, then that choice.
  void SetWebLinks(TWebLinks choice) { webLinks_ = choice; }
  TWebLinks WebLinks() const { return webLinks_; }
  // Whether a document's window.print() is carried out: only for a documentation page whose
  // frames up to the top are documentation pages too, as for a command. `sources` are the
  // documents from the one that called it up to the top; `topUrl` the top document shown.
  bool ScriptMayPrint(const std::vector<std::u16string>& sources, const std::u16string& topUrl);
  // Whether the engine may read the address for a page (its document, a picture, a script, a
  // fetch, a worker): a local file only inside the documentation folder, links resolved, so that
  // no page reads the reader's files. `navigation`: the document of a window or frame, whose
  // refusal the navigation has logged already; any other refused read is logged once.
  bool EngineMayRead(const std::u16string& url, bool navigation);

 private:
  // Whether the navigation was started by a documentation page whose frames up to the top
  // are documentation pages too; otherwise `foreign` names the first document that is not.
  bool SentByDocumentation(const TTMSFMXCustomWebBrowserBeforeNavigateParams& Params,
                           std::u16string& foreign) const;
  // Hands the address to the desktop (a local file by its path), or refuses to, and logs which:
  // every hand-off but the commands' goes through here. True when handed over.
  bool HandToDesktop(const std::u16string& url, bool allowed);
  void RunCommands(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params);
  // One function per command, given the whole URL; false stops the commands after it.
  bool OpenFolderCommand(const std::u16string& url);
  bool OpenBrowserCommand(const std::u16string& url);
  bool ChangeTitleCommand(const std::u16string& url);
  bool CloseMenuCommand(const std::u16string& url);
  bool GetLanguageCommand(const std::u16string& url);
  // A navigation to a local file outside the documentation folder: never shown here. The
  // engine's report and the page-side code's (which names the sender) are paired; the file goes
  // to the reader's browser only when the documentation led there.
  void OutsideFileNavigation(TTMSFMXCustomWebBrowserBeforeNavigateParams& Params);
  // The page-side code saw a navigation to a local file go ahead, with who started it.
  void FileLinkReported(const TTMSFMXCustomWebBrowserBeforeNavigateParams& Params);
  void OutsideFileToBrowser(const std::u16string& url, bool fromDocumentation);

  TApplication& application_;
  TFormWindow& window_;
  TTMSFMXWebBrowser& TMSFMXWebBrowser1;
  TSystem& system_;
  const TLocaleServices& locale_;

  TMainMenu MainMenu1;
  TMenuItem* MenuItem3 = nullptr;
  TMenuItem* MenuItem4 = nullptr;
  TMainMenu* mainMenuRef_ = &MainMenu1;

  TAppLog appLog_;
  TWebLinks webLinks_ = TWebLinks::Window;
  // Where the command being carried out gets its answer: the top page that sent it.
  TTMSFMXWebBrowser* answerTo_ = nullptr;
  mutable std::optional<TDocumentation> documentation_;
  // A command that the engine reports from a frame without a sender may be a frame that a
  // documentation page wrote with the command as its src, which the page-side code reports
  // with the page as its sender: the command runs only from the page-side report, and the
  // engine's alone is refused.
  TPairedReports frameReports_{TMSFMXWebBrowser1};
  // A navigation to a file outside the folder, and who led there.
  TPairedReports outsideFileReports_{TMSFMXWebBrowser1};
  // A file of this computer the engine does not show, and who linked it; a download may take a
  // moment longer to start than a navigation.
  TPairedReports linkedFileReports_{TMSFMXWebBrowser1, 2 * TPairedReports::kWaitMs};
  // Reads refused so far, each logged once.
  std::set<std::u16string> refusedReads_;
};

}  // namespace dochost
