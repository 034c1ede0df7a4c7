#pragma once
// Object and Obj: the shared base of framework classes with reference semantics, and
// an untyped value that can be absent.
//
// Object: every framework class that is passed around by reference derives from it
// (virtual destructor, ToString, shared ownership). Create them with std::make_shared;
// SharedFromThis(this) gives a typed shared pointer back from inside.
//
// Obj holds one of:
//   - nothing (absent):             Obj(), Obj(nullptr), Obj(std::shared_ptr<T>{})
//   - a reference to an Object:     Obj(std::make_shared<View>())
//   - a boxed value of any copyable type, kept with its exact type:
//                                   Obj(42) (int32), Obj(0.5f) (float), Obj("text")
//                                   (std::string), Obj(GuideMessage::UNLOCK_RESTARANT)
//                                   (stays that enumeration, never becomes an int).
// Equality: absent equals absent; references compare by identity; boxed values compare
// by type and value (a type without == compares equal only to copies of the same box).
// Typed access throws InvalidCast on a mismatch:
//   obj.As<int>()                    the boxed int32 (exact type only)
//   obj.As<std::shared_ptr<View>>()  the reference cast to View (absent stays absent)
//   obj.Is<T>(), obj.TryGet<T>(out), obj.Ptr<T>() (pointer to the boxed value or null)
// A boxed value is immutable and shared by the copies of an Obj, so copies are cheap.
#include <any>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/exceptions.h"
#include "framework/type_name.h"

namespace engine {
template <class T>
class Ref;
}

namespace Tovu {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object() = default;

  // The full name of the dynamic type unless a class says more.
  virtual std::string ToString() const { return TypeNameOf(*this); }

 protected:
  // A shared pointer of the caller's own type; the object must be owned by a shared_ptr.
  template <class Self>
  static std::shared_ptr<Self> SharedFromThis(Self* self) {
    return std::static_pointer_cast<Self>(self->shared_from_this());
  }
  template <class Self>
  static std::shared_ptr<const Self> SharedFromThis(const Self* self) {
    return std::static_pointer_cast<const Self>(self->shared_from_this());
  }
};

template <class T>
struct IsSharedObjectPtr : std::false_type {};
template <class T>
struct IsSharedObjectPtr<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Object, std::remove_cv_t<T>>> {};

// Types that behave as references (may be absent, copy shares): the value holders warn
// when a plain value type is boxed. Specialise for further handle types.
template <class T>
struct IsReferenceLike : std::bool_constant<std::is_pointer_v<T>> {};
template <class T>
struct IsReferenceLike<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsReferenceLike<std::weak_ptr<T>> : std::true_type {};
template <class T>
struct IsReferenceLike<engine::Ref<T>> : std::true_type {};
template <>
struct IsReferenceLike<std::string> : std::true_type {};
template <class T>
inline constexpr bool IsReferenceLikeV = IsReferenceLike<std::remove_cv_t<T>>::value;

class Obj;
template <>
struct IsReferenceLike<Obj> : std::true_type {};
template <class Sig>
class Delegate;
template <class Sig>
struct IsReferenceLike<Delegate<Sig>> : std::true_type {};

namespace detail {
struct Box {
  std::any value;
  bool (*equals)(const std::any& a, const std::any& b);
  const std::string& (*typeName)();
  std::string (*toString)(const std::any& a);
};

template <class T>
std::string BoxText(const std::any& a) {
  const T& v = *std::any_cast<T>(&a);
  if constexpr (std::is_same_v<T, std::string>)
    return v;
  else if constexpr (std::is_same_v<T, bool>)
    return v ? "True" : "False";
  else if constexpr (std::is_arithmetic_v<T>)
    return std::to_string(v);
  else if constexpr (std::is_enum_v<T>)
    return std::to_string(static_cast<long long>(v));
  else
    return TypeName<T>::Full();
}

template <class T>
std::shared_ptr<const Box> MakeBox(T value) {
  auto box = std::make_shared<Box>();
  box->value = std::move(value);
  if constexpr (std::equality_comparable<T>)
    box->equals = [](const std::any& a, const std::any& b) {
      const T* x = std::any_cast<T>(&a);
      const T* y = std::any_cast<T>(&b);
      return x && y && static_cast<bool>(*x == *y);
    };
  else
    box->equals = nullptr;
  box->typeName = &TypeName<T>::Full;
  box->toString = &BoxText<T>;
  return box;
}

template <class T>
using BoxedType = std::conditional_t<std::is_convertible_v<T, std::string_view> && !std::is_same_v<std::decay_t<T>, std::string>,
                                     std::string, std::decay_t<T>>;
}  // namespace detail

