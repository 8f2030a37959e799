#include "app/EngineEnvironment.h"

#include <algorithm>
#include <array>

namespace dochost {

namespace {

bool StartsWith(std::u16string_view text, std::u16string_view start) {
  return text.substr(0, start.size()) == start;
}

// Read by the engine (its own variables, Chromium's, and the certificate library's) or by Qt
// and its scene graph.
constexpr std::array<std::u16string_view, 8> kClearedPrefixes = {
    u"QTWEBENGINE", u"CHROME_", u"NSS_", u"QT_", u"QML", u"QSG_", u"QV4_", u"QDBUS_"};

// Names under those prefixes that describe the reader's desktop.
constexpr std::array<std::u16string_view, 15> kDesktopVariables = {
    // The root switch (see above).
    u"QTWEBENGINE_DISABLE_SANDBOX",
    // Display: the desktop's theme and style, scaling, resolution.
    u"QT_QPA_PLATFORMTHEME",
    u"QT_STYLE_OVERRIDE",
    u"QT_SCALE_FACTOR",
    u"QT_SCREEN_SCALE_FACTORS",
    u"QT_AUTO_SCREEN_SCALE_FACTOR",
    u"QT_ENABLE_HIGHDPI_SCALING",
    u"QT_SCALE_FACTOR_ROUNDING_POLICY",
    u"QT_USE_PHYSICAL_DPI",
    u"QT_QUICK_BACKEND",  // software drawing where the display has no GPU driver
    // Fonts.
    u"QT_FONT_DPI",
    // Input method and keyboard.
    u"QT_IM_MODULE",
    u"QT_XKB_CONFIG_ROOT",
    // Accessibility.
    u"QT_ACCESSIBILITY",
    u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
};

// Platforms that draw on a desktop's display or on none; remote-display servers (vnc) and
// direct framebuffer or console platforms are not among them.
constexpr std::array<std::u16string_view, 5> kDesktopPlatforms = {
    u"xcb", u"wayland", u"wayland-egl", u"windows", u"offscreen"};

// Each of Qt's ';'-separated platform names, options after ':' aside, is a desktop's.
bool IsDesktopPlatform(std::u16string_view value) {
  if (value.empty()) return false;
  for (;;) {
    const auto end = value.find(u';');
    const std::u16string_view entry = value.substr(0, end);
    const std::u16string_view name = entry.substr(0, entry.find(u':'));
    if (std::find(kDesktopPlatforms.begin(), kDesktopPlatforms.end(), name) ==
        kDesktopPlatforms.end())
      return false;
    if (end == std::u16string_view::npos) return true;
    value = value.substr(end + 1);
  }
}

// The browser runtime of Windows reads its folders, switches, release channel and script
// debugger from variables under this prefix, and Windows finds a variable under any case.
constexpr std::u16string_view kWindowsRuntimePrefix = u"WEBVIEW2_";

bool StartsWithAnyCase(std::u16string_view text, std::u16string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    const char16_t c = text[i];
    const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    if (upper != start[i]) return false;
  }
  return true;
}

}  // namespace

bool KeepsEnvironmentVariable(std::u16string_view name, std::u16string_view value) {
  // The engine's TLS library writes every session's secrets to this file.
  if (name == u"SSLKEYLOGFILE") return false;
  if (name == u"QT_QPA_PLATFORM") return IsDesktopPlatform(value);
  if (name.empty()) return true;
  if (StartsWithAnyCase(name, kWindowsRuntimePrefix)) return false;
  if (std::find(kDesktopVariables.begin(), kDesktopVariables.end(), name) !=
      kDesktopVariables.end())
    return true;
  return std::none_of(kClearedPrefixes.begin(), kClearedPrefixes.end(),
                      [name](std::u16string_view prefix) { return StartsWith(name, prefix); });
}

std::vector<std::u16string> HelperLoaderSwitches(bool helperExecutable,
                                                 std::u16string_view loader) {
  if (helperExecutable || loader.empty() || loader.find(u' ') != std::u16string_view::npos)
    return {};
  const std::u16string path(loader);
  return {u"--zygote-cmd-prefix=" + path, u"--utility-cmd-prefix=" + path};
}

}  // namespace dochost
