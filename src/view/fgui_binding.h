#pragma once
// Declaring which members of a class the binder fills from a UI component.
//
//   class ImproveListItem : public ui::Component, public Tovu::FGUI::IBindable {
//    public:
//     std::shared_ptr<ui::TextField> text_name;      // the child "text_name"
//     std::shared_ptr<ui::TextField> text_progress;  // "progbar" -> "text_progress"
//     std::string ID;                                // known, not bound
//     FGUI_BINDINGS(ImproveListItem,
//       FGUI_FIELD(text_name, ""),
//       FGUI_FIELD(text_progress, "progbar.text_progress"),
//       FGUI_FIELD_PLAIN(ID))
//   };
//
// One declaration per member: the macro takes the member's address, so a member that
// does not exist, or a property whose getter and setter disagree, does not compile, and
// the member's type is known without naming it again. Properties are a getter and a
// setter: FGUI_PROPERTY(Name, "path", GetName, SetName). A class that derives from a
// bindable class lists its own members with FGUI_BINDINGS_FROM(Self, Base, ...); the
// base's members come first. The binder visits properties first, then fields, each in
// the order declared.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/obj.h"
#include "framework/type_name.h"
#include "platform/ui/toolkit.h"

namespace Tovu::FGUI {

// The binding declaration of a member: the path of its element, a chain of child names
// separated by ".", each optionally ending in "[n]" (the n-th child of that element).
class FGUIAttribute {
 public:
  explicit FGUIAttribute(std::string path = "");
  const std::string& Path() const { return path_; }
  // The path split at every "." (empty segments kept; "" gives one empty segment).
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::string path_;
  std::vector<std::string> names_;
};

// Objects that bind themselves to an element (a member of such a type gets a new one).
class IAutoInject {
 public:
  virtual ~IAutoInject() = default;
  virtual void Inject(const std::shared_ptr<ui::Object>& go) = 0;
};

class IBindable;
class BindingTable;

// Members whose type is a view of the view framework are bound through this trait; the
// view framework specialises it (isView, and Bind building the child view).
template <class T>
struct ViewMemberTraits {
  static constexpr bool isView = false;
};

// What the binder knows of a member's declared type.
struct DeclaredType {
  std::string fullName;
  bool isToolkitType = false;  // one of the toolkit's own element classes
  bool isView = false;
  bool isAutoInject = false;
  bool isValueType = false;  // a plain value, never absent
  // A new self-binding object bound to the element; none when the type cannot be made
  // without arguments.
  std::function<Obj(const std::shared_ptr<ui::Object>& element)> createAutoInject;
  // A new child view over the element (the view framework's part).
  std::function<Obj(IBindable& view, const std::shared_ptr<ui::Object>& element)> bindView;
  // Whether a value's actual type fits.
  std::function<bool(const Obj& value)> accepts;
};

enum class MemberKind { Property, Field };

struct BindingMember {
  std::string name;
  MemberKind kind = MemberKind::Field;
  std::optional<FGUIAttribute> attribute;
  DeclaredType type;
  std::function<void(IBindable& target, const Obj& value)> set;  // an accepted value
  std::function<Obj(const IBindable& target)> get;

  template <class Self, class M>
  static BindingMember Field(const char* name, M Self::*member, std::optional<FGUIAttribute> attribute);
  template <class Self, class G, class S>
  static BindingMember Property(const char* name, G getter, S setter, std::optional<FGUIAttribute> attribute);
};

class BindingTable {
 public:
  explicit BindingTable(std::vector<BindingMember> members) : members_(std::move(members)) {}
  // The base's members (when Base has a table) followed by `own`.
  template <class Base>
  static BindingTable Chain(std::vector<BindingMember> own) {
    std::vector<BindingMember> all;
    if constexpr (!std::is_void_v<Base>) {
      const auto& base = Base::FGUIBindingTable().members();
      all.insert(all.end(), base.begin(), base.end());
    }
    for (auto& m : own) all.push_back(std::move(m));
    return BindingTable(std::move(all));
  }
  const std::vector<BindingMember>& members() const { return members_; }
  const BindingMember* Find(std::string_view name, MemberKind kind) const {
    for (const auto& m : members_)
      if (m.kind == kind && m.name == name) return &m;
    return nullptr;
  }

