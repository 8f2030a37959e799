// A stand-in for the browser runtime's library, EmbeddedBrowserWebView.dll, for the loader's
// tests: its entry point records what it was given, reading the options as the runtime reads
// them, and answers as the test told it, with an environment of its own on success.

#include <WebView2.h>

#include <cstring>
#include <cwchar>

#include "tests/platform/WebViewRuntimeStandIn.h"

namespace {

// The library keeps one script and one record in its globals. StandInAnswer sets the script, the
// entry point fills in the record and follows the script before it returns, and StandInLastCall
// hands out the record's address. Environments count themselves in and out of the same record,
// which lets a test see whether a reference was left over.
TStandInCall lastCall = {};
// Until StandInAnswer is called, the entry point succeeds and hands over an environment.
HRESULT answerResult = S_OK;
BOOL answerCallsHandler = TRUE;
HRESULT answerCompletion = S_OK;

// An environment that only names its version.
class StandInEnvironment final : public ICoreWebView2Environment {
 public:
  StandInEnvironment() { ++lastCall.environmentsAlive; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2Environment)) {
      *object = static_cast<ICoreWebView2Environment*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the member is gone once the object deletes itself.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // This method and the others that give E_NOTIMPL exist only because the interface is abstract
  // without them.
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream*, int, LPCWSTR, LPCWSTR,
                                                      ICoreWebView2WebResourceResponse**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override {
    if (!version) return E_POINTER;
    // Counts bytes, terminator included, which holds only while the constant is an array and not a
    // pointer.
    const std::size_t bytes = sizeof(kStandInBrowserVersion);
    *version = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    std::memcpy(*version, kStandInBrowserVersion, bytes);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
      ICoreWebView2NewBrowserVersionAvailableEventHandler*, EventRegistrationToken*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override {
    return E_NOTIMPL;
  }

 private:
  // Private, so that an environment can end only through Release.
  ~StandInEnvironment() { --lastCall.environmentsAlive; }
  ULONG references_ = 1;
};

// Cuts a text to fit and always terminates it: with N = 4, "abcdef" becomes "abc". Null becomes an
// empty text.
template <std::size_t N>
void Copy(wchar_t (&to)[N], const wchar_t* from) {
  to[0] = L'\0';
  if (from) std::wcsncat(to, from, N - 1);
}

// Reads one of the options' texts as the runtime does, through the getter, and frees it.
template <std::size_t N>
void ReadOption(ICoreWebView2EnvironmentOptions* options,
                HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*get)(LPWSTR*),
                wchar_t (&to)[N]) {
  LPWSTR text = nullptr;
  // A getter that fails leaves `to` as it was.
  if (SUCCEEDED((options->*get)(&text))) Copy(to, text);
  // Freeing null does nothing, so a getter that gave no text needs no check.
  CoTaskMemFree(text);
}

}  // namespace

extern "C" {

__declspec(dllexport) void __cdecl StandInAnswer(HRESULT result, BOOL callHandler,
                                                 HRESULT completion) {
  answerResult = result;
  answerCallsHandler = callHandler;
  answerCompletion = completion;
}

// The address stays the same while the library is loaded, so it can be fetched before the call it
// will describe.
__declspec(dllexport) const TStandInCall* __cdecl StandInLastCall() {
  return &lastCall;
}

__declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool flag, int runtimeType, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  ++lastCall.calls;
  lastCall.flag = flag;
  lastCall.runtimeType = runtimeType;
  // Kept apart from the texts, since a null pointer and an empty text are copied alike.
  lastCall.optionsGiven = options != nullptr;
  lastCall.handlerGiven = handler != nullptr;
  Copy(lastCall.userDataFolder, userDataFolder);
  if (options) {
    ReadOption(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments,
               lastCall.additionalBrowserArguments);
    ReadOption(options, &ICoreWebView2EnvironmentOptions::get_Language, lastCall.language);
    ReadOption(options, &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion,
               lastCall.targetCompatibleBrowserVersion);
  }
  if (answerCallsHandler && handler) {
    if (SUCCEEDED(answerCompletion)) {
      auto* environment = new StandInEnvironment();
      handler->Invoke(answerCompletion, environment);
      // Drops the creator's reference. If the handler took none of its own, the environment ends
      // here.
      environment->Release();
    } else {
      handler->Invoke(answerCompletion, nullptr);
    }
  }
  // Returned whether or not the handler was called, so a test can pair a successful start with a
  // failed completion.
  return answerResult;
}

}  // extern "C"
