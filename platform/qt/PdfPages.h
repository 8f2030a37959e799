#pragma once

#include <QString>

class QPrinter;

namespace dochost {

// Prints a PDF file's own pages to a printer, drawn from the file (the pages the printer's
// ranges name, at most kMaxPrintResolution dots per inch), never the engine's viewer of it;
// or, for a printout to a PDF file, copies the file itself. False when the file cannot be read or
// the printout written.
bool PrintPdfFile(const QString& path, QPrinter& printer, bool copyToOutputFile);

}  // namespace dochost
