#pragma once

#include <windows.h>

#include <WebView2.h>

#include <functional>
#include <string>

#include "app/WebViewRuntime.h"

namespace dochost {

// The hives the runtime's installer records itself in. The installed runtime's are the
// system's; a test points both at keys of its own.
struct TRuntimeRegistry {
  HKEY machine = HKEY_LOCAL_MACHINE;
  HKEY user = HKEY_CURRENT_USER;
};

// Called once, with the environment (one reference the receiver takes over) or, where there is
// none, with the reason and nullptr.
using TEnvironmentReady = std::function<void(const TRuntimeChoice&, ICoreWebView2Environment*)>;

// Finds the installed browser runtime as app/WebViewRuntime decides and makes its environment
// through the runtime's own library, without a loader library beside the host. Keeps that
// library loaded for its lifetime, which must outlast the environment and its controllers.
class TWebViewLoader {
 public:
  explicit TWebViewLoader(TRuntimeRegistry registry = {});
  ~TWebViewLoader();
  TWebViewLoader(const TWebViewLoader&) = delete;
  TWebViewLoader& operator=(const TWebViewLoader&) = delete;

  // What the registry and the disk show, without loading anything.
  TRuntimeChoice Find() const;

  // Makes the environment with the reader's data in `userDataFolder`; `ready` hears of it,
  // from inside this call or later from the thread's message loop, as the runtime answers.
  // Gives the choice as it stands when the runtime's entry point returned.
  TRuntimeChoice CreateEnvironment(const std::u16string& userDataFolder,
                                   const TWebViewEnvironmentOptions& options,
                                   TEnvironmentReady ready);

 private:
  TRuntimeRegistry registry_;
  HMODULE library_ = nullptr;
};

// The architecture this program runs as, whose folder of the runtime it loads from.
TRuntimeArchitecture RunningArchitecture();

}  // namespace dochost
