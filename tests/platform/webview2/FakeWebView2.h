/*
 * The fakes form three layers: a reference-counted COM base, a per-event handler table, and the
 * web view and frame objects built from both. The control registers through the add_ methods. A
 * test then calls Post, Create, StartNavigation and the like, which build the arguments, raise the
 * event and read back what the handlers set. All raises of one web view and its frames go through
 * a single counter, which lets Navigate and ExecuteScript tell whether they were called from
 * inside a handler. Objects start with one reference that belongs to whoever created them, and
 * frames must not raise events once their web view is gone.
 */
#pragma once

// An in-process stand-in for the WebView2 runtime's objects the browser control uses: a web
// view, its frames and the events' arguments. The test raises the events as the runtime would;
// the fakes record what the control asked of them, and whether it asked from inside an event.

#include <WebView2.h>

#include <map>
#include <string>
#include <vector>

#include "tests/platform/webview2/Stubs.h"

namespace dochost::testing {

// Text as the runtime hands it over: the receiver frees it with CoTaskMemFree.
inline LPWSTR RuntimeText(const std::wstring& text) {
  // The size is in bytes and leaves room for the terminator: "abc" needs 4 characters, 8 bytes
  // with the 2-byte wchar_t of Windows.
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  text.copy(copy, text.size());
  // std::wstring::copy writes no terminator, so it is added here.
  copy[text.size()] = L'\0';
  return copy;
}

// Reference counting and QueryInterface for a fake that answers for the interfaces `iids`,
// all of them one chain of single inheritance ending in `Top`.
template <typename Top>
class TFakeObject : public Top {
 public:
  // Only the addresses are kept, so the IIDs must outlive the object; the SDK's global constants
  // do.
  explicit TFakeObject(std::vector<const IID*> iids) : iids_(std::move(iids)) {}
  // Must stay virtual: Release deletes through this base, and the derived fakes own strings,
  // vectors and handler tables.
  virtual ~TFakeObject() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    bool known = IsEqualIID(iid, IID_IUnknown);
    for (const IID* answered : iids_) known = known || IsEqualIID(iid, *answered);
    if (!known) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Top*>(this);
    // The caller receives a reference of its own and must release it.
    AddRef();
    return S_OK;
  }
  // A plain increment, not an interlocked one, so references must be taken and dropped on a single
  // thread.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because the member no longer exists after the delete.
    const ULONG left = --references;
    if (left == 0) delete this;
    return left;
  }
  // Starts at one for the creator, who therefore calls Release and not delete. Public so that a
  // test can check that the control gave back what it took.
  ULONG references = 1;

 private:
  std::vector<const IID*> iids_;
};

// The handlers registered for one event.
template <typename Handler>
class TFakeEvent {
 public:
  // Drops the references of handlers that were still registered; removed ones have left the map
  // already.
  ~TFakeEvent() {
    for (auto& [token, handler] : handlers_) handler->Release();
  }
  // Takes a reference on the handler and gives out tokens from 1 upwards. Adding the same handler
  // twice makes two entries with separate tokens, and it then runs twice per raise.
  HRESULT Add(Handler* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_INVALIDARG;
    handler->AddRef();
    token->value = ++next_;
    handlers_[token->value] = handler;
    return S_OK;
  }
  // An unknown or already removed token is accepted with S_OK, so a double removal goes unnoticed
  // here and changes nothing.
  HRESULT Remove(EventRegistrationToken token) {
    const auto found = handlers_.find(token.value);
    if (found == handlers_.end()) return S_OK;
    found->second->Release();
    handlers_.erase(found);
    return S_OK;
  }
  // Calls the handlers in the order they were added and ignores their results. Args are deduced
  // from the call, which is why callers cast to the exact interface pointers.
  template <typename... Args>
  void Raise(int& inEvent, Args... args) {
    // The runtime holds each handler while it runs, which may remove it.
    const auto handlers = handlers_;
    // Copying the map copies bare pointers only; without these references a handler that removes
    // itself could be destroyed in the middle of its own Invoke.
    for (auto& [token, handler] : handlers) handler->AddRef();
    // A count rather than a flag, so that raises can nest: an event raised from a handler takes it
    // from 1 to 2 and back to 1, still inside the outer one.
    ++inEvent;
    // Runs over the copy: a handler removed by an earlier one in this raise is still called, and
    // one added meanwhile waits for the next raise.
    for (auto& [token, handler] : handlers) handler->Invoke(args...);
    --inEvent;
    for (auto& [token, handler] : handlers) handler->Release();
  }
  std::size_t Count() const { return handlers_.size(); }

