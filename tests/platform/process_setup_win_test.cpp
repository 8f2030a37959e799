// The Windows process preparation before Qt starts: the environment it leaves Qt and the
// engine, as both the system and the C runtime hold it.

#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <string>

#include "app/EngineEnvironment.h"
#include "platform/os/ProcessSetup.h"

namespace dochost::testing {
namespace {

// What the system holds for `name` and what the C runtime does, each "(unset)" where it holds
// nothing.
std::wstring SystemVariable(const wchar_t* name) {
  wchar_t value[512];
  const DWORD length = GetEnvironmentVariableW(name, value, 512);
  return length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND ? L"(unset)"
                                                                 : std::wstring(value, length);
}

std::wstring RuntimeVariable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? value : L"(unset)";
}

TEST(ProcessSetup, ForeignVariablesLeaveBothTheSystemAndTheRuntimeAndTheDesktopsStay) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
  };
  const Case cases[] = {
      {L"QTWEBENGINE_REMOTE_DEBUGGING", L"9222"},
      {L"QT_PLUGIN_PATH", L"C:\\plugins"},
      {L"QT_QPA_PLATFORM", L"vnc:port=5900"},
      {L"QT_QPA_PLATFORM_PLUGIN_PATH", L"C:\\plugins"},
      {L"QT_SCALE_FACTOR", L"1.5"},
      {L"LANG", L"de_DE.UTF-8"},
  };
  for (const auto& c : cases) _wputenv((std::wstring(c.name) + L"=" + c.value).c_str());
  ClearForeignVariables();
  for (const auto& c : cases) {
    const bool kept = KeepsEnvironmentVariable(reinterpret_cast<const char16_t*>(c.name),
                                               reinterpret_cast<const char16_t*>(c.value));
    const std::wstring expected = kept ? c.value : L"(unset)";
    EXPECT_EQ(SystemVariable(c.name), expected) << static_cast<int>(kept);
    EXPECT_EQ(RuntimeVariable(c.name), expected) << static_cast<int>(kept);
  }
}

TEST(ProcessSetup, ShaderCachesAreOffForEveryDriver) {
  DisableShaderDiskCaches();
  EXPECT_EQ(SystemVariable(L"MESA_SHADER_CACHE_DISABLE"), L"true");
  EXPECT_EQ(SystemVariable(L"MESA_GLSL_CACHE_DISABLE"), L"true");
  EXPECT_EQ(SystemVariable(L"__GL_SHADER_DISK_CACHE"), L"0");
}

}  // namespace
}  // namespace dochost::testing
