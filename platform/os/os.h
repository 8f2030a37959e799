#pragma once

// The operating-system layer: one implementation per system (os_linux.cpp, os_win.cpp),
// chosen when the build is configured.

#include <memory>
#include <string>

#include "app/Platform.h"
#include "language/LocaleServices.h"

namespace dochost {

std::unique_ptr<TSystem> CreateSystem(int argc, char** argv);
std::unique_ptr<TLocaleServices> CreateLocaleServices();

// Why the browser engine cannot start here, or an empty text when it can.
std::u16string BrowserEngineStartProblem();

}  // namespace dochost
