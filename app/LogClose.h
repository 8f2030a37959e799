#pragma once

#include "base/AppLog.h"
#include "app/Platform.h"

namespace dochost {

// Runs as the window closes. Under "-log" as the exact first argument, appends
// "Closing application", writes the log to log.txt in the executable's folder and confirms;
// when the file cannot be written, reports which file and why instead. Otherwise does nothing.
void CloseLog(TAppLog& log, TSystem& system, TApplication& application);

}  // namespace dochost