 private:
  // Keyed by token value. Tokens only grow, so the map's order is the order of registration.
  std::map<std::int64_t, Handler*> handlers_;
  std::int64_t next_ = 0;
};

class FakeNavigationArgs : public TFakeObject<StubICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit FakeNavigationArgs(std::wstring u)
      : TFakeObject({&IID_ICoreWebView2NavigationStartingEventArgs}), uri(std::move(u)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    *out = RuntimeText(uri);
    return S_OK;
  }
  // With several handlers the last value written stands.
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
    cancel = value;
    return S_OK;
  }
  std::wstring uri;
  BOOL cancel = FALSE;
};

// Serves messages of the top document and of frames alike. The source is whatever the test passes
// in, not looked up from the sending object.
class FakeMessageArgs : public TFakeObject<StubICoreWebView2WebMessageReceivedEventArgs> {
 public:
  FakeMessageArgs(std::wstring s, std::wstring j)
      : TFakeObject({&IID_ICoreWebView2WebMessageReceivedEventArgs}),
        source(std::move(s)), json(std::move(j)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override {
    *out = RuntimeText(source);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* out) override {
    *out = RuntimeText(json);
    return S_OK;
  }
  std::wstring source;
  std::wstring json;
};

class FakeNewWindowArgs : public TFakeObject<StubICoreWebView2NewWindowRequestedEventArgs> {
 public:
  FakeNewWindowArgs() : TFakeObject({&IID_ICoreWebView2NewWindowRequestedEventArgs}) {}
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    handled = value;
    return S_OK;
  }
  BOOL handled = FALSE;
};

class FakeFrame;

// Borrows the frame without taking a reference, so the frame must outlive these arguments.
class FakeFrameCreatedArgs : public TFakeObject<StubICoreWebView2FrameCreatedEventArgs> {
 public:
  explicit FakeFrameCreatedArgs(ICoreWebView2Frame* f)
      : TFakeObject({&IID_ICoreWebView2FrameCreatedEventArgs}), frame(f) {}
  HRESULT STDMETHODCALLTYPE get_Frame(ICoreWebView2Frame** out) override {
    // The receiver gets a reference of its own, which it releases when it stops tracking the
    // frame.
    frame->AddRef();
    *out = frame;
    return S_OK;
  }
  ICoreWebView2Frame* frame;
};

class FakeFrame : public TFakeObject<StubICoreWebView2Frame7> {
 public:
  explicit FakeFrame(int& inEventOf)
      : TFakeObject({&IID_ICoreWebView2Frame, &IID_ICoreWebView2Frame2, &IID_ICoreWebView2Frame3,
                     &IID_ICoreWebView2Frame4, &IID_ICoreWebView2Frame5, &IID_ICoreWebView2Frame6,
                     &IID_ICoreWebView2Frame7}),
        inEvent(inEventOf) {}

