#pragma once
// Type names for messages, child-object names and text forms.
//
//   TypeName<Tovu::Restaurant::EventManager>::Full()    "Tovu::Restaurant::EventManager"
//   TypeName<Tovu::Restaurant::EventManager>::Simple()  "EventManager"
//   TypeNameOf(obj)                                      full name of obj's dynamic type
//
// Names come from the compiler's own spelling of the type (demangled), so every class
// has one without declaring anything, and the static and dynamic forms always agree.
// Fixed-width integers read "int32", "int64", ..., std::string reads "std::string".
// The simple name drops the namespaces and enclosing classes: "DataHolder<int32>" for
// Tovu::DataHolder<int>. Names are computed once per type; the lookups are thread-safe.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Tovu {

namespace detail {
// Demangled, tidied name of a type, cached.
const std::string& TypeNameFor(const std::type_info& type);
// The part after the last namespace or class qualifier outside template arguments.
std::string SimpleTypeName(std::string_view full);
}  // namespace detail

template <class T>
struct TypeName {
  static const std::string& Full() {
    static const std::string name = detail::TypeNameFor(typeid(T));
    return name;
  }
  static const std::string& Simple() {
    static const std::string name = detail::SimpleTypeName(Full());
    return name;
  }
};

// The full name of the dynamic type of `value` (through its vtable when polymorphic).
template <class T>
const std::string& TypeNameOf(const T& value) {
  return detail::TypeNameFor(typeid(value));
}

}  // namespace Tovu
