#pragma once
// A dictionary that remembers insertion order: entries by key (a hash map) and by
// position (a list of pairs), the two always holding the same keys.
//
//   OrderedDictionary<int64_t, std::shared_ptr<View>> children;
//   children.Add(uid, view);            // position Count - 1
//   children[uid];                      // by key (KeyNotFound when missing)
//   children.At(0);                     // by position (ArgumentOutOfRange outside)
//   children.Set(uid, other);           // an existing key keeps its position
//   for (auto& [uid, view] : children)  // insertion order
//
// Keys are 64-bit integers or object references; a reference key may not be absent
// (ArgumentNull "key"). Keys() and Values() come in the map's own order, which need not
// be the insertion order. The untyped face (AddObj, GetObj, ...) takes keys and values
// as Obj and checks their types at run time. Not synchronised; SyncRoot() is a lock for
// callers that share one.
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/exceptions.h"
#include "framework/extensions.h"
#include "framework/obj.h"
#include "framework/type_name.h"

namespace Tovu {

// Key equality with the matching hash; either may be left empty to use the key's own.
template <class TKey>
struct KeyComparer {
  std::function<bool(const TKey&, const TKey&)> equals;
  std::function<size_t(const TKey&)> hash;
  explicit operator bool() const { return equals || hash; }
};

template <class TKey, class TValue>
class OrderedDictionary {
 public:
  using Pair = std::pair<TKey, TValue>;
  static constexpr int DefaultInitialCapacity = 0;

  OrderedDictionary() : OrderedDictionary(DefaultInitialCapacity) {}
  explicit OrderedDictionary(int capacity, KeyComparer<TKey> comparer = {})
      : _comparer(std::move(comparer)),
        _dictionary(0, Hasher{&_comparer}, Equal{&_comparer}),
        _initialCapacity(capacity) {
    if (capacity < 0) throw ArgumentOutOfRange("capacity", "'capacity' must be non-negative");
  }
  OrderedDictionary(const OrderedDictionary& o)
      : _comparer(o._comparer), _dictionary(0, Hasher{&_comparer}, Equal{&_comparer}), _initialCapacity(o._initialCapacity) {
    _dictionary.insert(o._dictionary.begin(), o._dictionary.end());
    _list = o._list;
  }
  OrderedDictionary& operator=(const OrderedDictionary& o) {
    if (this != &o) {
      OrderedDictionary copy(o);
      _comparer = copy._comparer;
      _dictionary = decltype(_dictionary)(0, Hasher{&_comparer}, Equal{&_comparer});
      _dictionary.insert(copy._dictionary.begin(), copy._dictionary.end());
      _list = std::move(copy._list);
      _initialCapacity = copy._initialCapacity;
    }
    return *this;
  }
  ~OrderedDictionary() { delete _syncRoot.load(); }

  static const std::string& KeyTypeName() { return TypeName<TKey>::Full(); }
  static const std::string& ValueTypeName() { return TypeName<TValue>::Full(); }
  static constexpr bool ValueTypeIsReferenceType = IsReferenceLikeV<TValue>;

  // ------------------------------------------------------------ typed operations

  // Adds at the end and returns the new entry's position; a key already present throws
  // DuplicateKey and changes nothing.
  int Add(const TKey& key, const TValue& value) {
    RequireKey(key);
    Reserve();
    if (!_dictionary.emplace(key, value).second) throw DuplicateKey(KeyText(key));
    _list.emplace_back(key, value);
    return Count() - 1;
  }

  // The value of `key`; KeyNotFound when missing.
  const TValue& operator[](const TKey& key) const {
    RequireKey(key);
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) throw KeyNotFound(KeyText(key));
    return it->second;
  }
  const TValue& Get(const TKey& key) const { return (*this)[key]; }

