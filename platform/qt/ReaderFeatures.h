#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <string>

#include "app/HostKeys.h"
#include "app/HostText.h"
#include "app/Zoom.h"
#include "platform/qt/ZoomIndicator.h"

class QLabel;
class QMenu;
class QPrinter;
class QUrl;
class QWebEngineView;

namespace dochost {

class TDocumentation;

class FindBar;
class FramePrinter;
class ReaderContextMenu;
class ReadingPageTracker;
class SearchPanel;
class ZoomControl;

// Wires the reader's features to the window and its browser view: history with Alt+Left /
// Alt+Right and the mouse's back and forward buttons, find in page (Ctrl+F, F3), search across
// the documentation (Ctrl+Shift+F, where the build has search), zoom (Ctrl+plus, Ctrl+minus,
// Ctrl+0, Ctrl+wheel) kept for the whole run and shown briefly over the page, printing (Ctrl+P),
// reloading (F5), and a context menu with only what a reader needs; the window itself is left
// untouched.
class ReaderFeatures : public QObject {
  Q_OBJECT
 public:
  // The zoom factors zooming in and out steps through.
  static constexpr const auto& kZoomSteps = dochost::kZoomSteps;

  // How long the zoom indicator stays after the last change.
  static constexpr int kZoomIndicatorMs = ZoomIndicator::kShownMs;

  // The keys belong to `window`, so that they work wherever its keyboard focus is, once the
  // page had them (app/HostKeys); the find bar floats over `view` inside it. The menus and the
  // bar speak `language`.
  ReaderFeatures(QWidget* window, QWebEngineView* view, const THostLanguage& language);
  ~ReaderFeatures() override;

  // Lets the reader choose a printer, or a PDF file, and set it up; false when they
  // cancelled. The system's print dialog unless replaced; it is modal, so tests replace it.
  std::function<bool(QPrinter& printer)> choosePrinter;
  // What F5 does; reloading the page unless replaced (the window retries the documentation
  // page from its own message pages).
  std::function<void()> reloadPage;
  // What Back (-1) and Forward (+1) do; the page's own history unless replaced (the window
  // steps past its own message pages).
  std::function<void(int step)> stepHistory;

  void goBack();
  void goForward();
  void zoomIn();
  void zoomOut();
  void resetZoom();
  double zoomFactor() const;
  void print();
  // What a document's window.print() does: prints the frame's document whole, as Ctrl+P prints
  // a frame; for the top document (an empty URL) exactly what Ctrl+P prints.
  void printFrame(const QUrl& frame);
  void reload();

  FindBar& findBar();
  // The documentation: a frame showing one of its pages is printed on its own, and search reads
  // its folder. Search is offered once it is known.
  void setDocumentation(const TDocumentation& documentation);
  void openSearch();
  // The search panel, made on first use; null without search.
  SearchPanel* searchPanel();
  // The page the reader is on: the last documentation page shown in the window or one of its
  // frames.
  QUrl readingUrl() const;
  // The context menu on screen, or null.
  QMenu* contextMenu() const;
  // "125 %" over the page after a zoom change; hidden again after kZoomIndicatorMs.
  QLabel* zoomIndicator() const;

 signals:
  // A print job, to a printer or a PDF file, ended.
  void printFinished(bool success);

 private:
  // Carries out one of the host's actions the reader asked for with a key or the mouse.
  void act(THostAction action);

  QWidget* window_;
  QWebEngineView* view_;
  const THostLanguage& language_;
  FindBar* findBar_ = nullptr;
  ZoomControl* zoom_;
  ReaderContextMenu* contextMenu_ = nullptr;
  FramePrinter* printer_ = nullptr;
  ReadingPageTracker* readingPage_ = nullptr;
  SearchPanel* searchPanel_ = nullptr;
  std::u16string folder_;
};

}  // namespace dochost
