#pragma once

// What the stand-in for the browser runtime's library (webview_runtime_standin.cpp) records of
// the call it got, and how a test tells it to answer; shared by the library and the test.

#include <windows.h>

struct TStandInCall {
  int calls;
  bool flag;
  int runtimeType;
  bool optionsGiven;
  bool handlerGiven;
  wchar_t userDataFolder[MAX_PATH];
  wchar_t additionalBrowserArguments[MAX_PATH];
  wchar_t language[64];
  wchar_t targetCompatibleBrowserVersion[64];
  int environmentsAlive;
};

// The entry point's result; whether it calls the handler, and with which code (an
// environment on success).
using TStandInAnswer = void(__cdecl*)(HRESULT result, BOOL callHandler, HRESULT completion);
using TStandInLastCall = const TStandInCall*(__cdecl*)();

// The version string the stand-in's environment gives.
inline constexpr wchar_t kStandInBrowserVersion[] = L"stand-in 144.0.3719.77";
