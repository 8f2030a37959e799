#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/qt/ReadingFrameTracker.h"

class QPrinter;
class QWebEngineView;

namespace dochost {

class TDocumentation;

// Prints what the reader reads, to a printer or a PDF file: the view's page, or the
// documentation frame of it they read, loaded whole on its own; a document's window.print()
// comes here too.
class FramePrinter : public QObject {
  Q_OBJECT
 public:
  FramePrinter(QWebEngineView* view, QObject* parent);
  ~FramePrinter() override;

  // Lets the reader choose a printer, or a PDF file, and set it up; false when they cancelled.
  std::function<bool(QPrinter& printer)> choosePrinter;
  // Whether a URL is a page of the documentation: a frame showing one is printed on its own.
  const TDocumentation* documentation = nullptr;

  // Prints the page, or the documentation frame the reader reads.
  void print();
  // Prints the frame's document whole; for the top document (an empty URL) what print() prints.
  void printFrame(const QUrl& frame);
  bool printing() const { return printing_; }

 signals:
  // A print job, to a printer or a PDF file, ended.
  void finished(bool success);

 private:
  // Asks for the printer; false when printing is under way or the reader cancelled.
  bool start();
  // Prints the frame `frame` of the page whole, or the whole page when it is empty.
  void printDocument(const QUrl& frame);
  void printView(QWebEngineView* view);
  void done(bool success);

  QWebEngineView* view_;
  ReadingFrameTracker readingFrame_;
  std::unique_ptr<QPrinter> printer_;
  // A frame's document, loaded on its own, for printing; never shown.
  std::unique_ptr<QWebEngineView> printView_;
  bool printing_ = false;
};

}  // namespace dochost
