#pragma once
// PassList<Key, T>: shared entries by key, kept in the order their keys were first added,
// for managers that walk their entries once per frame while the entries' own callbacks
// add and remove entries.
//
//   PassList<int, Timer> timers;
//   timers.Set(7, timer);        // a new key goes last; a known key is replaced in place
//   timers.ForEach([&](int key, Timer& t) { ... });
//   timers.RemoveIf(7, &t);      // only while key 7 still holds t
//
// ForEach visits the entries present when it starts, in order: an entry removed or
// replaced meanwhile is skipped, one added or put in place meanwhile waits for the next
// walk. A value taken out during a walk stays alive until the outermost walk ends, so a
// callback may remove the very entry that is running. Walks may nest; an exception from
// the visitor ends the walk and reaches the caller, with the list left consistent.
// Not thread-safe.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovu {

template <class Key, class T>
class PassList {
 public:
  size_t Count() const { return index_.size(); }
  bool Contains(const Key& key) const { return index_.count(key) != 0; }

  // The value under `key`, or none.
  std::shared_ptr<T> Get(const Key& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : slots_[it->second].value;
  }

  // Stores `value` under `key` and returns the value it replaces (none for a new key).
  std::shared_ptr<T> Set(const Key& key, std::shared_ptr<T> value) {
    auto it = index_.find(key);
    if (it == index_.end()) {
      index_.emplace(key, slots_.size());
      slots_.push_back({key, std::move(value), walk_});
      return nullptr;
    }
    Slot& slot = slots_[it->second];
    std::shared_ptr<T> old = std::exchange(slot.value, std::move(value));
    slot.born = walk_;
    Retire(old);
    return old;
  }

  // Takes the entry out; returns its value (none for an unknown key).
  std::shared_ptr<T> Remove(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    Slot& slot = slots_[it->second];
    std::shared_ptr<T> old = std::move(slot.value);
    slot.value = nullptr;
    index_.erase(it);
    ++holes_;
    Retire(old);
    if (depth_ == 0) Compact();
    return old;
  }

  // Removes the entry only when `key` still holds `value`.
  bool RemoveIf(const Key& key, const T* value) {
    auto it = index_.find(key);
    if (it == index_.end() || slots_[it->second].value.get() != value) return false;
    Remove(key);
    return true;
  }

  void Clear() {
    index_.clear();
    if (depth_ == 0) {
      slots_.clear();
      holes_ = 0;
      return;
    }
    for (Slot& s : slots_) {
      if (!s.value) continue;
      Retire(s.value);
      s.value = nullptr;
      ++holes_;
    }
  }

  // fn(const Key&, T&) for every entry present when the walk starts, in order.
  template <class Fn>
  void ForEach(Fn&& fn) {
    struct Guard {
      PassList& list;
      ~Guard() {
        if (--list.depth_ == 0) {
          list.retired_.clear();
          if (list.holes_ > 0) list.Compact();
        }
      }
    } guard{*this};
    const uint64_t walk = ++walk_;
    ++depth_;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n && i < slots_.size(); ++i) {
      // Re-read the slot each time: the visitor may grow the vector.
      T* value = slots_[i].value.get();
      if (!value || slots_[i].born == walk) continue;
      const Key key = slots_[i].key;
      fn(key, *value);
    }
  }

  // The keys in order (a copy).
  std::vector<Key> Keys() const {
    std::vector<Key> out;
    out.reserve(index_.size());
    for (const Slot& s : slots_)
      if (s.value) out.push_back(s.key);
    return out;
  }

 private:
  struct Slot {
    Key key;
    std::shared_ptr<T> value;  // none: removed, waiting for compaction
    uint64_t born;             // the walk running (or last run) when it was set
  };

  void Retire(const std::shared_ptr<T>& value) {
    if (depth_ > 0 && value) retired_.push_back(value);
  }

  void Compact() {
    size_t out = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i].value) continue;
      if (out != i) slots_[out] = std::move(slots_[i]);
      index_[slots_[out].key] = out;
      ++out;
    }
    slots_.resize(out);
    holes_ = 0;
  }

  std::vector<Slot> slots_;
  std::unordered_map<Key, size_t> index_;
  std::vector<std::shared_ptr<T>> retired_;  // kept alive until the outermost walk ends
  size_t holes_ = 0;
  uint64_t walk_ = 0;
  int depth_ = 0;
};

}  // namespace Tovu
