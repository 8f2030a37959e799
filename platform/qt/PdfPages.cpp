#include "platform/qt/PdfPages.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "app/FramePrinting.h"

namespace dochost {

bool PrintPdfFile(const QString& path, QPrinter& printer, bool copyToOutputFile) {
  if (copyToOutputFile) {
    // The reader asked for a PDF of a PDF: the file itself, text and links kept.
    const QString target = printer.outputFileName();
    if (QFile::exists(target) && !QFile::remove(target)) return false;
    return QFile::copy(path, target);
  }
  QPdfDocument document;
  if (document.load(path) != QPdfDocument::Error::None || document.pageCount() == 0) return false;
  const int resolution = std::min(printer.resolution(), kMaxPrintResolution);
  int first = 0;
  int last = document.pageCount() - 1;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::clamp(printer.fromPage() - 1, 0, last);
    last = std::clamp(printer.toPage() - 1, first, last);
  }
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  for (int page = first; page <= last; ++page) {
    if (page > first && !printer.newPage()) return false;
    // Drawn at the printer's resolution (at most the host's), the page's shape kept, fitted to
    // the paper's printable area.
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty()) continue;
    const double scale = std::min(area.width() / points.width(), area.height() / points.height());
    const QSizeF target(points.width() * scale, points.height() * scale);
    const double dotsPerPoint = resolution / 72.0;
    const QSize pixels(static_cast<int>(std::ceil(points.width() * dotsPerPoint)),
                       static_cast<int>(std::ceil(points.height() * dotsPerPoint)));
    const QImage image = document.render(page, pixels);
    painter.drawImage(QRectF(QPointF(0, 0), target), image);
  }
  return painter.end();
}

}  // namespace dochost
