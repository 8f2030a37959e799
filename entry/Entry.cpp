// The program entry: the OS layer describes the process, the UI layer runs the window.

#include "platform/os/OsLayer.h"
#include "platform/qt/Run.h"

int main(int argc, char** argv) {
  const auto system = dochost::CreateSystem(argc, argv);
  const auto locale = dochost::CreateLocaleServices();
  return dochost::RunApplication(*system, *locale);
}
