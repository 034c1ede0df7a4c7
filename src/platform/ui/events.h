#pragma once
// Toolkit events. A listener list dispatches over a snapshot: a listener may add or
// remove listeners (removed ones that have not run yet are skipped) and may dispose the
// object it listens on (the rest of the dispatch is then dropped).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Object;

// Key codes of the keys the toolkit knows by number.
namespace keys {
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kMinus = 45;
constexpr int kPeriod = 46;
constexpr int kDigit0 = 48;
constexpr int kDigit9 = 57;
constexpr int kDelete = 127;
constexpr int kKeypad0 = 256;
constexpr int kKeypad9 = 265;
constexpr int kKeypadPeriod = 266;
}  // namespace keys

struct InputEvent {
  int keyCode = 0;
  char32_t character = 0;  // 0 for keys that type nothing
  float x = 0, y = 0;      // pointer position in root coordinates
};

class EventContext {
 public:
  Object* sender = nullptr;     // the object whose listeners run now
  Object* initiator = nullptr;  // where the event started (clicks bubble up to parents)
  InputEvent* inputEvent = nullptr;

  void PreventDefault() { defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  void StopPropagation() { stopped_ = true; }
  bool isPropagationStopped() const { return stopped_; }

 private:
  bool defaultPrevented_ = false;
  bool stopped_ = false;
};

using ListenerId = uint64_t;

class EventListener {
 public:
  using Callback0 = std::function<void()>;
  using Callback1 = std::function<void(EventContext&)>;

  ListenerId Add(Callback0 fn) { return Insert(nullptr, std::move(fn), {}, false); }
  ListenerId Add(Callback1 fn) { return Insert(nullptr, {}, std::move(fn), false); }
  // A listener known by `key` (for example the address of a static handler), so that it
  // can be removed without keeping its id.
  ListenerId Add(const void* key, Callback1 fn) { return Insert(key, {}, std::move(fn), false); }
  // Capture listeners run before the bubble listeners and before the object's own
  // handling of the event (a key filter on a text input, for example).
  ListenerId AddCapture(Callback1 fn) { return Insert(nullptr, {}, std::move(fn), true); }
  ListenerId AddCapture(const void* key, Callback1 fn) { return Insert(key, {}, std::move(fn), true); }

  bool Remove(ListenerId id);
  // Every bubble listener added with `key`.
  bool Remove(const void* key);
  bool RemoveCapture(const void* key);
  void Clear();

  bool isEmpty() const;
  size_t Count() const;          // bubble listeners
  size_t CaptureCount() const;   // capture listeners
  size_t CountOf(const void* key, bool capture = false) const;

  // Runs the listeners of one phase. The caller keeps the sender alive.
  void Call(EventContext& context, bool capturePhase) const;

 private:
  struct Entry {
    ListenerId id;
    const void* key;
    bool capture;
    bool alive = true;
    Callback0 fn0;
    Callback1 fn1;
  };
  ListenerId Insert(const void* key, Callback0 fn0, Callback1 fn1, bool capture);
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace ui
