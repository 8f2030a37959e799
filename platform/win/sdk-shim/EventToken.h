// WebView2.h includes "EventToken.h", the Windows SDK's spelling; mingw-w64 ships the same
// header as eventtoken.h, and its include folders are case-sensitive on the build machine.
// Only MinGW builds put this folder on the include path (cmake/WebView2Sdk.cmake).
#pragma once
#include <eventtoken.h>
