/*
 * Stores listeners as shared entries and dispatches them by phase, capture or bubble, in the order
 * they were added. Removal both erases an entry and clears its alive flag, because a running Call
 * works on its own copy of the list and learns of removals only through that flag.
 */
#include "platform/ui/events.h"

#include <algorithm>

#include "platform/engine/per_run.h"

namespace ui {

namespace {
// Numbered afresh in every run; 0 stays "no listener".
engine::PerRun<ListenerId> g_lastListenerId;
ListenerId NextListenerId() { return ++*g_lastListenerId; }
}  // namespace

ListenerId EventListener::Insert(const void* key, Callback0 fn0, Callback1 fn1, bool capture) {
  // An empty callback is refused with id 0; Call relies on each entry having one of the two
  // functions.
  if (!fn0 && !fn1) return 0;
  auto e = std::make_shared<Entry>();
  e->id = NextListenerId();
  e->key = key;
  e->capture = capture;
  e->fn0 = std::move(fn0);
  e->fn1 = std::move(fn1);
  entries_.push_back(e);
  return e->id;
}

bool EventListener::Remove(ListenerId id) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->id == id) {
      entries_[i]->alive = false;
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

namespace {
template <class V, class P>
bool EraseMarked(V& entries, P match) {
  bool any = false;
  for (auto& e : entries)
    if (match(*e)) {
      e->alive = false;
      any = true;
    }
  std::erase_if(entries, [](const auto& e) { return !e->alive; });
  return any;
}
}  // namespace

bool EventListener::Remove(const void* key) {
  // Listeners added without a key store null, so a null key must not match them all.
  if (!key) return false;
  return EraseMarked(entries_, [key](const Entry& e) { return e.key == key && !e.capture; });
}

bool EventListener::RemoveCapture(const void* key) {
  if (!key) return false;
  return EraseMarked(entries_, [key](const Entry& e) { return e.key == key && e.capture; });
}

void EventListener::Clear() {
  for (auto& e : entries_) e->alive = false;
  entries_.clear();
}

bool EventListener::isEmpty() const { return entries_.empty(); }

size_t EventListener::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->capture; }));
}

size_t EventListener::CaptureCount() const { return entries_.size() - Count(); }

size_t EventListener::CountOf(const void* key, bool capture) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const auto& e) { return e->key == key && e->capture == capture; }));
}

void EventListener::Call(EventContext& context, bool capturePhase) const {
  if (entries_.empty()) return;
  // The copied pointers keep callbacks alive even if they remove themselves, and the loop no
  // longer touches entries_. Listeners added during the dispatch wait for the next Call.
  const auto snapshot = entries_;
  for (const auto& e : snapshot) {
    if (!e->alive || e->capture != capturePhase) continue;
    if (e->fn1)
      e->fn1(context);
    else
      e->fn0();
  }
}

}  // namespace ui
