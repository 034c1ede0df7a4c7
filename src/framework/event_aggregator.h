#pragma once
// A typed publish/subscribe aggregator: subscribers to an event type receive every
// object published with that (static) type.
//
//   EventAggregator events;
//   Subscription s = events.GetEvent<LanguageChanged>().Subscribe([](const LanguageChanged& e) { ... });
//   events.Publish(LanguageChanged{"en"});
//   s.Dispose();  // or let it go out of scope
//
// A Subscription ends when it is disposed or destroyed (it is move-only); keep it for as
// long as the handler should hear events. A publish calls a snapshot of the subscribers,
// so a handler may subscribe or dispose: that applies from the next publish. An error
// from a handler ends the publish and reaches the publisher. Streams are thread-safe;
// handlers run on the publishing thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovu {

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
  Subscription(Subscription&& o) noexcept : dispose_(std::exchange(o.dispose_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Dispose();
      dispose_ = std::exchange(o.dispose_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  // Idempotent.
  void Dispose() {
    if (auto d = std::exchange(dispose_, nullptr)) d();
  }
  bool IsActive() const noexcept { return static_cast<bool>(dispose_); }

 private:
  std::function<void()> dispose_;
};

// The stream of events of one type; a cheap handle that shares the stream.
template <class T>
class EventStream {
 public:
  using Handler = std::function<void(const T&)>;

  EventStream() : state_(std::make_shared<State>()) {}

  Subscription Subscribe(Handler handler) {
    if (!handler) return Subscription();
    uint64_t id;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      id = state_->nextId++;
      state_->handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
    }
    return Subscription([weak = std::weak_ptr<State>(state_), id] {
      if (auto s = weak.lock()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        std::erase_if(s->handlers, [id](const auto& h) { return h.first == id; });
      }
    });
  }

  void Publish(const T& event) const {
    std::vector<std::shared_ptr<Handler>> snapshot;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      snapshot.reserve(state_->handlers.size());
      for (const auto& h : state_->handlers) snapshot.push_back(h.second);
    }
    for (const auto& h : snapshot) (*h)(event);
  }

  size_t SubscriberCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->handlers.size();
  }

 private:
  struct State {
    std::mutex mutex;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::shared_ptr<Handler>>> handlers;
  };
  std::shared_ptr<State> state_;
};

class EventAggregator {
 public:
  template <class T>
  EventStream<T> GetEvent() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = streams_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<EventStream<T>>();
    return *std::static_pointer_cast<EventStream<T>>(slot);
  }

  template <class T>
  void Publish(const T& event) {
    GetEvent<T>().Publish(event);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> streams_;
};

}  // namespace Tovu
