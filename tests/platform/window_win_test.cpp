// The Windows layer's window frame on real windows, and the resources every Windows executable
// of the host carries (this test program links the same resource script as dochost.exe). Runs
// on Windows or under Wine with a display.

#include <gtest/gtest.h>

#include <string>

#include "platform/os/OsLayer.h"
#include "platform/os/SystemWin.h"
#include "platform/os/TextWin.h"
#include "platform/os/WindowWin.h"

namespace dochost::testing {
namespace {

// --- The style -----------------------------------------------------------------------------------

struct StyleCase {
  const char* name;
  // Window style bits as GWL_STYLE holds them, before and after the change.
  LONG_PTR before;
  LONG_PTR after;
};

constexpr LONG_PTR kFrame = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// WS_POPUP is the top bit, an unsigned long constant that a 32-bit LONG_PTR holds only as a
// negative number, as GetWindowLongPtrW returns it there.
constexpr LONG_PTR kPopup = static_cast<LONG_PTR>(WS_POPUP);

const StyleCase kStyleCases[] = {
    {"SizingBorderOfAnOrdinaryWindowGoes", WS_OVERLAPPEDWINDOW, WS_OVERLAPPED | kFrame},
    // What Qt gives a fixed-size dialog window: no maximize box.
    {"FixedDialogGetsMinimizeAndMaximizeBoxes", kPopup | WS_CAPTION | WS_SYSMENU,
     kPopup | kFrame},
    {"BareWindowGetsTheWholeFrame", WS_OVERLAPPED, WS_OVERLAPPED | kFrame},
    {"StateAndClippingBitsStay",
     WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
     WS_VISIBLE | WS_MAXIMIZE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | kFrame},
    {"FixedFrameStaysAsItIs", WS_OVERLAPPED | kFrame, WS_OVERLAPPED | kFrame},
};

class StyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyleTest, ThinFixedBorderWithEveryTitleBarButton) {
  // A mismatch is printed in decimal by the macro; the hexadecimal form added here can be matched
  // against the WS_ flags.
  EXPECT_EQ(FixedBorderStyle(GetParam().before), GetParam().after)
      << std::hex << FixedBorderStyle(GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(WindowFrame, StyleTest, ::testing::ValuesIn(kStyleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A real window -------------------------------------------------------------------------------

constexpr int kClientWidth = 1022;
// Height in pixels of the client area, without border and title bar. The maximize test needs a
// display whose work area is larger than both sizes.
constexpr int kClientHeight = 625;

// A top-level window with a sizing border and a client area of the host's size, as Qt makes
// it before the OS layer sets its frame.
class RealWindow {
 public:
  // Each window registers the class again. From the second one on the call fails because the class
  // exists, which does no harm: the window is created by class name. The window starts hidden, as
  // WS_VISIBLE is not among its styles.
  RealWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"dochost-test-window";
    RegisterClassW(&windowClass);
    // Starts as the wanted client area in screen coordinates; AdjustWindowRectEx then grows it by
    // the frame. The window is thus placed so that its client area, not its outer corner, begins
    // at 100, 80.
    RECT outer = {100, 80, 100 + kClientWidth, 80 + kClientHeight};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    handle = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, outer.left,
                             outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                             nullptr, windowClass.hInstance, nullptr);
  }
  ~RealWindow() {
    // The handle is null when creation failed, which the tests check first.
    if (handle) DestroyWindow(handle);
  }

  LONG_PTR style() const { return GetWindowLongPtrW(handle, GWL_STYLE); }
  RECT client() const {
    RECT rect = {};
    GetClientRect(handle, &rect);
    // GetClientRect gives a rectangle that starts at 0, 0. Mapping both corners to the screen lets
    // a test notice that the client area has moved, not just that its size has changed.
    MapWindowPoints(handle, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  SIZE clientSize() const {
    const RECT rect = client();
    return {rect.right - rect.left, rect.bottom - rect.top};
  }

  // Owned by this object, which destroys the window; tests only borrow it.
  HWND handle = nullptr;
};

// Pending messages handled, as the program's event loop would.
void PumpMessages() {
  // With no window given, PeekMessageW takes messages of every window of this thread, and it
  // returns at once when the queue is empty, so the loop ends instead of waiting.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

TEST(WindowFrame, NativeWindowGetsTheFixedBorderAndKeepsItsClientArea) {
  RealWindow window;
  ASSERT_NE(window.handle, nullptr)
      << "no window could be made: under Wine a display is needed (scripts/test-windows.sh)";
  // Makes sure there is a sizing border to remove; otherwise the check after the change would pass
  // without proving anything.
  ASSERT_TRUE(window.style() & WS_THICKFRAME);
  const RECT before = window.client();

  // This entry takes the handle as an integer, while ApplyFixedBorderStyle in the next test takes
  // the HWND itself.
  ASSERT_TRUE(SetFixedBorderFrame(reinterpret_cast<std::uintptr_t>(window.handle)));
  const LONG_PTR style = window.style();
  EXPECT_FALSE(style & WS_THICKFRAME);
  // Comparing with the whole mask requires every bit of kFrame; a plain test for non-zero would
  // pass with just one of them.
  EXPECT_EQ(style & kFrame, kFrame);

  const RECT after = window.client();
  // The new border may be thinner than the old one, so the outer rectangle has to be refitted.
  // Keeping the old outer size would let the client area grow and shift.
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(window.clientSize().cx, kClientWidth);
  EXPECT_EQ(window.clientSize().cy, kClientHeight);
}

TEST(WindowFrame, BorderCannotBeDraggedButTheWindowMaximizesAndRestores) {
  RealWindow window;
  ASSERT_NE(window.handle, nullptr)
      << "no window could be made: under Wine a display is needed (scripts/test-windows.sh)";
  ASSERT_TRUE(ApplyFixedBorderStyle(window.handle));
  ShowWindow(window.handle, SW_SHOWNORMAL);
  PumpMessages();

  // The system's own answer for the right and bottom edges: a plain border, not a sizing one.
  RECT outer = {};
  GetWindowRect(window.handle, &outer);
  // The right and bottom of a RECT lie just outside it, hence the minus one. WM_NCHITTEST expects
  // screen coordinates packed into one LPARAM, x in the low word and y in the high word.
  const LPARAM rightEdge = MAKELPARAM(outer.right - 1, (outer.top + outer.bottom) / 2);
  const LPARAM bottomRight = MAKELPARAM(outer.right - 1, outer.bottom - 1);
  for (const LPARAM point : {rightEdge, bottomRight}) {
    const LRESULT hit = SendMessageW(window.handle, WM_NCHITTEST, 0, point);
    // The codes from HTSIZEFIRST to HTSIZELAST, 10 to 17, are the edges and corners that start a
    // resize. A plain border answers HTBORDER, which is 18.
    EXPECT_TRUE(hit < HTSIZEFIRST || hit > HTSIZELAST) << "hit test " << hit;
  }

  ShowWindow(window.handle, SW_MAXIMIZE);
  PumpMessages();
  EXPECT_TRUE(IsZoomed(window.handle));
  EXPECT_GT(window.clientSize().cx, kClientWidth);
  EXPECT_GT(window.clientSize().cy, kClientHeight);

  ShowWindow(window.handle, SW_RESTORE);
  PumpMessages();
  EXPECT_FALSE(IsZoomed(window.handle));
  // Restoring has to bring back exactly the client size from before, so the style change must not
  // have disturbed the window's remembered normal position.
  EXPECT_EQ(window.clientSize().cx, kClientWidth);
  EXPECT_EQ(window.clientSize().cy, kClientHeight);
}

TEST(WindowFrame, NoWindowIsNotMistakenForOne) {
  EXPECT_FALSE(ApplyFixedBorderStyle(nullptr));
}

// --- The executable's resources -----------------------------------------------------------------

std::string ManifestOfThisExecutable() {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  // An executable without a manifest yields an empty string, which the test reports as its own
  // failure.
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* bytes = static_cast<const char*>(LockResource(loaded));
  // A resource has no terminating null, so its length must come from SizeofResource. The copy is
  // independent of the loaded resource, which needs no release.
  return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

// What the manifest must declare, each as it stands in the file.
const char* const kManifestDeclarations[] = {
    "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">True/PM</dpiAware>",
    "PerMonitorV2",
    "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
    "<requestedExecutionLevel level=\"asInvoker\"",
};

TEST(Resources, ManifestDeclaresDpiAwarenessCommonControlsAndTheUsersRights) {
  const std::string manifest = ManifestOfThisExecutable();
  ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource 1";
  // The search is for exact text, so a change of spacing or attribute order in the manifest fails
  // here too. Every missing declaration is reported, not only the first.
  for (const char* declaration : kManifestDeclarations)
    EXPECT_NE(manifest.find(declaration), std::string::npos) << declaration;
}

std::u16string VersionText(const std::string& block, const wchar_t* name) {
  UINT length = 0;
  void* value = nullptr;
  // The middle part of the path names language and code page in hexadecimal and must equal the
  // block's name in the resource script, or no string is found.
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  // The length counts the terminating null, which the return below drops. Ruling out zero first
  // keeps that subtraction from wrapping around.
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
  return FromWideText(static_cast<const wchar_t*>(value), length - 1);
}

TEST(Resources, VersionResourceNamesTheProductAndTheProjectVersion) {
  const std::u16string executable = RunningExecutablePath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(WideText(executable), &ignored);
  ASSERT_GT(size, 0u) << "no version resource";
  // A string serves as the byte buffer. The pointers that VerQueryValueW returns point into it, so
  // it must live until the last check.
  std::string block(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoW(WideText(executable), 0, size, block.data()));

  EXPECT_EQ(VersionText(block, L"ProductName"), u"dochost");
  // The empty u"" literal joins with the macro's narrow literal and makes the whole UTF-16, which
  // works only while DOCHOST_VERSION is a string literal.
  EXPECT_EQ(VersionText(block, L"FileVersion"), u"" DOCHOST_VERSION);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // Each half packs two 16-bit parts. Version 1.2.3 would give 0x00010002 here and 0x00030000 in
  // the lower half, whose fourth part is zero.
  EXPECT_EQ(fixed->dwFileVersionMS,
            static_cast<DWORD>((DOCHOST_VERSION_MAJOR << 16) | DOCHOST_VERSION_MINOR));
  EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(DOCHOST_VERSION_PATCH << 16));
}

}  // namespace
}  // namespace dochost::testing
