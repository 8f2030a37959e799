#include "platform/os/SystemWin.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "base/Text.h"
#include "platform/os/LocaleWin.h"
#include "platform/os/OsLayer.h"
#include "platform/os/TextWin.h"

namespace dochost {

// ShellExecuteW's answer: above 32 it started something; otherwise one of its error codes.
std::u16string ShellExecuteProblem(INT_PTR code) {
  if (code > 32) return {};
  switch (code) {
    case 0:
      return u"the system is out of memory or resources";
    case ERROR_BAD_FORMAT:
      return u"the program is not a valid Windows program";
    case SE_ERR_FNF:
      return u"the file was not found";
    case SE_ERR_PNF:
      return u"the path was not found";
    case SE_ERR_ACCESSDENIED:
      return u"access was denied";
    case SE_ERR_OOM:
      return u"there is not enough memory";
    case SE_ERR_SHARE:
      return u"a sharing violation occurred";
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
      return u"no program is associated with this kind of file";
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
      return u"the associated program did not answer";
    case SE_ERR_DLLNOTFOUND:
      return u"a library the program needs was not found";
    default:
      return u"the shell refused it (error " + ToDecimal(static_cast<std::uint64_t>(code)) + u")";
  }
}

namespace {

constexpr UINT kUtf8CodePage = 65001;
// The most text handed to one conversion or one write, so that the counts fit the API's
// int and DWORD parameters on every target.
constexpr std::size_t kMostCharactersAtOnce = std::size_t{1} << 20;
constexpr std::size_t kMostBytesAtOnce = std::size_t{1} << 24;
// Attempts at a temporary name nobody else holds.
constexpr unsigned kTemporaryNameAttempts = 100;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

void AppendEncoded(std::string& out, std::u16string_view text, UINT codePage) {
  while (!text.empty()) {
    std::size_t length = std::min(text.size(), kMostCharactersAtOnce);
    // A surrogate pair is converted as one character.
    if (length < text.size() && IsHighSurrogate(text[length - 1])) --length;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int wideLength = static_cast<int>(length);
    // Flags 0 and no default character of our own: the system's best fit, then the code
    // page's default character.
    const int size =
        WideCharToMultiByte(codePage, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      const std::size_t start = out.size();
      out.resize(start + static_cast<std::size_t>(size));
      WideCharToMultiByte(codePage, 0, wide, wideLength, out.data() + start, size, nullptr,
                          nullptr);
    }
    text.remove_prefix(length);
  }
}

std::u16string Hex(unsigned long value) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return text;
}

// Writes all bytes; returns 0 or the error.
DWORD WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - written, kMostBytesAtOnce));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) return GetLastError();
    // A write that takes nothing would never end.
    if (done == 0) return ERROR_WRITE_FAULT;
    written += done;
  }
  return FlushFileBuffers(file) ? 0 : GetLastError();
}

}  // namespace

std::string EncodeLogLines(const std::vector<std::u16string>& lines, UINT codePage) {
  std::string out;
  if (codePage == kUtf8CodePage) out = "\xEF\xBB\xBF";
  for (const std::u16string& line : lines) {
    AppendEncoded(out, line, codePage);
    out += "\r\n";
  }
  return out;
}

std::u16string SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text = length != 0 ? FromWideText(buffer, length) : std::u16string();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' '))
    text.pop_back();
  if (text.empty()) text = u"System error " + ToDecimal(error);
  return text;
}

std::u16string ReplaceFileWith(const std::u16string& path, const std::string& bytes) {
  // The temporary file lies in the target's folder, so that the final move only renames.
  const auto cut = path.find_last_of(u"\\/:");
  const std::u16string folder = cut == std::u16string::npos ? u"" : path.substr(0, cut + 1);
  const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);

  std::u16string temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temp = folder + u"." + name + u"." + Hex(GetCurrentProcessId()) + u"-" + Hex(attempt) + u".tmp";
    file = CreateFileW(WideText(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return SystemErrorText(GetLastError());

  DWORD error = WriteAll(file, bytes);
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  if (error == 0 && !MoveFileExW(WideText(temp), WideText(path),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != 0) {
    DeleteFileW(WideText(temp));
    return SystemErrorText(error);
  }
  return {};
}

std::u16string RunningExecutablePath() {
  // Paths may be longer than MAX_PATH; the buffer grows until the whole path fits.
  std::u16string buffer(MAX_PATH, u'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length =
        GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buffer.data()), size);
    if (length == 0) return {};
    if (length < size || size >= 0x10000) {
      buffer.resize(std::min(length, size));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::u16string> CommandLineArguments(const std::u16string& commandLine,
                                                 const std::u16string& executable) {
  std::vector<std::u16string> arguments = {executable};
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(WideText(commandLine), &count);
  if (argv == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(FromWideText(argv[i]));
  LocalFree(argv);
  return arguments;
}

TWindowsSystem::TWindowsSystem(TShellExecute shellExecute)
    : params_(CommandLineArguments(FromWideText(GetCommandLineW()), RunningExecutablePath())),
      shell_execute_(std::move(shellExecute)) {}

std::u16string TWindowsSystem::ShellOpen(const std::u16string& target) {
  // Empty texts, not null pointers, for the parameters and the directory.
  const HINSTANCE result =
      shell_execute_(nullptr, L"OPEN", WideText(target), L"", L"", SW_SHOWNORMAL);
  return ShellExecuteProblem(reinterpret_cast<INT_PTR>(result));
}

std::u16string TWindowsSystem::SaveLinesToFile(const std::u16string& path,
                                               const std::vector<std::u16string>& lines) {
  return ReplaceFileWith(path, EncodeLogLines(lines, GetACP()));
}

// The command line comes from the system, which has it in UTF-16; argc and argv are the
// run-time library's ANSI copy of it.
std::unique_ptr<TSystem> CreateSystem(int, char**) {
  return std::make_unique<TWindowsSystem>();
}

std::unique_ptr<TLocaleServices> CreateLocaleServices() {
  return std::make_unique<TWindowsLocaleServices>();
}

std::u16string BrowserEngineStartProblem() {
  return {};
}

std::u16string ProgramStartedByLoader() {
  return {};
}

std::u16string ProgramLoader() {
  return {};
}

bool CanExecute(const std::u16string&) {
  return true;
}

}  // namespace dochost
