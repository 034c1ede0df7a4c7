#pragma once
// The binder: fills the declared members of an object (fgui_binding.h) with the elements
// of a UI component, found by the members' paths.
//
//   FGUISkinHelper::Inject(this, this);   // a list row binds its own children
//
// A missing element logs an error naming the path and leaves the member as it was; the
// other members are still bound. Storing into a field whose type does not fit logs;
// into a property it throws (InvalidCast), and a member name the class does not declare
// throws (ArgumentError): those are programming errors of the declaring class.
// Main thread only.
#include <memory>
#include <string>

#include "framework/obj.h"
#include "view/fgui_binding.h"
#include "view/input_style_extensions.h"
#include "platform/ui/toolkit.h"

namespace Tovu::FGUI {

class FGUISkinHelper {
 public:
  // Binds every declared property, then every declared field, under `baseComponent`, or
  // under the object itself when none is given (it must then be a toolkit element, else
  // ArgumentError "incorrect view class..."). `IgnoreExistsValue` has no effect.
  static void Inject(IBindable* objView2Inject, ui::Object* baseComponent = nullptr, bool IgnoreExistsValue = true);
  // Resolves one member; `type` may be none (the element itself is then the value).
  static void SetValueByAttribute(IBindable& view, ui::Object* component, const std::string& fieldName,
                                  const FGUIAttribute& attribute, const DeclaredType* type);
  // Stores into the field `name`, else into the property `name` (see the file comment).
  static void SetValue(IBindable& target, const std::string& name, const Obj& value);
  // Stores the direct child `name` of `component` into the member `name`, when there is one.
  static void SetViewValue(IBindable& view, ui::Object* component, const std::string& name);
  // The field's value, else the property's; ArgumentError "has no field named " + name.
  static Obj GetValue(const std::string& name, const IBindable& target);
  // "name[2]" gives "name" and 2; anything else gives itself and -1. An index too large
  // for an int reads as the largest int (a child that does not exist).
  static int IsArray(const std::string& name, std::string& newName);
  static bool IsGType(const DeclaredType* type) { return type && type->isToolkitType; }
  template <class T>
  static constexpr bool IsGType() {
    return ui::IsToolkitClass<T>;
  }
  // A single-line text input gets the input style ALL.
  static void ApppendAttribute(const Obj& value);

  // The binder's value for a toolkit element, and back.
  static Obj ElementValue(const std::shared_ptr<ui::Object>& element) { return detail::ElementValue(element); }
  static std::shared_ptr<ui::Object> ElementOf(const Obj& value) { return detail::ElementOf(value); }
};

}  // namespace Tovu::FGUI
