#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/HostText.h"
#include "language/LocaleServices.h"

namespace dochost {

// Whether the browser runtime a Windows reader has installed can show the documentation, and
// otherwise why not: the platform reads what the runtime's installer recorded and what lies on
// disk, and this decides, words and log line included.

// What the runtime's installer records, per registry hive, in the 32-bit view: the value
// kRuntimeFolderValue of kRuntimeClientStateKey, the folder of the installed version.
inline constexpr std::u16string_view kRuntimeClientStateKey =
    u"Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
inline constexpr std::u16string_view kRuntimeFolderValue = u"EBWebView";

// The oldest runtime the host takes: the host follows frames as they are made inside other
// frames (ICoreWebView2Frame7), which came with SDK 1.0.3240.44, and a stable SDK's interfaces
// need a runtime of at least the same build.
inline constexpr std::u16string_view kMinimumRuntimeVersion = u"136.0.3240.44";
// The runtime version the pinned SDK (1.0.3719.77) was made for, given to the runtime as the
// version the host is compatible with.
inline constexpr std::u16string_view kTargetRuntimeVersion = u"144.0.3719.77";

enum class TRuntimeVerdict {
  Usable,
  Missing,         // no install recorded, or its files gone (0x80070002 from the runtime)
  LibraryMissing,  // recorded, but no library for this architecture (0x8007007E)
  TooOld,          // older than kMinimumRuntimeVersion, or no version to be read
  Failed,          // there, but making the environment failed otherwise
};

enum class TRuntimeArchitecture { X86, X64 };

// Where one hive's record points, as the platform found it.
struct TRuntimeInstall {
  std::u16string folder;       // the recorded folder, empty when the value is not there
  bool libraryExists = false;  // RuntimeLibraryPath(folder, architecture) is a file
};

// The runtime the host takes, or why there is none.
struct TRuntimeChoice {
  TRuntimeVerdict verdict = TRuntimeVerdict::Missing;
  std::u16string_view hive;  // u"HKLM" or u"HKCU"; empty when neither records one
  std::u16string folder;
  std::u16string library;
  std::u16string version;
  std::uint32_t failure = 0;  // the runtime's error code, where making the environment failed
};

// The runtime's library for an architecture: EBWebView\x64\EmbeddedBrowserWebView.dll (or x86)
// inside the recorded folder.
std::u16string RuntimeLibraryPath(std::u16string_view folder, TRuntimeArchitecture architecture);

// The version of the runtime in a recorded folder: the installer names the folder after it.
std::u16string RuntimeFolderVersion(std::u16string_view folder);

// Whether `version` (numbers separated by dots) is `minimum` or later; false for a version
// that is not one.
bool RuntimeVersionAtLeast(std::u16string_view version, std::u16string_view minimum);

// The machine's install (HKLM) where it can be used, else the user's (HKCU); where neither
// can, the reason of the first one recorded.
TRuntimeChoice ChooseRuntime(const TRuntimeInstall& machine, const TRuntimeInstall& user,
                             TRuntimeArchitecture architecture);

// The choice once the runtime's entry point answered `result` (an HRESULT): usable on success,
// else the reason that code gives.
TRuntimeChoice AfterEnvironmentCreation(TRuntimeChoice choice, std::uint32_t result);

// The line -log records of the choice.
std::u16string RuntimeLogLine(const TRuntimeChoice& choice, TRuntimeArchitecture architecture);

// What a reader without a usable runtime is told, a sentence a line: why, that Windows 11 has
// it, where Windows 10 gets it, that an administrator can install it. Nothing when usable.
std::vector<std::u16string_view> RuntimeAdvice(const THostLanguage& language,
                                               TRuntimeVerdict verdict);

// What the host gives the runtime when it makes the environment. Nothing is left for the
// runtime to take from elsewhere: the browser's switches are given, as none.
struct TWebViewEnvironmentOptions {
  std::u16string additionalBrowserArguments;
  std::u16string language;  // the reader's display language, e.g. u"de-AT"
  std::u16string targetCompatibleBrowserVersion;
};

TWebViewEnvironmentOptions WebViewEnvironmentOptions(const TLocaleServices& locale);

}  // namespace dochost
