// Prints the executable path the OS layer finds, then the program's loader, one per line.

#include <cstdio>

#include "base/Text.h"
#include "platform/os/OsLayer.h"
#include "platform/os/SystemLinux.h"

int main() {
  std::printf("%s\n%s\n", dochost::ToUtf8(dochost::RunningExecutablePath()).c_str(),
              dochost::ToUtf8(dochost::ProgramLoader()).c_str());
  return 0;
}
