#include "platform/win/WebViewLoader.h"

#include <memory>
#include <utility>

#include "platform/os/TextWin.h"
#include "platform/win/ComHandler.h"
#include "platform/win/EnvironmentOptions.h"

namespace dochost {

namespace {

// The runtime library's entry point, as the known callers of it use it (Microsoft documents
// the export's name, not its parameters): a flag they all give as true, the kind of runtime
// (0: an installed one), the user data folder, the options and the completion handler.
using TCreateEnvironmentInternal =
    HRESULT(STDMETHODCALLTYPE*)(bool, int, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
constexpr char kEntryPoint[] = "CreateWebViewEnvironmentWithOptionsInternal";
constexpr int kInstalledRuntime = 0;

// The folder one hive records, read in the 32-bit view, where the installer writes it; empty
// where the key or the value is not there or not text.
std::u16string RecordedFolder(HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, WideText(std::u16string(kRuntimeClientStateKey)), 0,
                    KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
    return {};
  const std::u16string name(kRuntimeFolderValue);
  std::u16string folder;
  DWORD bytes = 0;
  if (RegGetValueW(key, nullptr, WideText(name), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) ==
          ERROR_SUCCESS &&
      bytes >= sizeof(wchar_t)) {
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, nullptr, WideText(name), RRF_RT_REG_SZ, nullptr, text.data(), &bytes) ==
        ERROR_SUCCESS)
      folder = FromWideText(text.c_str());
  }
  RegCloseKey(key);
  return folder;
}

bool IsFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(WideText(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TRuntimeInstall Install(HKEY root) {
  TRuntimeInstall install;
  install.folder = RecordedFolder(root);
  if (!install.folder.empty())
    install.libraryExists = IsFile(RuntimeLibraryPath(install.folder, RunningArchitecture()));
  return install;
}

// The runtime's answer, passed on once: the entry point's own where it failed at once and
// calls no handler, else the handler's; a second answer, which no runtime gives, is dropped.
class TEnvironmentAnswer {
 public:
  TEnvironmentAnswer(TRuntimeChoice choice, TEnvironmentReady ready)
      : choice_(std::move(choice)), ready_(std::move(ready)) {}

  void Report(HRESULT result, ICoreWebView2Environment* environment) {
    if (reported_) return;
    reported_ = true;
    if (environment) environment->AddRef();
    ready_(AfterEnvironmentCreation(choice_, static_cast<std::uint32_t>(result)), environment);
  }

 private:
  bool reported_ = false;
  TRuntimeChoice choice_;
  TEnvironmentReady ready_;
};

using TEnvironmentCompleted =
    TComHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                ICoreWebView2Environment*>;

struct TReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};

}  // namespace

TRuntimeArchitecture RunningArchitecture() {
#if defined(_M_X64) || defined(__x86_64__)
  return TRuntimeArchitecture::X64;
#else
  return TRuntimeArchitecture::X86;
#endif
}

TWebViewLoader::TWebViewLoader(TRuntimeRegistry registry) : registry_(registry) {}

TWebViewLoader::~TWebViewLoader() {
  if (library_) FreeLibrary(library_);
}

TRuntimeChoice TWebViewLoader::Find() const {
  return ChooseRuntime(Install(registry_.machine), Install(registry_.user), RunningArchitecture());
}

TRuntimeChoice TWebViewLoader::CreateEnvironment(const std::u16string& userDataFolder,
                                                 const TWebViewEnvironmentOptions& options,
                                                 TEnvironmentReady ready) {
  TRuntimeChoice choice = Find();
  if (choice.verdict != TRuntimeVerdict::Usable) {
    ready(choice, nullptr);
    return choice;
  }
  auto answer = std::make_shared<TEnvironmentAnswer>(choice, std::move(ready));
  std::unique_ptr<TEnvironmentCompleted, TReleaser> completed(new TEnvironmentCompleted(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [answer](HRESULT result, ICoreWebView2Environment* environment) {
        // A success without an environment is none.
        answer->Report(SUCCEEDED(result) && !environment ? E_POINTER : result,
                       SUCCEEDED(result) ? environment : nullptr);
        return S_OK;
      }));
  // The library's folder first for the libraries it needs beside it.
  HMODULE library =
      LoadLibraryExW(WideText(choice.library), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    const HRESULT result = HRESULT_FROM_WIN32(GetLastError());
    answer->Report(result, nullptr);
    return AfterEnvironmentCreation(choice, static_cast<std::uint32_t>(result));
  }
  if (library_) FreeLibrary(library_);
  library_ = library;
  // Through the generic function type, which a function pointer converts from and to.
  const auto create = reinterpret_cast<TCreateEnvironmentInternal>(
      reinterpret_cast<void (*)()>(GetProcAddress(library_, kEntryPoint)));
  if (!create) {
    const HRESULT result = HRESULT_FROM_WIN32(GetLastError());
    answer->Report(result, nullptr);
    return AfterEnvironmentCreation(choice, static_cast<std::uint32_t>(result));
  }
  std::unique_ptr<TEnvironmentOptions, TReleaser> environmentOptions(
      new TEnvironmentOptions(options));
  const HRESULT result = create(true, kInstalledRuntime, WideText(userDataFolder),
                                environmentOptions.get(), completed.get());
  // Where the entry point fails, its handler is never called (a runtime whose files are gone
  // answers 0x80070002 at once).
  if (FAILED(result)) answer->Report(result, nullptr);
  return AfterEnvironmentCreation(choice, static_cast<std::uint32_t>(result));
}

}  // namespace dochost
