// The loader of the browser runtime under Windows' own registry, files and library loading,
// against a stand-in for the runtime's library (webview_runtime_standin.cpp) recorded in keys
// of the test's own; and the options object the runtime reads.

#include "platform/win/WebViewLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Text.h"
#include "platform/os/TextWin.h"
#include "platform/win/EnvironmentOptions.h"
#include "tests/platform/WebViewRuntimeStandIn.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// Each case runs the loader against a whole install: a copied library in a version folder, a
// registry record, and a scripted answer. The test loads that copy by its path before the loader
// does. Windows keeps one module per file in a process, so the answer set through the test's
// handle is the one the loader's call meets, and the record of that call can be read back. The
// order is therefore fixed: make the runtime, record it, set the answer, create the environment,
// check. The later tests need none of this and check the options object and the target version
// directly.
std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

std::u16string Text(const wchar_t* text) {
  return FromWideText(text);
}

// The folder of this program, where the build puts the stand-in library too.
fs::path ProgramFolder() {
  // The call returns the length without the terminator, so the resize cuts the buffer to the path
  // itself.
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
  return fs::path(path).parent_path();
}

std::wstring_view RunningFolder() {
  return RunningArchitecture() == TRuntimeArchitecture::X64 ? L"x64" : L"x86";
}
std::wstring_view OtherFolder() {
  return RunningArchitecture() == TRuntimeArchitecture::X64 ? L"x86" : L"x64";
}

// None writes no key at all, which differs from a key made without its value (valueRecorded
// false).
enum class Hive { None, Machine, User };
enum class Library { Running, OtherArchitectureOnly, NotAProgram };

// One install and the answer expected for it. The verdict and failure are those the handler hears,
// which can differ from what CreateEnvironment returns. With entryCalls 0 the three answer fields
// have no effect.
struct LoaderCase {
  const char* name;
  Hive hive;               // where the install is recorded
  bool valueRecorded;      // the key is made either way
  const wchar_t* version;  // the recorded folder's name
  Library library;
  HRESULT entryResult;  // what the stand-in's entry point returns
  BOOL callsHandler;    // and whether it calls the handler, with
  HRESULT completion;   // this code (an environment on success)
  TRuntimeVerdict verdict;
  std::uint32_t failure;
  int entryCalls;  // how often the stand-in's entry point ran
};

// The expected failures are Win32 errors wrapped as HRESULTs, 0x80070000 plus the code: file not
// found is 2, module not found 126 (0x7E), bad program format 193 (0xC1). TooOld differs from
// RuntimePresent only in the folder's name, so that name alone must bring its verdict.
const LoaderCase kCases[] = {
    {"RuntimePresent", Hive::Machine, true, L"144.0.3719.77", Library::Running, S_OK, TRUE, S_OK,
     TRuntimeVerdict::Usable, 0, 1},
    {"UsersRuntimeOnly", Hive::User, true, L"140.0.3485.54", Library::Running, S_OK, TRUE, S_OK,
     TRuntimeVerdict::Usable, 0, 1},
    {"NothingRecorded", Hive::None, false, L"144.0.3719.77", Library::Running, S_OK, TRUE, S_OK,
     TRuntimeVerdict::Missing, 0, 0},
    {"ValueMissing", Hive::Machine, false, L"144.0.3719.77", Library::Running, S_OK, TRUE, S_OK,
     TRuntimeVerdict::Missing, 0, 0},
    {"LibraryOnlyForTheOtherArchitecture", Hive::Machine, true, L"144.0.3719.77",
     Library::OtherArchitectureOnly, S_OK, TRUE, S_OK, TRuntimeVerdict::LibraryMissing, 0, 0},
    {"TooOld", Hive::Machine, true, L"120.0.2210.91", Library::Running, S_OK, TRUE, S_OK,
     TRuntimeVerdict::TooOld, 0, 0},
    // The runtime's own answers at once, without a call of the handler.
    {"RuntimeFilesGone", Hive::Machine, true, L"144.0.3719.77", Library::Running,
     HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), FALSE, S_OK, TRuntimeVerdict::Missing, 0x80070002u,
     1},
    {"RuntimesOwnLibraryMissing", Hive::Machine, true, L"144.0.3719.77", Library::Running,
     HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), FALSE, S_OK, TRuntimeVerdict::LibraryMissing,
     0x8007007Eu, 1},
    {"CompletedWithAnError", Hive::Machine, true, L"144.0.3719.77", Library::Running, S_OK, TRUE,
     E_FAIL, TRuntimeVerdict::Failed, 0x80004005u, 1},
    {"LibraryIsNoProgram", Hive::Machine, true, L"144.0.3719.77", Library::NotAProgram, S_OK, TRUE,
     S_OK, TRuntimeVerdict::Failed, 0x800700C1u, 0},
};

