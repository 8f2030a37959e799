#pragma once

// The browser control over a WebView2 web view made elsewhere: it adds the navigation hook
// before the first navigation, hands every navigation the runtime reports and every message
// the hook posts to the host as a request, with the sender the runtime vouches for, and
// carries out the answer. It decides nothing itself.

#include <WebView2.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "platform/win/ComHandler.h"
#include "platform/win/MessageTimers.h"

namespace dochost {

class WebView2Browser : public TTMSFMXWebBrowser {
 public:
  // Registers its handlers with `webview` and adds the hook; navigates once the runtime has
  // added it.
  explicit WebView2Browser(ICoreWebView2* webview);
  ~WebView2Browser() override;
  WebView2Browser(const WebView2Browser&) = delete;
  WebView2Browser& operator=(const WebView2Browser&) = delete;

  void Navigate(const std::u16string& url) override;
  void ExecuteJavascript(const std::u16string& script) override;
  void RunLater(int milliseconds, std::function<void()> action) override;

  // How many frames the browser keeps handlers with.
  std::size_t FramesKept() const { return frames_.size(); }

 private:
  // A frame the runtime reported, with the address of the document it holds as the runtime
  // gave it with the frame's last message (empty while none came since it began to load one).
  struct Frame {
    TComPtr<ICoreWebView2Frame> object;
    int parent = 0;  // 0: the top document
    std::u16string document;
    EventRegistrationToken destroyed = {};
    EventRegistrationToken message = {};
    EventRegistrationToken loading = {};
    EventRegistrationToken children = {};
  };

  void HookAdded();
  void NavigationStarting(ICoreWebView2NavigationStartingEventArgs* args, bool mainFrame);
  void FrameCreated(ICoreWebView2FrameCreatedEventArgs* args, int parent);
  void FrameDestroyed(int id);
  void MessageReceived(int frame, ICoreWebView2Frame* sender,
                       ICoreWebView2WebMessageReceivedEventArgs* args);
  std::vector<std::u16string> SenderChain(int frame, const std::u16string& source) const;
  std::u16string TopSource() const;
  void RemoveFrameHandlers(Frame& frame);

  TMessageTimers timers_;
  // Gone with the browser: what the runtime answers later then finds no one.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  TComPtr<ICoreWebView2> webview_;
  TComPtr<ICoreWebView2_4> webview4_;
  EventRegistrationToken navigationStarting_ = {};
  EventRegistrationToken frameNavigationStarting_ = {};
  EventRegistrationToken message_ = {};
  EventRegistrationToken frameCreated_ = {};
  EventRegistrationToken newWindow_ = {};
  bool hookAdded_ = false;
  std::vector<std::u16string> waitingNavigations_;
  std::map<int, Frame> frames_;
  int nextFrame_ = 1;
};

}  // namespace dochost
