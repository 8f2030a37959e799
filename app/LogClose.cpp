/*
 * Saves the log at shutdown, adding the closing line first so that the file holds it too.
 */
#include "app/LogClose.h"

#include "app/Paths.h"

namespace dochost {

void CloseLog(TAppLog& log, TSystem& system, TApplication& application) {
  const auto args = system.ParamStrs();
  // The first entry is the executable, so the switch needs at least two.
  if (args.size() < 2 || args[1] != u"-log") return;
  log.Add(u"Closing application");
  const std::u16string fileName = ExecutableFolder(system) + u"log.txt";
  const std::u16string error = system.SaveLinesToFile(fileName, log.Lines());
  if (!error.empty()) {
    application.ShowError(u"The log file could not be written:\n" + fileName + u"\n\n" + error);
    return;
  }
  application.ShowMessage(u"Log file written!");
}

}  // namespace dochost