// GoogleTest finds this by the argument's type and shows the case's name instead of the struct's
// raw bytes.
void PrintTo(const LoaderCase& c, std::ostream* out) {
  *out << c.name;
}

class WebViewLoaderTest : public ::testing::TestWithParam<LoaderCase> {
 protected:
  void SetUp() override {
    // The 32- and 64-bit builds get keys of their own, so one does not delete the other's while
    // both run.
    const std::wstring bits = sizeof(void*) == 8 ? L"64" : L"32";
    testKey_ = L"Software\\dochost-test\\webview-loader-" + bits;
    // Clears what an interrupted run left behind. The result is not checked, since usually there
    // is no key to delete.
    RegDeleteTreeW(HKEY_CURRENT_USER, testKey_.c_str());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (testKey_ + L"\\machine").c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &machine_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (testKey_ + L"\\user").c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &user_, nullptr),
              ERROR_SUCCESS);
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    folder_ = fs::path(temp) /
              (L"dochost-webview-loader-" + bits + L"-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(folder_);
    ASSERT_TRUE(fs::create_directories(folder_));
  }

  // Runs even when SetUp stopped at a failed assertion, hence the checks for handles never opened.
  void TearDown() override {
    // The library goes before its folder: Windows does not delete the file of a loaded module.
    if (standIn_) FreeLibrary(standIn_);
    if (machine_) RegCloseKey(machine_);
    if (user_) RegCloseKey(user_);
    RegDeleteTreeW(HKEY_CURRENT_USER, testKey_.c_str());
    // The common parent too, once no other build's test holds a key in it.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\dochost-test");
    // With an error code the removal reports failure instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // The install folder of a runtime of this version, its library as `library` says.
  fs::path MakeRuntime(const wchar_t* version, Library library) {
    // For 144.0.3719.77 in a 64-bit build the library is
    // Application\144.0.3719.77\EBWebView\x64\EmbeddedBrowserWebView.dll. The version folder is
    // what gets recorded.
    const fs::path install = folder_ / L"Application" / version;
    const fs::path running = install / L"EBWebView" / RunningFolder();
    const fs::path other = install / L"EBWebView" / OtherFolder();
    fs::create_directories(running);
    fs::create_directories(other);
    const fs::path standIn = ProgramFolder() / DOCHOST_STANDIN_LIBRARY;
    const fs::path name = L"EmbeddedBrowserWebView.dll";
    if (library == Library::NotAProgram) {
      fs::copy_file(standIn, other / name);
      std::FILE* text = _wfopen((running / name).c_str(), L"wb");
      std::fputs("not a program\n", text);
      std::fclose(text);
    } else {
      // The copy in the other folder is the same build as this program; only its place makes it
      // the other architecture's.
      fs::copy_file(standIn, (library == Library::Running ? running : other) / name);
    }
    if (library == Library::Running) {
      // This reference also keeps the module, and the call record inside it, in memory after the
      // loader is gone.
      standIn_ = LoadLibraryW((running / name).c_str());
      EXPECT_NE(standIn_, nullptr);
    }
    return install;
  }

  // Writes the install below `root`, one of the fixture's two keys. A failed assertion here leaves
  // only this function, and the test body goes on.
  void Record(HKEY root, const fs::path& install, bool value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, Wide(kRuntimeClientStateKey).c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value) {
      const std::wstring text = install.wstring();
      // The size is in bytes and includes the terminator: a path of 10 characters is stored as 22
      // bytes.
      ASSERT_EQ(RegSetValueExW(key, Wide(kRuntimeFolderValue).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }

  template <typename Function>
  Function StandIn(const char* name) {
    // The step through a plain function pointer keeps compilers from warning about a cast between
    // unlike function types. The library must be loaded first.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(standIn_, name)));
  }

  std::wstring testKey_;
  HKEY machine_ = nullptr;
  HKEY user_ = nullptr;
  fs::path folder_;
  // Set only for Library::Running; null tells the test that there is no entry point to script or
  // ask.
  HMODULE standIn_ = nullptr;
};

TEST_P(WebViewLoaderTest, EnvironmentCreatedOrTheReasonWhyNot) {
  const LoaderCase& c = GetParam();
  const fs::path install = MakeRuntime(c.version, c.library);
  if (c.hive != Hive::None)
    Record(c.hive == Hive::Machine ? machine_ : user_, install, c.valueRecorded);
  const TStandInCall* call = nullptr;
  if (standIn_) {
    // Must come before CreateEnvironment, since the entry point reads the answer while it runs.
    StandIn<TStandInAnswer>("StandInAnswer")(c.entryResult, c.callsHandler, c.completion);
    // The pointer leads into the library's own record, so what it shows changes with each later
    // call.
    call = StandIn<TStandInLastCall>("StandInLastCall")();
    ASSERT_NE(call, nullptr);
  }

  // The Ü shows that a folder name outside ASCII reaches the runtime unchanged.
  const std::u16string userData = u"C:\\Users\\Reader\\AppData\\Local\\dochost\\\u00dcbung";
  TWebViewEnvironmentOptions options;
  options.additionalBrowserArguments = u"";
  options.language = u"de-AT";
  options.targetCompatibleBrowserVersion = u"144.0.3719.77";
  {
    // The inner scope ends the loader before the call record is checked.
    TWebViewLoader loader({machine_, user_});
    std::vector<TRuntimeChoice> heard;
    ICoreWebView2Environment* environment = nullptr;
    const TRuntimeChoice returned = loader.CreateEnvironment(
        userData, options, [&](const TRuntimeChoice& choice, ICoreWebView2Environment* made) {
          heard.push_back(choice);
          environment = made;
        });

    ASSERT_EQ(heard.size(), 1u) << "the handler hears of it once";
    EXPECT_EQ(heard[0].verdict, c.verdict);
    EXPECT_EQ(heard[0].failure, c.failure) << std::hex << heard[0].failure;
    // The return tells only what the entry point answered; the rest comes to the handler.
    const bool started = c.entryCalls > 0 && SUCCEEDED(c.entryResult);
    EXPECT_EQ(returned.verdict, started ? TRuntimeVerdict::Usable : c.verdict);
    if (c.verdict == TRuntimeVerdict::Usable) {
      EXPECT_EQ(ToUtf8(heard[0].hive), c.hive == Hive::Machine ? "HKLM" : "HKCU");
      ASSERT_NE(environment, nullptr);
      LPWSTR version = nullptr;
      ASSERT_EQ(environment->get_BrowserVersionString(&version), S_OK);
      EXPECT_EQ(Text(version), Text(kStandInBrowserVersion));
      CoTaskMemFree(version);
      EXPECT_EQ(call->environmentsAlive, 1);
      environment->Release();
      EXPECT_EQ(call->environmentsAlive, 0) << "the environment's one reference is the receiver's";
    } else {
      EXPECT_EQ(environment, nullptr);
    }
    // LibraryMissing arises in two ways. Only where the entry point never ran is the missing file
    // the one the loader looked for.
    if (c.verdict == TRuntimeVerdict::LibraryMissing && c.entryCalls == 0) {
      EXPECT_EQ(
          Wide(heard[0].library),
          (install / L"EBWebView" / RunningFolder() / L"EmbeddedBrowserWebView.dll").wstring());
    }
    EXPECT_FALSE(RuntimeLogLine(heard[0], RunningArchitecture()).empty());
  }

  if (!call) return;
  // The count is absolute, so each case needs a freshly loaded library; one still loaded from an
  // earlier case would bring its calls along.
  EXPECT_EQ(call->calls, c.entryCalls);
  if (c.entryCalls == 0) return;
  EXPECT_TRUE(call->flag);
  EXPECT_EQ(call->runtimeType, 0);
  EXPECT_TRUE(call->optionsGiven);
  EXPECT_TRUE(call->handlerGiven);
  EXPECT_EQ(ToUtf8(Text(call->userDataFolder)), ToUtf8(userData));
  EXPECT_EQ(ToUtf8(Text(call->additionalBrowserArguments)), "");
  EXPECT_EQ(ToUtf8(Text(call->language)), "de-AT");
  EXPECT_EQ(ToUtf8(Text(call->targetCompatibleBrowserVersion)), "144.0.3719.77");
}

INSTANTIATE_TEST_SUITE_P(WebViewRuntime, WebViewLoaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The options object --------------------------------------------------------------------------

TEST(WebViewRuntime, OptionsObjectGivesWhatTheHostDecidedAsComDoes) {
  TWebViewEnvironmentOptions decided;
  decided.additionalBrowserArguments = u"";
  decided.language = u"zh-TW";
  decided.targetCompatibleBrowserVersion = u"144.0.3719.77";
  auto* object = new TEnvironmentOptions(decided);
  ICoreWebView2EnvironmentOptions* options = object;

  // The calling convention is part of a member pointer's type, so it has to be spelled out for
  // 32-bit builds.
  const struct {
    const char* name;
    HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*get)(LPWSTR*);
    HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*put)(LPCWSTR);
    const wchar_t* decided;
  } texts[] = {
      {"AdditionalBrowserArguments",
       &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments,
       &ICoreWebView2EnvironmentOptions::put_AdditionalBrowserArguments, L""},
      {"Language", &ICoreWebView2EnvironmentOptions::get_Language,
       &ICoreWebView2EnvironmentOptions::put_Language, L"zh-TW"},
      {"TargetCompatibleBrowserVersion",
       &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion,
       &ICoreWebView2EnvironmentOptions::put_TargetCompatibleBrowserVersion, L"144.0.3719.77"},
  };
  for (const auto& text : texts) {
    // Given, not left out, even where empty: the runtime then looks nowhere else.
    LPWSTR value = nullptr;
    ASSERT_EQ((options->*text.get)(&value), S_OK) << text.name;
    ASSERT_NE(value, nullptr) << text.name;
    EXPECT_EQ(Text(value), Text(text.decided)) << text.name;
    CoTaskMemFree(value);
    EXPECT_EQ((options->*text.get)(nullptr), E_POINTER) << text.name;
    // A put must replace the decided text, which the next get shows.
    ASSERT_EQ((options->*text.put)(L"changed"), S_OK) << text.name;
    ASSERT_EQ((options->*text.get)(&value), S_OK) << text.name;
    EXPECT_EQ(Text(value), u"changed") << text.name;
    CoTaskMemFree(value);
  }
  // Starts as TRUE so that FALSE can only come from the getter.
  BOOL singleSignOn = TRUE;
  ASSERT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&singleSignOn), S_OK);
  EXPECT_EQ(singleSignOn, FALSE);
  EXPECT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(nullptr), E_POINTER);

  // COM's rules: IUnknown and the options interface, one object; nothing else.
  IUnknown* unknown = nullptr;
  ASSERT_EQ(options->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(object));
  // Starts as a non-null value, to show that a refused query clears it.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(options->QueryInterface(IID_ICoreWebView2Environment, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // The query added a second reference; this release leaves the one the object was made with, and
  // the next leaves none.
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(options->Release(), 0u);
}

// The version the host names as its target is the one the pinned SDK was made for.
TEST(WebViewRuntime, TargetVersionIsThePinnedSdks) {
  EXPECT_EQ(ToUtf8(kTargetRuntimeVersion), DOCHOST_SDK_TARGET_VERSION);
}

}  // namespace
}  // namespace dochost::testing
