/*
 * Hands a private copy of the environment options to the WebView2 runtime as a reference-counted
 * COM object. Each text getter allocates a fresh string that the caller must free, and each setter
 * replaces the value in the copy, so the options passed to the constructor never change. The count
 * starts at one for the maker, and the object deletes itself when the last reference goes.
 */
#include "platform/win/EnvironmentOptions.h"

#include <cstring>

#include "platform/os/TextWin.h"

namespace dochost {

namespace {

// A copy the caller frees with CoTaskMemFree, as COM's string properties give them.
HRESULT GiveText(const std::u16string& text, LPWSTR* value) {
  if (!value) return E_POINTER;
  // The extra unit is the terminating zero, copied along with the text: "de" takes (2 + 1) * 2 = 6
  // bytes. An empty text still yields an allocated string, not null.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*value) return E_OUTOFMEMORY;
  std::memcpy(*value, WideText(text), bytes);
  return S_OK;
}

}  // namespace

TEnvironmentOptions::TEnvironmentOptions(const TWebViewEnvironmentOptions& options)
    : options_(options) {}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // Other interfaces are refused, later versions of the options interface among them, so the
  // runtime can ask only for the four properties here.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions)) {
    *object = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TEnvironmentOptions::AddRef() {
  return ++references_;
}

ULONG STDMETHODCALLTYPE TEnvironmentOptions::Release() {
  // Kept in a local because the member no longer exists after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
  return GiveText(options_.additionalBrowserArguments, value);
}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
  options_.additionalBrowserArguments = FromWideText(value);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::get_Language(LPWSTR* value) {
  return GiveText(options_.language, value);
}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::put_Language(LPCWSTR value) {
  options_.language = FromWideText(value);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
  return GiveText(options_.targetCompatibleBrowserVersion, value);
}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
  options_.targetCompatibleBrowserVersion = FromWideText(value);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE
TEnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
  if (!allow) return E_POINTER;
  *allow = singleSignOn_;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE
TEnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
  singleSignOn_ = allow;
  return S_OK;
}

}  // namespace dochost
