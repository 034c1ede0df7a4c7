#pragma once
// Small free functions over containers, texts, handlers and engine objects, grouped by
// what they extend. "Absent" means a null pointer or handle, an empty Obj, an empty
// function or delegate, or an empty optional; plain values are never absent.
//
//   DictionaryExtention::ForceGetValueOrAddDefault(counts, "cashier") += 1;
//   DictionaryExtention::TraverseDict(map, [](const auto& k, auto& v) { return keepGoing; });
//   ListExtention::AddNoDuplicate(list, item);
//   StringExtention::ConcatOther("a", "b", "c");            // "abc", one shared builder
//   TransformExtention::RecurTraverse(&root, [](Transform* node, Transform* parent) {...});
//
// Equality helpers:
//   ObjectExtention::SafeEquals(a, b)           absent equals absent; otherwise a == b
//                                               (references by identity); a type without
//                                               == equals only the very same object.
//   GenericExtention::SafeEqualsTryIEquatable   == when the type has it, else SafeEquals.
//   GenericExtention::IsDefaultValue(v)         absent, or equal to T{}; a type without ==
//                                               logs the error "not IEquatable<T>" on every
//                                               call and falls back to SafeEquals.
// Only IsDefaultValue logs. Main thread: ConcatOther shares one builder.
#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/delegate.h"
#include "framework/exceptions.h"
#include "framework/obj.h"
#include "platform/engine/entity.h"
#include "platform/engine/object.h"

namespace Tovu {

namespace detail {
template <class T, template <class...> class Tmpl>
struct IsSpecialization : std::false_type {};
template <template <class...> class Tmpl, class... A>
struct IsSpecialization<Tmpl<A...>, Tmpl> : std::true_type {};

template <class T>
bool IsAbsent(const T& v) {
  if constexpr (std::is_same_v<T, Obj>)
    return v.IsEmpty();
  else if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || std::is_null_pointer_v<T>)
    return v == nullptr;
  else if constexpr (IsSpecialization<T, std::shared_ptr>::value || IsSpecialization<T, std::unique_ptr>::value ||
                     IsSpecialization<T, std::function>::value || IsSpecialization<T, Delegate>::value ||
                     IsSpecialization<T, engine::Ref>::value)
    return !v;
  else if constexpr (IsSpecialization<T, std::weak_ptr>::value)
    return v.expired();
  else if constexpr (IsSpecialization<T, std::optional>::value)
    return !v.has_value();
  else
    return false;
}

// A value made by the type's parameterless constructor; shared pointers get an object.
template <class V>
V NewValue() {
  if constexpr (IsSpecialization<V, std::shared_ptr>::value) {
    if constexpr (std::is_default_constructible_v<typename V::element_type>)
      return std::make_shared<typename V::element_type>();
    else
      return V{};
  } else {
    return V{};
  }
}

void LogNotEquatable();
std::string& SharedStringBuilder();  // the one builder of ConcatOther
}  // namespace detail

namespace ObjectExtention {
template <class T, class U = T>
bool SafeEquals(const T& obj1, const U& obj2) {
  if (detail::IsAbsent(obj1)) return detail::IsAbsent(obj2);
  if constexpr (std::equality_comparable_with<T, U>)
    return static_cast<bool>(obj1 == obj2);
  else if constexpr (std::is_same_v<T, U>)
    return std::addressof(obj1) == std::addressof(obj2);
  else
    return false;
}
}  // namespace ObjectExtention

namespace GenericExtention {
template <class T>
bool SafeEqualsTryIEquatable(const T& data1, const T& data2) {
  if constexpr (std::equality_comparable<T>)
    return static_cast<bool>(data1 == data2);
  else
    return ObjectExtention::SafeEquals(data1, data2);
}

template <class T>
bool IsDefaultValue(const T& data) {
  if (detail::IsAbsent(data)) return true;
  if constexpr (std::equality_comparable<T> && std::is_default_constructible_v<T>) {
    return static_cast<bool>(data == T{});
  } else {
    detail::LogNotEquatable();
    if constexpr (std::is_default_constructible_v<T>)
      return ObjectExtention::SafeEquals(data, T{});
    else
      return false;
  }
}
}  // namespace GenericExtention

