#include "app/EngineEnvironment.h"

namespace dochost {

bool IsEngineControlVariable(std::u16string_view name) {
  // The engine reads every variable of its own under this prefix (QTWEBENGINE_CHROMIUM_FLAGS,
  // QTWEBENGINE_REMOTE_DEBUGGING, QTWEBENGINEPROCESS_PATH, ...).
  constexpr std::u16string_view kEnginePrefix = u"QTWEBENGINE";
  if (name == u"QTWEBENGINE_DISABLE_SANDBOX") return false;
  if (name.substr(0, kEnginePrefix.size()) == kEnginePrefix) return true;
  // Chromium's own: another setuid sandbox helper to run.
  return name == u"CHROME_DEVEL_SANDBOX";
}

std::vector<std::u16string> HelperLoaderSwitches(bool helperExecutable,
                                                 std::u16string_view loader) {
  if (helperExecutable || loader.empty() || loader.find(u' ') != std::u16string_view::npos)
    return {};
  const std::u16string path(loader);
  return {u"--zygote-cmd-prefix=" + path, u"--utility-cmd-prefix=" + path};
}

}  // namespace dochost
