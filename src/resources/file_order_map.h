#pragma once
// A string-keyed map that keeps the order in which keys were first added (the order of
// the file a configuration was read from). Lookups are hashed.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovu::Bundle {

template <class V>
class FileOrderMap {
 public:
  using Item = std::pair<std::string, V>;

  // Adds the key at the end when absent.
  V& operator[](const std::string& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return items_[it->second].second;
    index_.emplace(key, items_.size());
    items_.emplace_back(key, V{});
    return items_.back().second;
  }
  V* Find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const V* Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) > 0; }
  bool Erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    return true;
  }
  // Removes every item `pred(key, value)` holds for, keeping the order of the rest.
  template <class Pred>
  size_t EraseIf(Pred pred) {
    const size_t before = items_.size();
    std::erase_if(items_, [&](Item& i) { return pred(i.first, i.second); });
    if (items_.size() != before) Reindex();
    return before - items_.size();
  }
  void Clear() {
    items_.clear();
    index_.clear();
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  void Reindex() {
    index_.clear();
    for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].first, i);
  }
  std::vector<Item> items_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace Tovu::Bundle
