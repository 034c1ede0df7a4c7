#pragma once
// Delegates: callables that know who they call, so handlers can be found and removed
// again by value.
//
//   using Handler = Delegate<void(const std::vector<Obj>*)>;
//   Handler a = Handler::Bind<&Launcher::Initialize>(this);   // receiver + member
//   Handler b = &FreeFunction;                                 // free function
//   Handler c = [this](const std::vector<Obj>* args) { ... };  // lambda
//
// Equality is by (receiver, operation):
//   - a member bound to a receiver equals every other delegate bound anew to the same
//     receiver and member (the receiver is compared as the member's own class);
//   - a free function equals every delegate of the same function;
//   - a lambda (any other callable) gets an identity when it is wrapped; copies of that
//     delegate share it and compare equal, a second wrap of the same lambda does not.
// An empty delegate equals only another empty one and is false in a boolean test;
// calling it throws ArgumentNull. A delegate does not keep its receiver alive: whoever
// binds a member unbinds it before the receiver dies.
//
// MulticastDelegate keeps delegates in the order they were added (one may appear several
// times). RemoveLast takes out the last equal one; Invoke calls a snapshot taken when it
// starts, so a handler may add or remove handlers: that applies from the next Invoke.
// An error from a handler ends the Invoke and reaches the caller.
// Neither type locks: use them on one thread, or guard them.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/exceptions.h"

namespace Tovu {

namespace detail {
template <class M>
struct MemberOf;
template <class Rt, class C, class... P>
struct MemberOf<Rt (C::*)(P...)> { using Class = C; };
template <class Rt, class C, class... P>
struct MemberOf<Rt (C::*)(P...) noexcept> { using Class = C; };
template <class Rt, class C, class... P>
struct MemberOf<Rt (C::*)(P...) const> { using Class = const C; };
template <class Rt, class C, class... P>
struct MemberOf<Rt (C::*)(P...) const noexcept> { using Class = const C; };

// One address per member pointer: the identity of a bound operation.
template <auto M>
struct MemberTag {
  static constexpr char tag = 0;
};
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  using Function = R (*)(Args...);

  Delegate() = default;
  Delegate(std::nullptr_t) {}

  // A free function (or a static member function).
  Delegate(Function fn) {
    if (!fn) return;
    function_ = reinterpret_cast<void (*)()>(fn);
    op_ = reinterpret_cast<const void*>(fn);
    invoke_ = [](const Delegate& d, Args&&... a) -> R {
      return reinterpret_cast<Function>(d.function_)(std::forward<Args>(a)...);
    };
  }

  // Any other callable; it gets a fresh identity that its copies share.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_same_v<std::decay_t<F>, Function> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  Delegate(F&& f) {
    using Stored = std::decay_t<F>;
    auto stored = std::make_shared<Stored>(std::forward<F>(f));
    op_ = stored.get();
    callable_ = std::move(stored);
    invoke_ = [](const Delegate& d, Args&&... a) -> R {
      auto& fn = *static_cast<Stored*>(d.callable_.get());
      if constexpr (std::is_void_v<R>)
        std::invoke(fn, std::forward<Args>(a)...);
      else
        return std::invoke(fn, std::forward<Args>(a)...);
    };
  }

  // The member M called on `receiver`: Delegate<void(int)>::Bind<&Screen::OnCount>(this).
  template <auto M, class C>
  static Delegate Bind(C* receiver) {
    using Class = typename detail::MemberOf<decltype(M)>::Class;
    static_assert(std::is_invocable_r_v<R, decltype(M), Class*, Args...>, "member does not fit the signature");
    Delegate d;
    if (!receiver) return d;
    Class* self = receiver;  // compared as the member's class, also through a derived pointer
    d.receiver_ = const_cast<void*>(static_cast<const void*>(self));
    d.op_ = &detail::MemberTag<M>::tag;
    d.invoke_ = [](const Delegate& x, Args&&... a) -> R {
      Class* r = static_cast<Class*>(x.receiver_);
      if constexpr (std::is_void_v<R>)
        std::invoke(M, r, std::forward<Args>(a)...);
      else
        return std::invoke(M, r, std::forward<Args>(a)...);
    };
    return d;
  }

  R operator()(Args... args) const {
    if (!invoke_) throw ArgumentNull("delegate", "an empty delegate was called");
    return invoke_(*this, std::forward<Args>(args)...);
  }

  explicit operator bool() const noexcept { return invoke_ != nullptr; }

  // The bound receiver (members only) and the identity of the operation.
  const void* receiver() const noexcept { return receiver_; }
  const void* operation() const noexcept { return op_; }

  friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
    return a.receiver_ == b.receiver_ && a.op_ == b.op_;
  }
  friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return !a; }

 private:
  using Invoker = R (*)(const Delegate&, Args&&...);
  Invoker invoke_ = nullptr;
  void* receiver_ = nullptr;
  const void* op_ = nullptr;
  void (*function_)() = nullptr;
  std::shared_ptr<void> callable_;
};

template <class Sig>
class MulticastDelegate;

template <class... Args>
class MulticastDelegate<void(Args...)> {
 public:
  using Handler = Delegate<void(Args...)>;

  // An empty delegate is not added.
  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  // Removes the last handler equal to `handler`; false when there is none.
  bool RemoveLast(const Handler& handler) {
    for (size_t i = handlers_.size(); i-- > 0;)
      if (handlers_[i] == handler) {
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
  bool Contains(const Handler& handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
  }
  void Clear() { handlers_.clear(); }
  size_t Count() const noexcept { return handlers_.size(); }
  bool Empty() const noexcept { return handlers_.empty(); }
  const std::vector<Handler>& Handlers() const noexcept { return handlers_; }

  // Calls the handlers present when the call starts, in order.
  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) h(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace Tovu
