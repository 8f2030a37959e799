// Which environment variables the host keeps before Qt and the browser engine start, and how
// the engine's helper program is started.

#include <gtest/gtest.h>

#include "app/EngineEnvironment.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

struct VariableCase {
  std::u16string_view name;
  std::u16string_view value;
  bool kept;
};

TEST(EngineEnvironment, TheDesktopsVariablesStayWhatReconfiguresQtOrTheEngineGoes) {
  const VariableCase cases[] = {
      // The engine's switches, paths and sandbox helper.
      {u"QTWEBENGINE_CHROMIUM_FLAGS", u"--remote-debugging-port=9222", false},
      {u"QTWEBENGINE_REMOTE_DEBUGGING", u"9222", false},
      {u"QTWEBENGINEPROCESS_PATH", u"/tmp/x", false},
      {u"QTWEBENGINE_RESOURCES_PATH", u"/tmp/x", false},
      {u"QTWEBENGINE_LOCALES_PATH", u"/tmp/x", false},
      {u"CHROME_DEVEL_SANDBOX", u"/tmp/x", false},
      {u"QTWEBENGINE_DISABLE_SANDBOX", u"1", true},
      // The Windows runtime's: where its browser and the reader's data are, its switches, its
      // channel and script debugger; Windows reads these under any case.
      {u"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", u"C:\\x", false},
      {u"WEBVIEW2_USER_DATA_FOLDER", u"C:\\x", false},
      {u"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", u"--remote-debugging-port=9222", false},
      {u"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", u"1", false},
      {u"WEBVIEW2_PIPE_FOR_SCRIPT_DEBUGGER", u"pipe", false},
      {u"WEBVIEW2_WAIT_FOR_SCRIPT_DEBUGGER", u"true", false},
      {u"WEBVIEW2_DEFAULT_BACKGROUND_COLOR", u"0", false},
      {u"webview2_user_data_folder", u"C:\\x", false},
      {u"WebView2_Additional_Browser_Arguments", u"--x", false},
      {u"MY_WEBVIEW2_USER_DATA_FOLDER", u"x", true},
      {u"WEBVIEW2", u"x", true},
      // TLS secrets written to a file, the certificate library's switches.
      {u"SSLKEYLOGFILE", u"/tmp/keys", false},
      {u"NSS_DEFAULT_DB_TYPE", u"dbm", false},
      // Where Qt loads plugins from, what it loads besides, how it logs.
      {u"QT_PLUGIN_PATH", u"/tmp/plugins", false},
      {u"QT_QPA_PLATFORM_PLUGIN_PATH", u"/tmp/plugins", false},
      {u"QT_QPA_GENERIC_PLUGINS", u"evdevmouse", false},
      {u"QT_DEBUG_PLUGINS", u"1", false},
      {u"QT_LOGGING_RULES", u"*=true", false},
      {u"QML_IMPORT_PATH", u"/tmp/qml", false},
      {u"QSG_RHI_BACKEND", u"vulkan", false},
      // The platform: a desktop's display stays, a remote-display server does not.
      {u"QT_QPA_PLATFORM", u"xcb", true},
      {u"QT_QPA_PLATFORM", u"wayland;xcb", true},
      {u"QT_QPA_PLATFORM", u"offscreen", true},
      {u"QT_QPA_PLATFORM", u"vnc:port=5900", false},
      {u"QT_QPA_PLATFORM", u"xcb;vnc", false},
      {u"QT_QPA_PLATFORM", u"linuxfb", false},
      {u"QT_QPA_PLATFORM", u"", false},
      // The desktop: display, fonts, input method, accessibility.
      {u"QT_QPA_PLATFORMTHEME", u"gtk3", true},
      {u"QT_SCALE_FACTOR", u"1.5", true},
      {u"QT_SCREEN_SCALE_FACTORS", u"2", true},
      {u"QT_ENABLE_HIGHDPI_SCALING", u"1", true},
      {u"QT_FONT_DPI", u"120", true},
      {u"QT_QUICK_BACKEND", u"software", true},
      {u"QT_IM_MODULE", u"ibus", true},
      {u"QT_ACCESSIBILITY", u"1", true},
      {u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", u"1", true},
      {u"DISPLAY", u":0", true},
      {u"WAYLAND_DISPLAY", u"wayland-0", true},
      {u"XAUTHORITY", u"/run/user/1000/xauth", true},
      {u"LANG", u"de_DE.UTF-8", true},
      {u"LC_ALL", u"fr_FR.UTF-8", true},
      {u"LANGUAGE", u"de", true},
      {u"FONTCONFIG_FILE", u"/etc/fonts/fonts.conf", true},
      {u"XMODIFIERS", u"@im=ibus", true},
      {u"DBUS_SESSION_BUS_ADDRESS", u"unix:path=/run/user/1000/bus", true},
      {u"HOME", u"/home/reader", true},
      // Only the exact names and prefixes: neither case variants nor look-alikes.
      {u"qtwebengine_chromium_flags", u"x", true},
      {u"MY_QTWEBENGINE_CHROMIUM_FLAGS", u"x", true},
      {u"QT_IM_MODULE_X", u"x", false},
      {u"", u"", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeepsEnvironmentVariable(c.name, c.value), c.kept)
        << ToUtf8(c.name) << "=" << ToUtf8(c.value);
}

struct HelperCase {
  const char* name;
  bool executable;
  std::u16string_view loader;
  std::vector<std::u16string> switches;
};

TEST(EngineEnvironment, HelperWithoutExecuteBitStartsThroughTheLoader) {
  const HelperCase cases[] = {
      {"executable helper starts itself", true, u"/lib64/ld-linux-x86-64.so.2", {}},
      {"helper without execute bit",
       false,
       u"/lib64/ld-linux-x86-64.so.2",
       {u"--zygote-cmd-prefix=/lib64/ld-linux-x86-64.so.2",
        u"--utility-cmd-prefix=/lib64/ld-linux-x86-64.so.2"}},
      {"no loader known", false, u"", {}},
      // The engine splits a prefix at spaces: such a loader would be started in pieces.
      {"loader path with a space", false, u"/opt/my loader/ld.so", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HelperLoaderSwitches(c.executable, c.loader), c.switches) << c.name;
}

}  // namespace
}  // namespace dochost::testing
