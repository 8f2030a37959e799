#pragma once

// The UI layer's entry point, free of any UI toolkit type so that the program entry needs none.

#include "app/Platform.h"
#include "language/LocaleServices.h"

namespace dochost {

// Starts Qt with only the host's own engine switches, opens the window and runs the event loop
// until the window closes. Returns the process exit code.
int RunApplication(TSystem& system, const TLocaleServices& locale);

}  // namespace dochost
