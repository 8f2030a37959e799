#pragma once

// Recording stand-ins for the platform, for tests of the host's own code.

#include <filesystem>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "language/LocaleServices.h"

namespace dochost::testing {

class FakeApplication : public TApplication {
 public:
  void Terminate() override { ++terminated; }
  void SetTitle(const std::u16string& t) override { title = t; }
  void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
  void ShowError(const std::u16string& text) override { errors.push_back(text); }

  int terminated = 0;
  std::u16string title;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> errors;
};

class FakeWindow : public TFormWindow {
 public:
  void SetCaption(const std::u16string& c) override { caption = c; }
  std::u16string caption;
};

class FakeBrowser : public TTMSFMXWebBrowser {
 public:
  void Navigate(const std::u16string& url) override { navigated.push_back(url); }
  void ExecuteJavascript(const std::u16string& script) override { scripts.push_back(script); }
  void RunLater(int, std::function<void()> action) override { later.push_back(std::move(action)); }
  // Runs what was asked to run later, in order, as the time passes.
  void RunPending() {
    const auto actions = std::move(later);
    later.clear();
    for (const auto& action : actions) action();
  }
  std::vector<std::u16string> navigated;
  std::vector<std::u16string> scripts;
  std::vector<std::function<void()>> later;
};

class FakeSystem : public TSystem {
 public:
  std::vector<std::u16string> ParamStrs() const override { return params; }
  char16_t PathDelim() const override { return delim; }
  std::u16string FolderDelimiters() const override { return delimiters; }
  std::u16string ShellOpen(const std::u16string& target) override {
    opened.push_back(target);
    return shellProblem;
  }
  std::u16string SaveLinesToFile(const std::u16string& path,
                                 const std::vector<std::u16string>& lines) override {
    saves.push_back({path, lines});
    return saveError;
  }

  struct Save {
    std::u16string path;
    std::vector<std::u16string> lines;
  };
  std::vector<std::u16string> params;
  char16_t delim = u'/';
  std::u16string delimiters = u"/";
  std::vector<std::u16string> opened;
  // What ShellOpen answers: empty for success, else the reason it failed.
  std::u16string shellProblem;
  std::vector<Save> saves;
  std::u16string saveError;
};

class FakeLocale : public TLocaleServices {
 public:
  std::uint16_t GetUserDefaultUILanguage() const override { return language; }
  const std::vector<TLocaleEntry>& Languages() const override { return locales; }
  std::uint16_t language = 1033;
  std::vector<TLocaleEntry> locales = {{1031, u"de-DE"}, {1033, u"en-US"}, {2057, u"en-GB"}};
};

// The path separator of the system the tests run on, and the characters that end the folder
// part of a path there, as that system's OS layer reports them.
inline constexpr char16_t kNativeDelim =
    static_cast<char16_t>(std::filesystem::path::preferred_separator);
inline std::u16string NativeFolderDelimiters() {
  return kNativeDelim == u'\\' ? u"\\:" : u"/";
}

// The whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed again at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  // The folder as a u16string ending with the system's path separator.
  std::u16string u16() const;

 private:
  std::filesystem::path path_;
};

}  // namespace dochost::testing