class Obj {
 public:
  Obj() = default;
  Obj(std::nullptr_t) {}
  // A reference; an empty pointer gives an absent Obj.
  template <class T>
    requires std::is_base_of_v<Object, std::remove_cv_t<T>>
  Obj(std::shared_ptr<T> ref) : ref_(std::const_pointer_cast<Object>(std::static_pointer_cast<const Object>(std::move(ref)))) {}
  // A boxed value; texts (literals, views) are boxed as std::string.
  template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Obj> && !std::is_same_v<std::decay_t<T>, std::nullptr_t> &&
             !IsSharedObjectPtr<std::decay_t<T>>::value && std::is_copy_constructible_v<detail::BoxedType<T>>)
  Obj(T&& value) : box_(detail::MakeBox<detail::BoxedType<T>>(detail::BoxedType<T>(std::forward<T>(value)))) {}

  template <class T>
  static Obj Box(T value) {
    return Obj(std::move(value));
  }

  bool IsEmpty() const noexcept { return !ref_ && !box_; }
  bool HasValue() const noexcept { return !IsEmpty(); }
  explicit operator bool() const noexcept { return HasValue(); }
  bool IsReference() const noexcept { return static_cast<bool>(ref_); }
  bool IsBoxed() const noexcept { return static_cast<bool>(box_); }

  // The referenced object, or null for absent and boxed values.
  const std::shared_ptr<Object>& Reference() const noexcept { return ref_; }

  // Whether the value can be read as T: a boxed T, or a reference castable to the
  // object type of a shared_ptr T.
  template <class T>
  bool Is() const {
    if constexpr (IsSharedObjectPtr<T>::value) {
      return ref_ && std::dynamic_pointer_cast<typename T::element_type>(ref_) != nullptr;
    } else {
      return box_ && box_->value.type() == typeid(T);
    }
  }

  // Pointer to the boxed T, or null.
  template <class T>
  const T* Ptr() const noexcept {
    return box_ ? std::any_cast<T>(&box_->value) : nullptr;
  }

  template <class T>
  T As() const {
    if constexpr (IsSharedObjectPtr<T>::value) {
      if (IsEmpty()) return T();
      auto cast = ref_ ? std::dynamic_pointer_cast<typename T::element_type>(ref_) : nullptr;
      if (!cast) throw InvalidCast(TypeName<typename T::element_type>::Full(), TypeFullName());
      return cast;
    } else {
      if (const T* p = Ptr<T>()) return *p;
      throw InvalidCast(TypeName<T>::Full(), IsEmpty() ? std::string_view("absent") : std::string_view(TypeFullName()));
    }
  }

  template <class T>
  bool TryGet(T& out) const {
    if (!Is<T>()) return false;
    out = As<T>();
    return true;
  }

  // Full type name of the value (the dynamic type of a reference); empty when absent.
  std::string TypeFullName() const {
    if (ref_) return TypeNameOf(*ref_);
    if (box_) return box_->typeName();
    return {};
  }

  // A reference's ToString, a boxed value's text (numbers in decimal); empty when absent.
  std::string ToString() const {
    if (ref_) return ref_->ToString();
    if (box_) return box_->toString(box_->value);
    return {};
  }

  friend bool operator==(const Obj& a, const Obj& b) noexcept {
    if (a.ref_ || b.ref_) return a.ref_ == b.ref_;
    if (!a.box_ || !b.box_) return !a.box_ && !b.box_;
    if (a.box_ == b.box_) return true;
    if (a.box_->value.type() != b.box_->value.type() || !a.box_->equals) return false;
    return a.box_->equals(a.box_->value, b.box_->value);
  }

  // Identity: the same referenced object, or copies of one box (absent is absent).
  friend bool SameObject(const Obj& a, const Obj& b) noexcept { return a.ref_ == b.ref_ && a.box_ == b.box_; }

 private:
  std::shared_ptr<Object> ref_;
  std::shared_ptr<const detail::Box> box_;
};

}  // namespace Tovu
