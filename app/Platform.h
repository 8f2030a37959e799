#pragma once

// What the host's own code needs from its platform: the application object, the window, the
// browser control and the operating system. platform/ implements these (Qt for the window and
// browser, one OS layer per system); tests implement them with fakes.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dochost {

class TApplication {
 public:
  virtual ~TApplication() = default;
  virtual void Terminate() = 0;
  // The application title: the taskbar text and the caption of the host's message boxes.
  virtual void SetTitle(const std::u16string& title) = 0;
  // A simple message box: no icon, one OK button; returns once the user dismissed it.
  virtual void ShowMessage(const std::u16string& text) = 0;
  // An error report; returns once the user dismissed it.
  virtual void ShowError(const std::u16string& text) = 0;
};

// The main window as the form's code sees it.
class TFormWindow {
 public:
  virtual ~TFormWindow() = default;
  virtual void SetCaption(const std::u16string& caption) = 0;
};

class TTMSFMXWebBrowser;

// Handed to OnBeforeNavigate before every navigation the browser control makes.
struct TTMSFMXCustomWebBrowserBeforeNavigateParams {
  std::u16string URL;  // as the page wrote it, for navigations a page starts
  bool Cancel = false;
  // Who started the navigation, as far as the control can vouch for it: the documents from
  // the one that started it up to the top-level one, each address read by the control's own
  // code in the page, never taken from a page's script. Empty when the control cannot say
  // (the host's own Navigate, a redirect, a document of another origin than its parents).
  std::vector<std::u16string> SourceChain;
  // The top-level document shown, as the control itself knows it.
  std::u16string TopURL;
  // The page asked for a new window (window.open, a link with target="_blank").
  bool NewWindow = false;
  // What the page asked of the new window's size and place: window.open's third argument.
  std::u16string WindowFeatures;
  // Set by the handler when the new window may open: the control then shows the URL in a
  // pop-up window of its own (see PlanPopup), never in place of the page.
  bool Popup = false;
  // Whether the engine is about to load the top-level document (false: a frame's).
  bool MainFrame = true;
  // Reported by the control's page-side code for a frame that a document wrote (in markup, or
  // inserted as markup) with this URL as its src; the document is the sender. The frame's own
  // navigation to it is reported by the engine too, a moment earlier or later, without a sender.
  bool FrameWritten = false;
  // Reported by the control's page-side code for a navigation to a local file that it lets the
  // engine make, with the document as sender. The engine reports the navigation itself too, a
  // moment earlier or later, without a sender. Not a navigation of its own: nothing is logged.
  bool FileLink = false;
  // How long ago the reader last clicked or pressed a key in the control's view, in
  // milliseconds, as the control saw it (a page's script cannot make such input); negative
  // when never.
  int ReaderInputAgeMs = -1;
  // The control whose page sent it (a pop-up's, or the window's); answers go to its top page.
  // Null: the window's.
  TTMSFMXWebBrowser* Sender = nullptr;
};

// What the page-side code of a browser control reports, each report of its own kind: a
// navigation it stopped (a command, a desktop link), a link or window.open that would open a new
// window, a frame a document wrote with a command as its src (the frame's own navigation goes on
// in the engine, which refuses it), a navigation to a local file it let go ahead, a
// documentation link to the web it stopped for the reader's browser, a document's
// window.print().
enum class TPageReport { Navigate, NewWindow, FrameWritten, FileLink, WebLink, Print };

// The kind a report names as the page-side code sends it ("navigate", "open", "frame", "file",
// "web", "print"); none for any other name, which vouches for nothing.
std::optional<TPageReport> PageReportNamed(std::u16string_view name);

// One request a browser control makes of the host for its pages: a navigation the engine is
// about to make (no `Report`), or what the page-side code reported, with what the control vouches
// for of it (the fields mean what they mean in the navigation's record above).
struct TPageRequest {
  std::optional<TPageReport> Report;
  std::u16string URL;
  std::vector<std::u16string> SourceChain;
  std::u16string TopURL;
  bool MainFrame = true;
  std::u16string WindowFeatures;
  int ReaderInputAgeMs = -1;
  TTMSFMXWebBrowser* Sender = nullptr;
};

// What the host decided of a request, for the control to carry out.
struct TPageDecision {
  // The engine may go on with its navigation.
  bool Load = false;
  // The new window opens, in a pop-up window of the control's own, for the URL.
  bool Popup = false;
  // The document prints: the top document when `PrintFrame` is empty, else that frame's.
  bool Print = false;
  std::u16string PrintFrame;
};

// The schemes of links the engine never loads itself but the desktop may open (a mail or a
// phone program), compared without regard to case.
inline constexpr std::array<std::u16string_view, 2> kDesktopLinkSchemes = {u"mailto", u"tel"};

class TTMSFMXWebBrowser {
 public:
  virtual ~TTMSFMXWebBrowser() = default;
  // Starts loading and returns at once.
  virtual void Navigate(const std::u16string& url) = 0;
  // Runs the script in the top-level frame of the page shown; returns at once.
  virtual void ExecuteJavascript(const std::u16string& script) = 0;
  // Calls `action` once, after `milliseconds`, from the event loop.
  virtual void RunLater(int milliseconds, std::function<void()> action) = 0;

  // Raised before every navigation, and for every request to open a new window. A command
  // or desktop link that the control's page-side code stopped arrives here already stopped;
  // any other navigation goes ahead unless the handler sets Cancel.
  std::function<void(TTMSFMXCustomWebBrowserBeforeNavigateParams&)> OnBeforeNavigate;
  // Every request the control makes for its pages goes here, the one place the host decides,
  // and the control carries out the answer: the engine's navigations (which go on to
  // OnBeforeNavigate's handler) and every report of the page-side code.
  std::function<TPageDecision(const TPageRequest&)> OnPageRequest;
  // Something the control did on its own that belongs in the diagnostic log (a page's
  // renderer stopped and the page was shown again, for instance).
  std::function<void(const std::u16string& line)> OnDiagnostic;
};

// Operating-system services.
class TSystem {
 public:
  virtual ~TSystem() = default;
  // The command line; element 0 is the executable's full path as the system knows it.
  virtual std::vector<std::u16string> ParamStrs() const = 0;
  // The separator the host appends ('/' or '\'), and every character that ends a folder
  // part of a path ("/", or "\:" where a drive letter may stand).
  virtual char16_t PathDelim() const = 0;
  virtual std::u16string FolderDelimiters() const = 0;
  // Asks the system shell to open a document, folder or web address with the user's
  // associated program. Returns an empty text once the shell has taken it, otherwise the
  // reason it could not be handed over (what the opened program then does is its own).
  virtual std::u16string ShellOpen(const std::u16string& target) = 0;
  // Writes the lines to the file in the system's ANSI character set, each followed by CR LF,
  // replacing the file as a whole: a failed write leaves any earlier file untouched.
  // Returns an empty text on success, otherwise the reason it failed.
  virtual std::u16string SaveLinesToFile(const std::u16string& path,
                                         const std::vector<std::u16string>& lines) = 0;
  // Where the name of the program's folder is no text (where file names are bytes, bytes that
  // are not UTF-8: a Latin-1 name), makes `link`, a new path in a folder of the host's own,
  // a symbolic link to that folder, and names the program through it from then on
  // (ParamStrs): the folder's files are then reached, shown and written by their own bytes,
  // and handed to the shell by their own names. Nothing where the name is text.
  virtual void NameProgramFolderThrough(const std::u16string& /*link*/) {}
};

}  // namespace dochost
