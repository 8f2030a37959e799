#pragma once

// A WebView2 event or completion handler made from a function: the COM object the runtime
// holds, counting its references, answering for IUnknown and its one interface.

#include <WebView2.h>

#include <functional>
#include <utility>

namespace dochost {

template <typename Interface, typename... Args>
class TComHandler final : public Interface {
 public:
  TComHandler(const IID& iid, std::function<HRESULT(Args...)> call)
      : iid_(iid), call_(std::move(call)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return call_(args...); }

 private:
  ~TComHandler() = default;
  ULONG references_ = 1;
  const IID& iid_;
  std::function<HRESULT(Args...)> call_;
};

// Registers a handler made from `call` through `add` (a runtime's add_… method bound to its
// object), giving up the maker's reference: the runtime holds what it keeps.
template <typename Interface, typename... Args, typename Add, typename Call>
HRESULT AddComHandler(const IID& iid, Add add, Call call, EventRegistrationToken* token) {
  auto* handler = new TComHandler<Interface, Args...>(iid, std::move(call));
  const HRESULT result = add(handler, token);
  handler->Release();
  return result;
}

// A reference to a COM object, released with it.
template <typename Interface>
class TComPtr {
 public:
  TComPtr() = default;
  // Takes a reference of its own.
  explicit TComPtr(Interface* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  TComPtr(const TComPtr& other) : TComPtr(other.object_) {}
  TComPtr& operator=(TComPtr other) {
    std::swap(object_, other.object_);
    return *this;
  }
  ~TComPtr() {
    if (object_) object_->Release();
  }
  // The interface `iid` of `object`, or none.
  template <typename Other>
  static TComPtr Query(Other* object, const IID& iid) {
    TComPtr result;
    if (object) object->QueryInterface(iid, reinterpret_cast<void**>(&result.object_));
    return result;
  }
  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  Interface* object_ = nullptr;
};

}  // namespace dochost
