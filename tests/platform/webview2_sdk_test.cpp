// The WebView2 SDK as the Windows builds get it (cmake/WebView2Sdk.cmake): its header compiles
// with this compiler, the interface identifiers the program links are the documented ones,
// and a COM object of our own implementing one of its handler interfaces is reached through
// the header's declarations as the browser control would reach it, on 32- and 64-bit Windows.

#include <WebView2.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>

namespace dochost::testing {
namespace {

// A frame reports the frames created inside it (ICoreWebView2Frame7::add_FrameCreated, with
// its own handler interface) only from SDK 1.0.3240.44 on: the pinned SDK must have it.
static_assert(std::is_same_v<decltype(&ICoreWebView2Frame7::add_FrameCreated),
                             HRESULT (STDMETHODCALLTYPE ICoreWebView2Frame7::*)(
                                 ICoreWebView2FrameChildFrameCreatedEventHandler*,
                                 EventRegistrationToken*)>);

// --- Interface identifiers -----------------------------------------------------------------------

struct InterfaceCase {
  const char* name;
  const IID& linked;
  const wchar_t* documented;
};

// A COM interface's identifier never changes: these are the values the SDK's interface
// definitions give, which the browser runtime answers QueryInterface for.
const InterfaceCase kInterfaces[] = {
    {"Environment", IID_ICoreWebView2Environment, L"{B96D755E-0319-4E92-A296-23436F46A1FC}"},
    {"Controller", IID_ICoreWebView2Controller, L"{4D00C0D1-9434-4EB6-8078-8697A560334F}"},
    {"WebView", IID_ICoreWebView2, L"{76ECEACB-0462-4D94-AC83-423A6793775E}"},
    {"Frame2", IID_ICoreWebView2Frame2, L"{7A6A5834-D185-4DBF-B63F-4A9BC43107D4}"},
    {"Frame7", IID_ICoreWebView2Frame7, L"{3598CFA2-D85D-5A9F-9228-4DDE1F59EC64}"},
    {"FrameCreatedHandler", IID_ICoreWebView2FrameCreatedEventHandler,
     L"{38059770-9BAA-11EB-A8B3-0242AC130003}"},
    {"ChildFrameCreatedHandler", IID_ICoreWebView2FrameChildFrameCreatedEventHandler,
     L"{569E40E7-46B7-563D-83AE-1073155664D7}"},
    {"EnvironmentCompletedHandler", IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
     L"{4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D}"},
};

void PrintTo(const InterfaceCase& interfaceCase, std::ostream* out) { *out << interfaceCase.name; }

class InterfaceIdTest : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceIdTest, LinkedIdentifierIsTheDocumentedOne) {
  IID documented = {};
  // The system's own parser reads the documented text.
  ASSERT_EQ(IIDFromString(GetParam().documented, &documented), S_OK);
  wchar_t linked[40] = {};
  ASSERT_GT(StringFromGUID2(GetParam().linked, linked, 40), 0);
  EXPECT_TRUE(IsEqualIID(GetParam().linked, documented));
  EXPECT_EQ(std::wstring(linked), std::wstring(GetParam().documented));
}

INSTANTIATE_TEST_SUITE_P(WebView2Sdk, InterfaceIdTest, ::testing::ValuesIn(kInterfaces),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A handler of our own ------------------------------------------------------------------------

// The smallest handler of a frame's FrameCreated event: counts its references and records what
// it was given.
class ChildFrameCreatedHandler final : public ICoreWebView2FrameChildFrameCreatedEventHandler {
 public:
  explicit ChildFrameCreatedHandler(int& destroyed) : destroyed_(destroyed) {}
  ~ChildFrameCreatedHandler() { ++destroyed_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) ||
        IsEqualIID(iid, IID_ICoreWebView2FrameChildFrameCreatedEventHandler)) {
      *object = static_cast<ICoreWebView2FrameChildFrameCreatedEventHandler*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Frame* sender,
                                   ICoreWebView2FrameCreatedEventArgs* args) override {
    ++calls;
    lastSender = sender;
    lastArgs = args;
    return S_FALSE;
  }

  int calls = 0;
  ICoreWebView2Frame* lastSender = nullptr;
  ICoreWebView2FrameCreatedEventArgs* lastArgs = nullptr;

 private:
  ULONG references_ = 1;
  int& destroyed_;
};

TEST(WebView2Sdk, OwnHandlerAnswersQueryInterfaceAsComWants) {
  int destroyed = 0;
  auto* handler = new ChildFrameCreatedHandler(destroyed);
  // Reached only through IUnknown, as the runtime holds a handler.
  IUnknown* unknown = handler;

  ICoreWebView2FrameChildFrameCreatedEventHandler* asHandler = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_ICoreWebView2FrameChildFrameCreatedEventHandler,
                                    reinterpret_cast<void**>(&asHandler)),
            S_OK);
  EXPECT_EQ(asHandler, handler);
  IUnknown* asUnknown = nullptr;
  ASSERT_EQ(asHandler->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&asUnknown)), S_OK);
  EXPECT_EQ(asUnknown, unknown);

  // Neither another interface of the SDK nor the handler of the web view's own FrameCreated,
  // whose Invoke takes another sender.
  for (const IID* other : {&IID_ICoreWebView2Frame7, &IID_ICoreWebView2FrameCreatedEventHandler}) {
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(unknown->QueryInterface(*other, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(unknown->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

  // A call through the interface's table, as the runtime makes it, arrives with its arguments
  // and returns the handler's result (the calling convention of 32-bit COM included).
  auto* sender = reinterpret_cast<ICoreWebView2Frame*>(0x1000);
  auto* args = reinterpret_cast<ICoreWebView2FrameCreatedEventArgs*>(0x2000);
  EXPECT_EQ(asHandler->Invoke(sender, args), S_FALSE);
  EXPECT_EQ(handler->calls, 1);
  EXPECT_EQ(handler->lastSender, sender);
  EXPECT_EQ(handler->lastArgs, args);

  // The three references (ours and the two queries') go, and the last one frees it.
  EXPECT_EQ(asUnknown->Release(), 2u);
  EXPECT_EQ(asHandler->Release(), 1u);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(unknown->Release(), 0u);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace dochost::testing