namespace DictionaryExtention {
template <class Map>
typename Map::mapped_type TryGetReturnValue(const Map& dic, const typename Map::key_type& key,
                                            typename Map::mapped_type defaultValue = typename Map::mapped_type{}) {
  auto it = dic.find(key);
  return it != dic.end() ? it->second : defaultValue;
}

// The stored value, or a new entry made by the value type's parameterless constructor.
template <class Map>
typename Map::mapped_type& ForceGetValueOrAddDefault(Map& dic, const typename Map::key_type& key) {
  auto it = dic.find(key);
  if (it != dic.end()) return it->second;
  return dic.emplace(key, detail::NewValue<typename Map::mapped_type>()).first->second;
}

// The stored value, or a new entry holding `defaultValue` (a new value when it is absent).
template <class Map, class V>
  requires std::convertible_to<V, typename Map::mapped_type>
typename Map::mapped_type& ForceGetValueOrAddDefault(Map& dic, const typename Map::key_type& key, V&& defaultValue) {
  auto it = dic.find(key);
  if (it != dic.end()) return it->second;
  if (detail::IsAbsent(defaultValue))
    return dic.emplace(key, detail::NewValue<typename Map::mapped_type>()).first->second;
  return dic.emplace(key, std::forward<V>(defaultValue)).first->second;
}

// The stored value, or a new entry holding what `funcTValueCreator` makes (the type's
// default when the creator is absent).
template <class Map, class F>
  requires(!std::convertible_to<F, typename Map::mapped_type> && std::invocable<F&> &&
           std::convertible_to<std::invoke_result_t<F&>, typename Map::mapped_type>)
typename Map::mapped_type& ForceGetValueOrAddDefault(Map& dic, const typename Map::key_type& key, F&& funcTValueCreator) {
  auto it = dic.find(key);
  if (it != dic.end()) return it->second;
  if (detail::IsAbsent(funcTValueCreator)) return dic.emplace(key, typename Map::mapped_type{}).first->second;
  return dic.emplace(key, funcTValueCreator()).first->second;
}

template <class Map, class V>
Map& AddOrReplace(Map& dict, const typename Map::key_type& key, V&& value) {
  dict.insert_or_assign(key, std::forward<V>(value));
  return dict;
}

// Nested maps: stores valueValue under valueKey in the inner map of key (made when missing).
template <class Map, class K2, class V2>
Map& AddToValueDict(Map& dic, const typename Map::key_type& key, K2&& valueKey, V2&& valueValue) {
  auto& inner = dic[key];
  inner.insert_or_assign(std::forward<K2>(valueKey), std::forward<V2>(valueValue));
  return dic;
}

// Nested maps: removes valueKey from the inner map of key; the inner map stays.
template <class Map, class K2>
Map& RemoveValueFromValueDict(Map& dic, const typename Map::key_type& key, const K2& valueKey) {
  auto it = dic.find(key);
  if (it != dic.end()) it->second.erase(valueKey);
  return dic;
}

// Calls act(key, value) in the map's order until it returns false.
template <class Map, class F>
void TraverseDict(Map& dic, F&& act) {
  if (detail::IsAbsent(act)) return;
  for (auto& [key, value] : dic)
    if (!act(key, value)) break;
}
}  // namespace DictionaryExtention

namespace ListExtention {
template <class List, class... Items>
void Add(List& list, Items&&... items) {
  (list.push_back(std::forward<Items>(items)), ...);
}

template <class List, class T>
bool AddNoDuplicate(List& list, T&& item2Add) {
  if (std::find(list.begin(), list.end(), item2Add) != list.end()) return false;
  list.push_back(std::forward<T>(item2Add));
  return true;
}
}  // namespace ListExtention

namespace StackExtention {
template <class T, class C>
T SafePeek(const std::stack<T, C>& stack, T defaultValue = T{}) {
  return stack.empty() ? defaultValue : stack.top();
}
}  // namespace StackExtention

namespace ICollectionExtention {
template <class C>
bool HasItem(const C* ic) {
  return ic && !ic->empty();
}
template <class C>
bool HasItem(const C& ic) {
  return !ic.empty();
}
}  // namespace ICollectionExtention

namespace ActionExtention {
template <class F, class... A>
void SafeInvoke(const F& act, A&&... params) {
  if (!detail::IsAbsent(act)) act(std::forward<A>(params)...);
}
}  // namespace ActionExtention

namespace StringExtention {
inline bool IsNullOrEmpty(const std::string* str) { return !str || str->empty(); }
inline bool IsNullOrEmpty(const char* str) { return !str || !*str; }
inline bool IsNullOrEmpty(std::string_view str) { return str.empty(); }

// Joins the texts through one shared builder, left empty afterwards.
template <class... S>
std::string ConcatOther(std::string_view str, const S&... aryStrConcat) {
  std::string& sb = Tovu::detail::SharedStringBuilder();
  sb.append(str);
  (sb.append(std::string_view(aryStrConcat)), ...);
  std::string out = sb;
  sb.clear();
  return out;
}
}  // namespace StringExtention

namespace StringBuilderExtention {
template <class... S>
void Append(std::string& sb, const S&... strs) {
  (sb.append(std::string_view(strs)), ...);
}
template <class... S>
void Appends(std::string& sb, const S&... strs) {
  Append(sb, strs...);
}
inline void Clear(std::string& sb) { sb.clear(); }
}  // namespace StringBuilderExtention

// act(node, parent of node): the walk reports every node with its parent.
using TraverseAct = std::function<void(engine::Transform* node, engine::Transform* parent)>;

namespace TransformExtention {
// Depth-first, pre-order walk below tf; returns the number of calls. maxTraverseLevel -1
// walks the whole tree, 0 only the root, 1 the root and its children. The child count is
// read once per node; a child that is no longer there (act removed it) ends that node's
// loop, and a node destroyed by act is not walked further.
int RecurTraverse(engine::Transform* tf, const TraverseAct& act, bool isIncludeRoot = true, int maxTraverseLevel = -1);
void RecurTraverseTransform(engine::Transform* tf, const TraverseAct& act, int& travserCount, bool isIncludeRoot = true,
                            int maxTraverseLevel = -1, int curLevel = 0);
}  // namespace TransformExtention

namespace SceneNodeExtention {
// -1 when the object is absent or destroyed (its destroy requested), else the walk.
int RecurTraverse(const engine::Ref<engine::Entity>& go, const TraverseAct& act, bool isIncludeRoot = true,
                  int maxTraverseLevel = -1);
}  // namespace SceneNodeExtention

namespace EngineObjectExtention {
// Requests the destroy when the object is present and not being destroyed already.
void DestroySelf(const engine::Ref<engine::Entity>& obj);
void DestroySelf(const engine::Ref<engine::Component>& obj);
}  // namespace EngineObjectExtention

}  // namespace Tovu
