/*
 * Judges the recorded installs of the browser runtime and words the outcome for the log and the
 * reader. ChooseRuntime weighs the two registry records before the runtime is started;
 * AfterEnvironmentCreation then replaces that verdict with what the runtime answered.
 * RuntimeLogLine and RuntimeAdvice turn the result into text. Registry and disk are not read here:
 * the caller supplies each folder and whether its library exists, tested for the same architecture
 * it passes in.
 */
#include "app/WebViewRuntime.h"

#include <optional>

namespace dochost {

namespace {

// The name serves both as a folder in the library's path and as the architecture's name in the
// log, so a change here also moves where the library is expected.
std::u16string_view ArchitectureFolder(TRuntimeArchitecture architecture) {
  return architecture == TRuntimeArchitecture::X64 ? u"x64" : u"x86";
}

// The numbers of a version, or none where a part is empty, not a number or too long to be one.
std::optional<std::vector<std::uint32_t>> VersionNumbers(std::u16string_view version) {
  std::vector<std::uint32_t> numbers;
  for (;;) {
    const auto dot = version.find(u'.');
    const std::u16string_view part = version.substr(0, dot);
    // Nine digits reach 999999999 at most, which fits 32 bits, so the sum below cannot overflow.
    // The empty test rejects "", "1..2" and a trailing dot.
    if (part.empty() || part.size() > 9) return std::nullopt;
    std::uint32_t number = 0;
    for (const char16_t c : part) {
      if (c < u'0' || c > u'9') return std::nullopt;
      number = number * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    numbers.push_back(number);
    if (dot == std::u16string_view::npos) return numbers;
    version = version.substr(dot + 1);
  }
}

// Why one hive's install cannot be used, or Usable.
TRuntimeVerdict Judge(const TRuntimeInstall& install) {
  // The order decides which reason is reported: an old install that also lacks its library counts
  // as LibraryMissing. A folder name that is no version ends up as TooOld, because the comparison
  // is false for it.
  if (install.folder.empty()) return TRuntimeVerdict::Missing;
  if (!install.libraryExists) return TRuntimeVerdict::LibraryMissing;
  if (!RuntimeVersionAtLeast(RuntimeFolderVersion(install.folder), kMinimumRuntimeVersion))
    return TRuntimeVerdict::TooOld;
  return TRuntimeVerdict::Usable;
}

std::u16string Hex(std::uint32_t value) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text = u"0x";
  // Starts at the highest four bits and writes all eight digits, so 5 becomes "0x00000005".
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

}  // namespace

std::u16string RuntimeLibraryPath(std::u16string_view folder, TRuntimeArchitecture architecture) {
  std::u16string path(folder);
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
  return path + u"EBWebView\\" + std::u16string(ArchitectureFolder(architecture)) +
         u"\\EmbeddedBrowserWebView.dll";
}

std::u16string RuntimeFolderVersion(std::u16string_view folder) {
  // Trailing separators go first, or the part after the last separator would be empty and the
  // version lost.
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/'))
    folder.remove_suffix(1);
  const auto separator = folder.find_last_of(u"\\/");
  return std::u16string(separator == std::u16string_view::npos ? folder
                                                               : folder.substr(separator + 1));
}

bool RuntimeVersionAtLeast(std::u16string_view version, std::u16string_view minimum) {
  const auto have = VersionNumbers(version);
  const auto need = VersionNumbers(minimum);
  if (!have || !need) return false;
  for (std::size_t i = 0; i < have->size() || i < need->size(); ++i) {
    // Missing parts count as 0, so "136" equals "136.0.0". Parts compare as numbers, which puts 99
    // below 136 where a comparison of text would not; the first difference decides.
    const std::uint32_t a = i < have->size() ? (*have)[i] : 0;
    const std::uint32_t b = i < need->size() ? (*need)[i] : 0;
    if (a != b) return a > b;
  }
  return true;
}

TRuntimeChoice ChooseRuntime(const TRuntimeInstall& machine, const TRuntimeInstall& user,
                             TRuntimeArchitecture architecture) {
  // The array's order is the precedence: the machine's install is tried before the user's. The
  // hive names are literals, so the view stored in the returned choice stays valid.
  const struct {
    std::u16string_view hive;
    const TRuntimeInstall& install;
  } hives[] = {{u"HKLM", machine}, {u"HKCU", user}};
  std::optional<TRuntimeChoice> firstRecorded;
  for (const auto& [hive, install] : hives) {
    // A hive without a record is skipped, so it cannot hide the reason found in the other one.
    if (install.folder.empty()) continue;
    TRuntimeChoice choice;
    choice.verdict = Judge(install);
    choice.hive = hive;
    choice.folder = install.folder;
    choice.library = RuntimeLibraryPath(install.folder, architecture);
    choice.version = RuntimeFolderVersion(install.folder);
    if (choice.verdict == TRuntimeVerdict::Usable) return choice;
    // Only the first failure is kept, and it is returned only if no later hive is usable. With
    // HKLM too old and HKCU lacking its library, the result is TooOld from HKLM.
    if (!firstRecorded) firstRecorded = std::move(choice);
  }
  // With no record at all, the default choice says Missing with an empty hive and folder.
  return firstRecorded ? *firstRecorded : TRuntimeChoice{};
}

TRuntimeChoice AfterEnvironmentCreation(TRuntimeChoice choice, std::uint32_t result) {
  // Success and the other codes without an error bit (S_FALSE) alike.
  if ((result & 0x80000000u) == 0) {
    // The runtime's own answer outranks the earlier judgement, so any previous verdict and error
    // code are overwritten.
    choice.verdict = TRuntimeVerdict::Usable;
    choice.failure = 0;
    return choice;
  }
  // Kept for the codes recognised below as well, so that the log line can add the number to its
  // words.
  choice.failure = result;
  switch (result) {
    case 0x80070002u:  // ERROR_FILE_NOT_FOUND: the runtime's files are not there
      choice.verdict = TRuntimeVerdict::Missing;
      break;
    case 0x8007007Eu:  // ERROR_MOD_NOT_FOUND: its library, or one that library needs
      choice.verdict = TRuntimeVerdict::LibraryMissing;
      break;
    default:
      choice.verdict = TRuntimeVerdict::Failed;
  }
  return choice;
}

std::u16string RuntimeLogLine(const TRuntimeChoice& choice, TRuntimeArchitecture architecture) {
  std::u16string line;
  switch (choice.verdict) {
    case TRuntimeVerdict::Usable:
      return u"Using the WebView2 Runtime " + choice.version + u" (" + std::u16string(choice.hive) +
             u"): " + choice.library;
    case TRuntimeVerdict::Missing:
      line = u"No usable WebView2 Runtime: none is installed";
      // The folder is empty when neither hive had a record, and filled when a recorded install
      // turned out to lack its files, so the log tells the two apart.
      if (!choice.folder.empty()) line += u" in " + choice.folder;
      break;
    case TRuntimeVerdict::LibraryMissing:
      line = u"No usable WebView2 Runtime: its library for " +
             std::u16string(ArchitectureFolder(architecture)) + u" is missing: " + choice.library;
      break;
    case TRuntimeVerdict::TooOld:
      line = u"No usable WebView2 Runtime: version " +
             (choice.version.empty() ? std::u16string(u"unknown") : choice.version) +
             u" is older than " + std::u16string(kMinimumRuntimeVersion) + u": " + choice.folder;
      break;
    case TRuntimeVerdict::Failed:
      line = u"No usable WebView2 Runtime: it did not start: " + choice.library;
      break;
  }
  // Zero means the runtime was not asked or reported no error, so a verdict reached from the
  // records alone gets no code.
  if (choice.failure != 0) line += u" (error " + Hex(choice.failure) + u")";
  return line;
}

std::vector<std::u16string_view> RuntimeAdvice(const THostLanguage& language,
                                               TRuntimeVerdict verdict) {
  THostText why = THostText::RuntimeMissing;
  switch (verdict) {
    case TRuntimeVerdict::Usable:
      return {};
    case TRuntimeVerdict::Missing:
      why = THostText::RuntimeMissing;
      break;
    case TRuntimeVerdict::TooOld:
      why = THostText::RuntimeTooOld;
      break;
    case TRuntimeVerdict::LibraryMissing:
    // The reader gets the same words for both; the log line is what keeps them apart.
    case TRuntimeVerdict::Failed:
      why = THostText::RuntimeUnusable;
      break;
  }
  // The lines are views that own no text, so what they point to has to outlive the returned
  // vector.
  return {language[why], language[THostText::RuntimeInWindows11],
          language[THostText::RuntimeForWindows10], language[THostText::RuntimeByAdministrator]};
}

TWebViewEnvironmentOptions WebViewEnvironmentOptions(const TLocaleServices& locale) {
  TWebViewEnvironmentOptions options;
  // The display language's own tag where the system lists it (a Czech reader's engine speaks
  // Czech), else the language of the host's words.
  const std::uint16_t display = locale.GetUserDefaultUILanguage();
  for (const TLocaleEntry& entry : locale.Languages())
    if (entry.LocaleID == display && !entry.LocaleName.empty()) {
      options.language = entry.LocaleName;
      break;
    }
  if (options.language.empty()) options.language = std::u16string(HostLanguage(locale).htmlLang);
  options.targetCompatibleBrowserVersion = std::u16string(kTargetRuntimeVersion);
  return options;
}

}  // namespace dochost
