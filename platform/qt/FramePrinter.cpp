#include "platform/qt/FramePrinter.h"

#include <QDir>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "app/FramePrinting.h"
#include "app/SaveFolders.h"
#include "platform/os/ProcessSetup.h"
#include "platform/qt/DocumentationUrl.h"
#include "platform/qt/PageScripts.h"
#include "platform/qt/PdfPages.h"
#include "platform/qt/PrintPage.h"
#include "platform/qt/QtText.h"

namespace dochost {

namespace {

// The page's window.print() in the page's own world (scripts/window-print.js).
const QString& WindowPrintScript() {
  static const QString script = ScriptFile(u"window-print.js");
  return script;
}

}  // namespace

FramePrinter::FramePrinter(QWebEngineView* view, QObject* parent)
    : QObject(parent), view_(view), readingFrame_(view) {
  RunInEveryDocument(*view_->page(), QStringLiteral("dochost-window-print"),
                     QWebEngineScript::MainWorld, true, WindowPrintScript());
  connect(view_, &QWebEngineView::printFinished, this, &FramePrinter::done);
  connect(view_, &QWebEngineView::pdfPrintingFinished, this,
          [this](const QString&, bool success) { done(success); });
}

FramePrinter::~FramePrinter() = default;

void FramePrinter::print() {
  if (!start()) return;
  // The engine prints the top document only, and a frame in it as the part on screen: a
  // manual shown in a frame is printed from that frame's document on its own.
  readingFrame_.find(documentation, [this](const QUrl& frame) { printDocument(frame); });
}

void FramePrinter::printFrame(const QUrl& frame) {
  if (frame.isEmpty()) {
    print();
    return;
  }
  if (start()) printDocument(frame);
}

bool FramePrinter::start() {
  if (printing_) return false;
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // A PDF the reader prints to is theirs: it is offered in their own folder under the page's
  // title, never in the host's home, which goes when the window closes. The reader's printer
  // stays the first offer.
  const QString title = view_->page()->title();
  printer_->setDocName(title);
  if (const auto folder = SaveFolder(ReadersFolders())) {
    printer_->setOutputFileName(
        QDir(FromU16(*folder)).filePath(FromU16(PdfFileName(ToU16(title)))));
    printer_->setOutputFormat(QPrinter::NativeFormat);
  }
  if (!choosePrinter || !choosePrinter(*printer_)) return false;
  printing_ = true;
  return true;
}

void FramePrinter::printDocument(const QUrl& frame) {
  // A PDF of the documentation prints its own pages, never the engine's viewer around them.
  const QUrl document = frame.isEmpty() ? view_->page()->url() : frame;
  if (PrintsPdfPages(AddressOf(document), IsDocumentation(documentation, document))) {
    const TPrintOutput output =
        PrintOutput(printer_->outputFormat() == QPrinter::PdfFormat,
                    !printer_->outputFileName().isEmpty(), printer_->resolution());
    done(PrintPdfFile(document.toLocalFile(), *printer_, output.EnginePdf));
    return;
  }
  if (frame.isEmpty()) {
    printView(view_);
    return;
  }
  printView_ = std::make_unique<QWebEngineView>();
  auto* page = new PrintPage(view_->page()->profile(), frame, documentation, printView_.get());
  printView_->setPage(page);
  QWebEngineView* view = printView_.get();
  connect(view, &QWebEngineView::printFinished, this, &FramePrinter::done);
  connect(view, &QWebEngineView::pdfPrintingFinished, this,
          [this](const QString&, bool success) { done(success); });
  connect(page, &QWebEnginePage::loadFinished, this, [this, view](bool ok) {
    if (printView_.get() != view) return;
    if (ok) {
      printView(view);
    } else {
      done(false);
    }
  });
  page->load(frame);
}

void FramePrinter::printView(QWebEngineView* view) {
  const TPrintOutput output =
      PrintOutput(printer_->outputFormat() == QPrinter::PdfFormat,
                  !printer_->outputFileName().isEmpty(), printer_->resolution());
  if (output.EnginePdf) {
    view->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
    return;
  }
  if (output.Resolution != printer_->resolution()) printer_->setResolution(output.Resolution);
  view->print(printer_.get());
}

void FramePrinter::done(bool success) {
  printing_ = false;
  // The frame's page goes once its job has ended; not from within its own signal.
  if (printView_) printView_.release()->deleteLater();
  emit finished(success);
}

}  // namespace dochost
