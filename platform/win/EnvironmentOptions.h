#pragma once

#include <WebView2.h>

#include <string>

#include "app/WebViewRuntime.h"

namespace dochost {

// The options the host makes the browser runtime's environment with, as the COM object the
// runtime reads them from: the values app/WebViewRuntime decides, every one given, so that the
// runtime takes none from elsewhere. Made with one reference, which the maker releases.
class TEnvironmentOptions final : public ICoreWebView2EnvironmentOptions {
 public:
  explicit TEnvironmentOptions(const TWebViewEnvironmentOptions& options);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;

 private:
  ~TEnvironmentOptions() = default;

  ULONG references_ = 1;
  TWebViewEnvironmentOptions options_;
  // The reader's Windows account never signs pages in.
  BOOL singleSignOn_ = FALSE;
};

}  // namespace dochost