  // The indexer's write: a new key is added at the end, an existing one gets the value
  // in place.
  void Set(const TKey& key, const TValue& value) {
    RequireKey(key);
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) {
      Add(key, value);
      return;
    }
    it->second = value;
    _list[static_cast<size_t>(IndexOfKey(key))].second = value;
  }

  // The value at a position; ArgumentOutOfRange outside 0 .. Count - 1.
  const TValue& At(int index) const {
    if (!IsIndexValid(index)) throw ArgumentOutOfRange("index");
    return _list[static_cast<size_t>(index)].second;
  }
  const Pair& PairAt(int index) const {
    if (!IsIndexValid(index)) throw ArgumentOutOfRange("index");
    return _list[static_cast<size_t>(index)];
  }

  bool IsIndexValid(int index) const { return index >= 0 && index < Count(); }
  TValue GetValueByIndex(int index, TValue defValue = TValue{}) const {
    return IsIndexValid(index) ? _list[static_cast<size_t>(index)].second : defValue;
  }

  bool ContainsKey(const TKey& key) const {
    RequireKey(key);
    return _dictionary.count(key) > 0;
  }
  bool TryGetValue(const TKey& key, TValue& value) const {
    RequireKey(key);
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) return false;
    value = it->second;
    return true;
  }
  TValue TryGetReturnValue(const TKey& key, TValue defaultValue = TValue{}) const {
    RequireKey(key);
    auto it = _dictionary.find(key);
    return it == _dictionary.end() ? defaultValue : it->second;
  }

  // Position of `key` by a search from the front; -1 when missing.
  int IndexOfKey(const TKey& key) const {
    RequireKey(key);
    const Equal eq{&_comparer};
    for (size_t i = 0; i < _list.size(); ++i)
      if (eq(_list[i].first, key)) return static_cast<int>(i);
    return -1;
  }

  // Later entries move up one position; false when the key is missing.
  bool Remove(const TKey& key) {
    RequireKey(key);
    if (_dictionary.erase(key) == 0) return false;
    const int index = IndexOfKey(key);
    if (index >= 0) _list.erase(_list.begin() + index);
    return true;
  }

  void Clear() {
    _dictionary.clear();
    _list.clear();
  }

  int Count() const { return static_cast<int>(_list.size()); }

  // In the map's order.
  std::vector<TKey> Keys() const {
    std::vector<TKey> out;
    out.reserve(_dictionary.size());
    for (const auto& kv : _dictionary) out.push_back(kv.first);
    return out;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> out;
    out.reserve(_dictionary.size());
    for (const auto& kv : _dictionary) out.push_back(kv.second);
    return out;
  }

  bool IsReadOnly() const { return false; }
  bool IsFixedSize() const { return false; }
  bool IsSynchronized() const { return false; }
  // Made on the first request; concurrent first requests get the same one.
  std::recursive_mutex& SyncRoot() const {
    std::recursive_mutex* root = _syncRoot.load(std::memory_order_acquire);
    if (root) return *root;
    auto* made = new std::recursive_mutex();
    if (_syncRoot.compare_exchange_strong(root, made, std::memory_order_acq_rel)) return *made;
    delete made;
    return *root;
  }

  // ------------------------------------------------------------ sequences

  // Insertion order.
  auto begin() const { return _list.begin(); }
  auto end() const { return _list.end(); }
  // The map's order (the untyped dictionary enumerator).
  std::vector<Pair> MapEntries() const { return {_dictionary.begin(), _dictionary.end()}; }

  // Pairs from the map (map order) into `array` from `arrayIndex` on.
  void CopyTo(std::vector<Pair>& array, int arrayIndex) const {
    CheckCopyRange(array.size(), arrayIndex);
    size_t i = static_cast<size_t>(arrayIndex);
    for (const auto& kv : _dictionary) array[i++] = Pair(kv.first, kv.second);
  }
  // Pairs of the list (insertion order), boxed, into `array` from `arrayIndex` on.
  void CopyToUntyped(std::vector<Obj>& array, int arrayIndex) const {
    CheckCopyRange(array.size(), arrayIndex);
    size_t i = static_cast<size_t>(arrayIndex);
    for (const auto& p : _list) array[i++] = Obj(p);
  }

  // The collection of pairs.
  void AddPair(const Pair& item) { Add(item.first, item.second); }
  bool ContainsPair(const Pair& item) const {
    RequireKey(item.first);
    auto it = _dictionary.find(item.first);
    return it != _dictionary.end() && ObjectExtention::SafeEquals(it->second, item.second);
  }
  // Removes the key whatever the value.
  bool RemovePair(const Pair& item) { return Remove(item.first); }

  // ------------------------------------------------------------ untyped face

  int AddObj(const Obj& key, const Obj& value) { return Add(ConvertToKeyType(key), ConvertToValueType(value)); }
  bool ContainsObj(const Obj& key) const { return ContainsKey(ConvertToKeyType(key)); }
  bool RemoveObj(const Obj& key) { return Remove(ConvertToKeyType(key)); }
  Obj GetObj(const Obj& key) const { return ToObj((*this)[ConvertToKeyType(key)]); }
  void SetObj(const Obj& key, const Obj& value) { Set(ConvertToKeyType(key), ConvertToValueType(value)); }
  std::vector<Obj> ObjKeys() const {
    std::vector<Obj> out;
    for (const auto& kv : _dictionary) out.push_back(ToObj(kv.first));
    return out;
  }
  std::vector<Obj> ObjValues() const {
    std::vector<Obj> out;
    for (const auto& kv : _dictionary) out.push_back(ToObj(kv.second));
    return out;
  }

  static TKey ConvertToKeyType(const Obj& keyObject) {
    if (keyObject.IsEmpty()) throw ArgumentNull("key");
    TKey key;
    if (!ReadAs(keyObject, key)) throw ArgumentError("key", "'key' must be of type " + KeyTypeName());
    return key;
  }
  static TValue ConvertToValueType(const Obj& value) {
    if (value.IsEmpty()) {
      if constexpr (ValueTypeIsReferenceType)
        return TValue{};
      else
        throw ArgumentNull("value");
    }
    TValue v;
    if (!ReadAs(value, v)) throw ArgumentError("value", "'value' must be of type " + ValueTypeName());
    return v;
  }

 private:
  struct Hasher {
    const KeyComparer<TKey>* c;
    size_t operator()(const TKey& k) const { return c->hash ? c->hash(k) : std::hash<TKey>{}(k); }
  };
  struct Equal {
    const KeyComparer<TKey>* c;
    bool operator()(const TKey& a, const TKey& b) const { return c->equals ? c->equals(a, b) : a == b; }
  };

  static void RequireKey(const TKey& key) {
    if (detail::IsAbsent(key)) throw ArgumentNull("key");
  }
  void Reserve() {
    if (_list.empty() && _initialCapacity > 0) {
      _dictionary.reserve(static_cast<size_t>(_initialCapacity));
      _list.reserve(static_cast<size_t>(_initialCapacity));
    }
  }
  void CheckCopyRange(size_t size, int arrayIndex) const {
    if (arrayIndex < 0) throw ArgumentOutOfRange("arrayIndex");
    if (size < static_cast<size_t>(arrayIndex) + _list.size())
      throw ArgumentError("array", "the array is too small for the entries from 'arrayIndex' on");
  }

  template <class T>
  static bool ReadAs(const Obj& o, T& out) {
    if constexpr (IsSharedObjectPtr<T>::value) {
      if (!o.Is<T>()) return false;
      out = o.As<T>();
      return true;
    } else {
      const T* p = o.Ptr<T>();
      if (!p) return false;
      out = *p;
      return true;
    }
  }
  template <class T>
  static Obj ToObj(const T& v) {
    if constexpr (std::is_constructible_v<Obj, const T&>)
      return Obj(v);
    else
      return Obj::Box(v);
  }
  static std::string KeyText(const TKey& key) {
    if constexpr (std::is_arithmetic_v<TKey>)
      return std::to_string(key);
    else if constexpr (std::is_constructible_v<Obj, const TKey&>)
      return Obj(key).ToString();
    else
      return KeyTypeName();
  }

  KeyComparer<TKey> _comparer;
  std::unordered_map<TKey, TValue, Hasher, Equal> _dictionary;
  std::vector<Pair> _list;
  mutable std::atomic<std::recursive_mutex*> _syncRoot{nullptr};
  int _initialCapacity;
};

}  // namespace Tovu