  HRESULT STDMETHODCALLTYPE add_Destroyed(ICoreWebView2FrameDestroyedEventHandler* h,
                                          EventRegistrationToken* t) override {
    return destroyed.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_Destroyed(EventRegistrationToken t) override {
    return destroyed.Remove(t);
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
      ICoreWebView2FrameWebMessageReceivedEventHandler* h, EventRegistrationToken* t) override {
    return messages.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken t) override {
    return messages.Remove(t);
  }
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2FrameContentLoadingEventHandler* h,
                                               EventRegistrationToken* t) override {
    return loading.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken t) override {
    return loading.Remove(t);
  }
  HRESULT STDMETHODCALLTYPE add_FrameCreated(ICoreWebView2FrameChildFrameCreatedEventHandler* h,
                                             EventRegistrationToken* t) override {
    return children.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_FrameCreated(EventRegistrationToken t) override {
    return children.Remove(t);
  }

  // What the runtime does: a message of the document `source` in this frame, as `sender`
  // (this frame unless the test says otherwise).
  void Post(const std::wstring& source, const std::wstring& json,
            ICoreWebView2Frame* sender = nullptr) {
    // The arguments are born with one reference, released after the raise; they live on only if a
    // handler took another.
    auto* args = new FakeMessageArgs(source, json);
    // A different sender still reaches the handlers registered on this frame, which is how a test
    // presents a frame object the control has not been told of.
    messages.Raise(inEvent, sender ? sender : static_cast<ICoreWebView2Frame*>(this),
                   static_cast<ICoreWebView2WebMessageReceivedEventArgs*>(args));
    args->Release();
  }
  // Passes null arguments, so a handler can rely on the sender alone.
  void StartLoading() {
    loading.Raise(inEvent, static_cast<ICoreWebView2Frame*>(this),
                  static_cast<ICoreWebView2ContentLoadingEventArgs*>(nullptr));
  }
  // Only raises the event: the object lives on while references remain, and its handlers stay
  // registered unless the control removes them.
  void Destroy() {
    destroyed.Raise(inEvent, static_cast<ICoreWebView2Frame*>(this),
                    static_cast<IUnknown*>(nullptr));
  }
  // Reports the child to this frame's handlers. The parent keeps no record of it, so tracking the
  // nesting is left to the control.
  void Create(FakeFrame* child) {
    auto* args = new FakeFrameCreatedArgs(child);
    children.Raise(inEvent, static_cast<ICoreWebView2Frame*>(this),
                   static_cast<ICoreWebView2FrameCreatedEventArgs*>(args));
    args->Release();
  }
  // One handler on each of the four events gives 4; 0 means the control has let go of the frame.
  std::size_t Handlers() const {
    return destroyed.Count() + messages.Count() + loading.Count() + children.Count();
  }

  // Refers to the web view's counter, so a call to the web view from a frame's handler also counts
  // as made inside an event.
  int& inEvent;
  TFakeEvent<ICoreWebView2FrameDestroyedEventHandler> destroyed;
  TFakeEvent<ICoreWebView2FrameWebMessageReceivedEventHandler> messages;
  TFakeEvent<ICoreWebView2FrameContentLoadingEventHandler> loading;
  TFakeEvent<ICoreWebView2FrameChildFrameCreatedEventHandler> children;
};

class FakeWebView : public TFakeObject<StubICoreWebView2_4> {
 public:
  FakeWebView()
      : TFakeObject({&IID_ICoreWebView2, &IID_ICoreWebView2_2, &IID_ICoreWebView2_3,
                     &IID_ICoreWebView2_4}) {}

