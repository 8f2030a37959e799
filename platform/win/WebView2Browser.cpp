#include "platform/win/WebView2Browser.h"

#include <memory>
#include <utility>

#include "app/NavigationPolicy.h"
#include "base/Text.h"
#include "platform/os/TextWin.h"
#include "platform/win/PageMessage.h"

namespace dochost {

namespace {

// Text the runtime hands over through `get` and the caller frees; empty when it gave none.
template <typename Get>
std::u16string TakeText(Get get) {
  LPWSTR text = nullptr;
  const HRESULT result = get(&text);
  std::u16string taken = SUCCEEDED(result) ? FromWideText(text) : std::u16string();
  if (text) CoTaskMemFree(text);
  return taken;
}

// The scheme of an absolute address, lower-cased; empty when it has none.
std::u16string SchemeOf(const std::u16string& url) {
  const std::size_t colon = url.find(u':');
  if (colon == std::u16string::npos || colon == 0) return {};
  for (std::size_t i = 0; i < colon; ++i) {
    const char16_t c = url[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
      return {};
  }
  return AsciiLower(std::u16string_view(url).substr(0, colon));
}

// Whether both are the same COM object.
bool SameObject(IUnknown* one, IUnknown* other) {
  const auto first = TComPtr<IUnknown>::Query(one, IID_IUnknown);
  const auto second = TComPtr<IUnknown>::Query(other, IID_IUnknown);
  return first && first.get() == second.get();
}

}  // namespace

WebView2Browser::WebView2Browser(ICoreWebView2* webview)
    : webview_(webview),
      webview4_(TComPtr<ICoreWebView2_4>::Query(webview, IID_ICoreWebView2_4)) {
  // The hook first: the runtime adds it to the documents of navigations that start after it
  // said it had, so the first navigation waits for its answer.
  const std::u16string hook = NavigationHookScript();
  auto* added = new TComHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                                HRESULT, LPCWSTR>(
      IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
      [this, alive = std::weak_ptr<bool>(alive_)](HRESULT, LPCWSTR) {
        if (alive.expired()) return S_OK;
        // Without the hook (an error) the host still shows pages: commands then come as plain
        // navigations, with no sender, and are refused.
        RunLater(0, [this] { HookAdded(); });
        return S_OK;
      });
  if (FAILED(webview_->AddScriptToExecuteOnDocumentCreated(WideText(hook), added)))
    RunLater(0, [this] { HookAdded(); });
  added->Release();

  AddComHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                ICoreWebView2NavigationStartingEventArgs*>(
      IID_ICoreWebView2NavigationStartingEventHandler,
      [this](auto* handler, auto* token) {
        return webview_->add_NavigationStarting(handler, token);
      },
      [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        NavigationStarting(args, true);
        return S_OK;
      },
      &navigationStarting_);
  AddComHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                ICoreWebView2NavigationStartingEventArgs*>(
      IID_ICoreWebView2NavigationStartingEventHandler,
      [this](auto* handler, auto* token) {
        return webview_->add_FrameNavigationStarting(handler, token);
      },
      [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        NavigationStarting(args, false);
        return S_OK;
      },
      &frameNavigationStarting_);
  AddComHandler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                ICoreWebView2WebMessageReceivedEventArgs*>(
      IID_ICoreWebView2WebMessageReceivedEventHandler,
      [this](auto* handler, auto* token) {
        return webview_->add_WebMessageReceived(handler, token);
      },
      [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
        MessageReceived(0, nullptr, args);
        return S_OK;
      },
      &message_);
  // No window of the runtime's own opens beside the host's.
  AddComHandler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                ICoreWebView2NewWindowRequestedEventArgs*>(
      IID_ICoreWebView2NewWindowRequestedEventHandler,
      [this](auto* handler, auto* token) {
        return webview_->add_NewWindowRequested(handler, token);
      },
      [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
        args->put_Handled(TRUE);
        return S_OK;
      },
      &newWindow_);
  if (webview4_) {
    AddComHandler<ICoreWebView2FrameCreatedEventHandler, ICoreWebView2*,
                  ICoreWebView2FrameCreatedEventArgs*>(
        IID_ICoreWebView2FrameCreatedEventHandler,
        [this](auto* handler, auto* token) {
          return webview4_->add_FrameCreated(handler, token);
        },
        [this](ICoreWebView2*, ICoreWebView2FrameCreatedEventArgs* args) {
          FrameCreated(args, 0);
          return S_OK;
        },
        &frameCreated_);
  }
}

WebView2Browser::~WebView2Browser() {
  for (auto& [id, frame] : frames_) RemoveFrameHandlers(frame);
  webview_->remove_NavigationStarting(navigationStarting_);
  webview_->remove_FrameNavigationStarting(frameNavigationStarting_);
  webview_->remove_WebMessageReceived(message_);
  webview_->remove_NewWindowRequested(newWindow_);
  if (webview4_) webview4_->remove_FrameCreated(frameCreated_);
}

void WebView2Browser::Navigate(const std::u16string& url) {
  if (!hookAdded_) {
    waitingNavigations_.push_back(url);
    return;
  }
  RunLater(0, [this, url] { webview_->Navigate(WideText(url)); });
}

void WebView2Browser::ExecuteJavascript(const std::u16string& script) {
  // Never from inside one of the runtime's events, where a handler may have asked for it.
  RunLater(0, [this, script] { webview_->ExecuteScript(WideText(script), nullptr); });
}

void WebView2Browser::RunLater(int milliseconds, std::function<void()> action) {
  timers_.RunLater(milliseconds, std::move(action));
}

void WebView2Browser::HookAdded() {
  if (hookAdded_) return;
  hookAdded_ = true;
  for (const std::u16string& url : std::exchange(waitingNavigations_, {}))
    webview_->Navigate(WideText(url));
}

std::u16string WebView2Browser::TopSource() const {
  return TakeText([this](LPWSTR* text) { return webview_->get_Source(text); });
}

void WebView2Browser::NavigationStarting(ICoreWebView2NavigationStartingEventArgs* args,
                                         bool mainFrame) {
  // The runtime never says who started a navigation: it comes with no sender, and a command
  // only the engine reports is refused.
  TPageRequest request;
  request.URL = TakeText([args](LPWSTR* text) { return args->get_Uri(text); });
  request.TopURL = TopSource();
  request.MainFrame = mainFrame;
  const bool load = OnPageRequest && OnPageRequest(request).Load &&
                    EngineLoadsScheme(SchemeOf(request.URL));
  if (!load) args->put_Cancel(TRUE);
}

void WebView2Browser::FrameCreated(ICoreWebView2FrameCreatedEventArgs* args, int parent) {
  ICoreWebView2Frame* object = nullptr;
  if (FAILED(args->get_Frame(&object)) || !object) return;
  Frame frame;
  frame.object = TComPtr<ICoreWebView2Frame>(object);
  object->Release();
  frame.parent = parent;
  const int id = nextFrame_++;

  AddComHandler<ICoreWebView2FrameDestroyedEventHandler, ICoreWebView2Frame*, IUnknown*>(
      IID_ICoreWebView2FrameDestroyedEventHandler,
      [&](auto* handler, auto* token) { return frame.object->add_Destroyed(handler, token); },
      [this, id](ICoreWebView2Frame*, IUnknown*) {
        FrameDestroyed(id);
        return S_OK;
      },
      &frame.destroyed);
  // Frames of runtimes too old to report their messages or their own frames send nothing the
  // host can vouch for.
  if (const auto frame2 = TComPtr<ICoreWebView2Frame2>::Query(object, IID_ICoreWebView2Frame2)) {
    AddComHandler<ICoreWebView2FrameWebMessageReceivedEventHandler, ICoreWebView2Frame*,
                  ICoreWebView2WebMessageReceivedEventArgs*>(
        IID_ICoreWebView2FrameWebMessageReceivedEventHandler,
        [&](auto* handler, auto* token) { return frame2->add_WebMessageReceived(handler, token); },
        [this, id](ICoreWebView2Frame* sender, ICoreWebView2WebMessageReceivedEventArgs* args) {
          MessageReceived(id, sender, args);
          return S_OK;
        },
        &frame.message);
    // A new document: the frame's address is unknown again until its hook says it is there.
    AddComHandler<ICoreWebView2FrameContentLoadingEventHandler, ICoreWebView2Frame*,
                  ICoreWebView2ContentLoadingEventArgs*>(
        IID_ICoreWebView2FrameContentLoadingEventHandler,
        [&](auto* handler, auto* token) { return frame2->add_ContentLoading(handler, token); },
        [this, id](ICoreWebView2Frame*, ICoreWebView2ContentLoadingEventArgs*) {
          if (const auto found = frames_.find(id); found != frames_.end())
            found->second.document.clear();
          return S_OK;
        },
        &frame.loading);
  }
  if (const auto frame7 = TComPtr<ICoreWebView2Frame7>::Query(object, IID_ICoreWebView2Frame7)) {
    AddComHandler<ICoreWebView2FrameChildFrameCreatedEventHandler, ICoreWebView2Frame*,
                  ICoreWebView2FrameCreatedEventArgs*>(
        IID_ICoreWebView2FrameChildFrameCreatedEventHandler,
        [&](auto* handler, auto* token) { return frame7->add_FrameCreated(handler, token); },
        [this, id](ICoreWebView2Frame*, ICoreWebView2FrameCreatedEventArgs* args) {
          FrameCreated(args, id);
          return S_OK;
        },
        &frame.children);
  }
  frames_.emplace(id, std::move(frame));
}

void WebView2Browser::RemoveFrameHandlers(Frame& frame) {
  frame.object->remove_Destroyed(frame.destroyed);
  if (const auto frame2 =
          TComPtr<ICoreWebView2Frame2>::Query(frame.object.get(), IID_ICoreWebView2Frame2)) {
    frame2->remove_WebMessageReceived(frame.message);
    frame2->remove_ContentLoading(frame.loading);
  }
  if (const auto frame7 =
          TComPtr<ICoreWebView2Frame7>::Query(frame.object.get(), IID_ICoreWebView2Frame7))
    frame7->remove_FrameCreated(frame.children);
}

void WebView2Browser::FrameDestroyed(int id) {
  const auto found = frames_.find(id);
  if (found == frames_.end()) return;
  // Kept until the handlers are gone: one of them is running.
  Frame frame = std::move(found->second);
  frames_.erase(found);
  RemoveFrameHandlers(frame);
}

std::vector<std::u16string> WebView2Browser::SenderChain(int frame,
                                                         const std::u16string& source) const {
  std::vector<std::u16string> chain = {source};
  // Each frame above the sender as the host knows it; one it does not know (gone, or holding
  // a document that has not said where it is) vouches for nothing, and nor does the chain.
  for (int steps = 0; frame != 0; ++steps) {
    const auto found = frames_.find(frame);
    if (found == frames_.end() || steps > 100) return {};
    frame = found->second.parent;
    if (frame == 0) break;
    const auto parent = frames_.find(frame);
    if (parent == frames_.end() || parent->second.document.empty()) return {};
    chain.push_back(parent->second.document);
  }
  return chain;
}

void WebView2Browser::MessageReceived(int frame, ICoreWebView2Frame* sender,
                                      ICoreWebView2WebMessageReceivedEventArgs* args) {
  const std::u16string source =
      TakeText([args](LPWSTR* text) { return args->get_Source(text); });
  const auto message =
      ReadPageMessage(TakeText([args](LPWSTR* text) { return args->get_WebMessageAsJson(text); }));
  if (!message) return;

  // Only the frame object the host holds vouches for the sender; a message that arrives for a
  // frame it no longer holds, or from another object, for no one.
  bool vouched = !source.empty();
  if (frame != 0) {
    const auto found = frames_.find(frame);
    vouched = vouched && found != frames_.end() && SameObject(found->second.object.get(), sender);
    if (vouched) found->second.document = source;
  }

  const auto report = PageReportNamed(message->Kind);
  if (!report) return;
  TPageRequest request;
  request.Report = report;
  request.URL = message->Url;
  request.TopURL = TopSource();
  if (vouched) {
    request.SourceChain = SenderChain(frame, source);
    // A frame's chain ends with the top document, as the runtime shows it.
    if (frame != 0 && !request.SourceChain.empty()) request.SourceChain.push_back(request.TopURL);
  }
  request.WindowFeatures = message->Features;
  request.Sender = this;
  if (!OnPageRequest) return;
  // What a pop-up or a print would carry out has no window here yet.
  OnPageRequest(request);
}

}  // namespace dochost