 private:
  std::vector<BindingMember> members_;
};

// A class whose members the binder can fill.
class IBindable {
 public:
  virtual ~IBindable() = default;
  virtual const BindingTable& GetBindingTable() const = 0;
};

namespace detail {
template <class T>
struct SharedElement {
  static constexpr bool value = false;
  using Element = T;
};
template <class E>
struct SharedElement<std::shared_ptr<E>> {
  static constexpr bool value = true;
  using Element = E;
};

// A toolkit element as the binder's value (absent for none).
Obj ElementValue(const std::shared_ptr<ui::Object>& element);
// The element a value holds, or none.
std::shared_ptr<ui::Object> ElementOf(const Obj& value);

template <class M>
bool Accepts(const Obj& v) {
  using Info = SharedElement<M>;
  if (v.IsEmpty()) return IsReferenceLikeV<M>;
  if constexpr (Info::value && std::is_base_of_v<ui::Object, typename Info::Element>) {
    return std::dynamic_pointer_cast<typename Info::Element>(ElementOf(v)) != nullptr;
  } else if constexpr (IsSharedObjectPtr<M>::value) {
    return v.Is<M>();
  } else {
    return v.Ptr<M>() != nullptr;
  }
}

template <class M>
M Convert(const Obj& v) {
  using Info = SharedElement<M>;
  if (v.IsEmpty()) return M{};
  if constexpr (Info::value && std::is_base_of_v<ui::Object, typename Info::Element>)
    return std::dynamic_pointer_cast<typename Info::Element>(ElementOf(v));
  else
    return v.As<M>();
}

template <class M>
Obj ToValue(const M& m) {
  using Info = SharedElement<M>;
  if constexpr (Info::value && std::is_base_of_v<ui::Object, typename Info::Element>)
    return ElementValue(m);
  else if constexpr (std::is_constructible_v<Obj, const M&>)
    return Obj(m);
  else
    return Obj::Box(m);
}

template <class M>
DeclaredType Describe() {
  using Info = SharedElement<M>;
  using E = typename Info::Element;
  DeclaredType t;
  t.fullName = TypeName<E>::Full();
  t.isValueType = !IsReferenceLikeV<M>;
  if constexpr (Info::value) {
    t.isToolkitType = ui::IsToolkitClass<E>;
    t.isView = ViewMemberTraits<E>::isView;
    if constexpr (ViewMemberTraits<E>::isView) t.bindView = &ViewMemberTraits<E>::Bind;
    t.isAutoInject = std::is_base_of_v<IAutoInject, E>;
    if constexpr (std::is_base_of_v<IAutoInject, E> && std::is_default_constructible_v<E>)
      t.createAutoInject = [](const std::shared_ptr<ui::Object>& element) {
        auto made = std::make_shared<E>();
        made->Inject(element);
        return ToValue<M>(made);
      };
  }
  t.accepts = &Accepts<M>;
  return t;
}

template <class F>
struct SetterArg;
template <class C, class A>
struct SetterArg<void (C::*)(A)> {
  using Type = std::decay_t<A>;
};
}  // namespace detail

template <class Self, class M>
BindingMember BindingMember::Field(const char* name, M Self::*member, std::optional<FGUIAttribute> attribute) {
  BindingMember m;
  m.name = name;
  m.kind = MemberKind::Field;
  m.attribute = std::move(attribute);
  m.type = detail::Describe<M>();
  m.set = [member](IBindable& target, const Obj& value) { dynamic_cast<Self&>(target).*member = detail::Convert<M>(value); };
  m.get = [member](const IBindable& target) { return detail::ToValue<M>(dynamic_cast<const Self&>(target).*member); };
  return m;
}

template <class Self, class G, class S>
BindingMember BindingMember::Property(const char* name, G getter, S setter, std::optional<FGUIAttribute> attribute) {
  using M = typename detail::SetterArg<S>::Type;
  static_assert(std::is_convertible_v<std::invoke_result_t<G, const Self&>, M>, "the getter does not give the setter's type");
  BindingMember m;
  m.name = name;
  m.kind = MemberKind::Property;
  m.attribute = std::move(attribute);
  m.type = detail::Describe<M>();
  m.set = [setter](IBindable& target, const Obj& value) { (dynamic_cast<Self&>(target).*setter)(detail::Convert<M>(value)); };
  m.get = [getter](const IBindable& target) { return detail::ToValue<M>((dynamic_cast<const Self&>(target).*getter)()); };
  return m;
}

}  // namespace Tovu::FGUI

#define FGUI_BINDINGS(Self, ...) FGUI_BINDINGS_FROM(Self, void, __VA_ARGS__)

#define FGUI_BINDINGS_FROM(Self, Base, ...)                                                                    \
 public:                                                                                                       \
  static const ::Tovu::FGUI::BindingTable& FGUIBindingTable() {                                                \
    using FGUISelf = Self;                                                                                     \
    static const ::Tovu::FGUI::BindingTable table = ::Tovu::FGUI::BindingTable::Chain<Base>({__VA_ARGS__});    \
    return table;                                                                                              \
  }                                                                                                            \
  const ::Tovu::FGUI::BindingTable& GetBindingTable() const override { return FGUIBindingTable(); }

// A field bound to the element at `path` ("" for the child named like the field).
#define FGUI_FIELD(member, path) \
  ::Tovu::FGUI::BindingMember::Field(#member, &FGUISelf::member, ::Tovu::FGUI::FGUIAttribute(path))
// A field known to the binder (SetValue, GetValue) but not bound.
#define FGUI_FIELD_PLAIN(member) ::Tovu::FGUI::BindingMember::Field(#member, &FGUISelf::member, std::nullopt)
#define FGUI_PROPERTY(name, path, getter, setter)                                                   \
  ::Tovu::FGUI::BindingMember::Property<FGUISelf>(#name, &FGUISelf::getter, &FGUISelf::setter, \
                                                  ::Tovu::FGUI::FGUIAttribute(path))
#define FGUI_PROPERTY_PLAIN(name, getter, setter) \
  ::Tovu::FGUI::BindingMember::Property<FGUISelf>(#name, &FGUISelf::getter, &FGUISelf::setter, std::nullopt)