  // Records the script and leaves the completion pending until AnswerScript, so a test can look at
  // what the control does while it waits.
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    calls.push_back(L"AddScript");
    scripts.push_back(script);
    if (handler) handler->AddRef();
    // A null handler is stored too, which keeps entry n here matched to entry n of the scripts.
    scriptAdded.push_back(handler);
    return S_OK;
  }
  // The runtime's answer to the n-th AddScriptToExecuteOnDocumentCreated.
  void AnswerScript(std::size_t n, HRESULT result) {
    // Each index can be answered once, and only if a handler was given; at() throws for an index
    // that was never requested.
    auto* handler = scriptAdded.at(n);
    // The completion counts as an event, so a Navigate made directly from it is counted as well.
    ++inEvent;
    handler->Invoke(result, L"1");
    --inEvent;
    handler->Release();
    // Cleared so that the destructor does not release the handler a second time.
    scriptAdded[n] = nullptr;
  }
  // Only records the call: it raises no navigation event and leaves the source as it was.
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    calls.push_back(std::wstring(L"Navigate ") + uri);
    if (inEvent) ++calledInEvent;
    return S_OK;
  }
  // The completion handler is neither kept nor called, so code waiting for a script's result would
  // get none.
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                          ICoreWebView2ExecuteScriptCompletedHandler*) override {
    calls.push_back(std::wstring(L"ExecuteScript ") + script);
    if (inEvent) ++calledInEvent;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override {
    *out = RuntimeText(source);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return navigationStarting.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken t) override {
    return navigationStarting.Remove(t);
  }
  // Has the same handler type as the main frame's event but a table of its own, so the control can
  // tell the two apart.
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
      ICoreWebView2NavigationStartingEventHandler* h, EventRegistrationToken* t) override {
    return frameNavigationStarting.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken t) override {
    return frameNavigationStarting.Remove(t);
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return messages.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken t) override {
    return messages.Remove(t);
  }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return newWindow.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken t) override {
    return newWindow.Remove(t);
  }
  HRESULT STDMETHODCALLTYPE add_FrameCreated(ICoreWebView2FrameCreatedEventHandler* h,
                                             EventRegistrationToken* t) override {
    return frameCreated.Add(h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_FrameCreated(EventRegistrationToken t) override {
    return frameCreated.Remove(t);
  }

  // The runtime's events, as the test raises them.
  BOOL StartNavigation(const std::wstring& uri, bool mainFrame) {
    auto* args = new FakeNavigationArgs(uri);
    (mainFrame ? navigationStarting : frameNavigationStarting)
        .Raise(inEvent, static_cast<ICoreWebView2*>(this),
               static_cast<ICoreWebView2NavigationStartingEventArgs*>(args));
    // Read before the Release, which may delete the arguments. It stays FALSE if no handler
    // cancelled.
    const BOOL cancel = args->cancel;
    args->Release();
    return cancel;
  }
  // The document's address travels in the arguments alone; a test that changes the top page must
  // set the source member as well.
  void Post(const std::wstring& documentSource, const std::wstring& json) {
    auto* args = new FakeMessageArgs(documentSource, json);
    messages.Raise(inEvent, static_cast<ICoreWebView2*>(this),
                   static_cast<ICoreWebView2WebMessageReceivedEventArgs*>(args));
    args->Release();
  }
  BOOL RequestNewWindow() {
    auto* args = new FakeNewWindowArgs();
    newWindow.Raise(inEvent, static_cast<ICoreWebView2*>(this),
                    static_cast<ICoreWebView2NewWindowRequestedEventArgs*>(args));
    const BOOL handled = args->handled;
    args->Release();
    return handled;
  }
  // Reports a frame directly below the top document; deeper ones are reported through their parent
  // frame's Create.
  void Create(FakeFrame* frame) {
    auto* args = new FakeFrameCreatedArgs(frame);
    frameCreated.Raise(inEvent, static_cast<ICoreWebView2*>(this),
                       static_cast<ICoreWebView2FrameCreatedEventArgs*>(args));
    args->Release();
  }
  // Counts event registrations only, not script completions still waiting for an answer.
  std::size_t Handlers() const {
    return navigationStarting.Count() + frameNavigationStarting.Count() + messages.Count() +
           newWindow.Count() + frameCreated.Count();
  }

  // Releases completions that were never answered; the event tables release their own handlers.
  ~FakeWebView() override {
    for (auto* handler : scriptAdded)
      if (handler) handler->Release();
  }

  int inEvent = 0;
  // Counts Navigate and ExecuteScript calls made while inEvent was above zero; adding a script is
  // not counted.
  int calledInEvent = 0;
  std::wstring source;
  // Calls in the order they came, with their argument where there is one, such as "Navigate "
  // followed by the address; AddScript is noted without its text.
  std::vector<std::wstring> calls;
  std::vector<std::wstring> scripts;
  std::vector<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*> scriptAdded;
  TFakeEvent<ICoreWebView2NavigationStartingEventHandler> navigationStarting;
  TFakeEvent<ICoreWebView2NavigationStartingEventHandler> frameNavigationStarting;
  TFakeEvent<ICoreWebView2WebMessageReceivedEventHandler> messages;
  TFakeEvent<ICoreWebView2NewWindowRequestedEventHandler> newWindow;
  TFakeEvent<ICoreWebView2FrameCreatedEventHandler> frameCreated;
};

}  // namespace dochost::testing
