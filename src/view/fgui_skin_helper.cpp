#include "view/fgui_skin_helper.h"

#include <climits>
#include <regex>

#include "framework/exceptions.h"
#include "platform/engine/log.h"

namespace Tovu::FGUI {

namespace {
// A decimal number in square brackets at the very end of a segment.
const std::regex& SubTagRegex() {
  static const std::regex re(R"(\[(\d+)\]$)");
  return re;
}

std::string TextOf(const IBindable& view) {
  if (auto* e = dynamic_cast<const ui::Object*>(&view)) return e->ToString();
  if (auto* o = dynamic_cast<const Object*>(&view)) return o->ToString();
  return TypeNameOf(view);
}

std::string SimpleName(const IBindable& target) { return Tovu::detail::SimpleTypeName(TypeNameOf(target)); }

std::string ActualTypeName(const Obj& value) {
  if (auto e = detail::ElementOf(value)) return e->TypeName();
  if (value.IsEmpty()) return "null";
  return value.TypeFullName();
}
}  // namespace

namespace detail {
Obj ElementValue(const std::shared_ptr<ui::Object>& element) {
  if (!element) return {};
  return Obj::Box(element);
}

std::shared_ptr<ui::Object> ElementOf(const Obj& value) {
  const auto* p = value.Ptr<std::shared_ptr<ui::Object>>();
  return p ? *p : nullptr;
}
}  // namespace detail

FGUIAttribute::FGUIAttribute(std::string path) : path_(std::move(path)) {
  size_t start = 0;
  while (true) {
    const size_t dot = path_.find('.', start);
    names_.push_back(path_.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
}

void FGUISkinHelper::Inject(IBindable* objView2Inject, ui::Object* baseComponent, bool) {
  ui::Object* root = baseComponent;
  if (!root) {
    root = dynamic_cast<ui::Object*>(objView2Inject);
    if (!root) throw ArgumentError("objView2Inject", "incorrect view class...");
  }
  if (!objView2Inject) throw ArgumentNull("objView2Inject");
  // The element stays alive while its members are bound, whatever the setters do.
  auto keep = root->weak_from_this().lock();
  const BindingTable& table = objView2Inject->GetBindingTable();
  for (MemberKind kind : {MemberKind::Property, MemberKind::Field})
    for (const BindingMember& m : table.members())
      if (m.kind == kind && m.attribute) SetValueByAttribute(*objView2Inject, root, m.name, *m.attribute, &m.type);
}

void FGUISkinHelper::SetValueByAttribute(IBindable& view, ui::Object* component, const std::string& fieldName,
                                         const FGUIAttribute& attribute, const DeclaredType* type) {
  auto* container = dynamic_cast<ui::Component*>(component);
  if (!container) return;
  std::shared_ptr<ui::Object> element;
  const std::string& path = attribute.Path();
  if (path.empty()) {
    element = container->GetChild(fieldName);
    if (!element) return;
  } else {
    const auto& names = attribute.Names();
    std::shared_ptr<ui::Object> current = container->weak_from_this().lock();
    const ui::Object* currentRaw = container;
    for (size_t i = 0; i < names.size(); ++i) {
      std::string segment = names[i];
      if (segment.empty()) {
        if (i != 0) {
          engine::log::Error("search view object:" + path + " error in:" + segment);
          return;
        }
        segment = fieldName;
      }
      std::string childName;
      const int index = IsArray(segment, childName);
      // A path through an element that holds no children ends here, as a missing child.
      const auto* holder = dynamic_cast<const ui::Component*>(currentRaw);
      std::shared_ptr<ui::Object> child = holder ? holder->GetChild(childName) : nullptr;
      if (!child) {
        engine::log::Error("search view object:" + path + " error in:" + segment + " of : " + TextOf(view));
        return;
      }
      if (index >= 0) {
        const auto* list = dynamic_cast<const ui::Component*>(child.get());
        std::shared_ptr<ui::Object> at = list ? list->GetChildAt(index) : nullptr;
        if (!at) {
          engine::log::Error("search view object:" + path + " error in:" + segment);
          return;
        }
        child = at;
      }
      current = child;
      currentRaw = child.get();
    }
    element = current;
  }

  Obj value;
  if (!type || IsGType(type)) {
    value = ElementValue(element);
  } else if (type->isView) {
    // Members that are views get a new child view over the element (view framework).
    if (!type->bindView) return;
    value = type->bindView(view, element);
    if (value.IsEmpty()) return;
  } else if (type->isAutoInject) {
    if (!type->createAutoInject) {
      engine::log::Error(type->fullName + " must have a zero params constructor!");
      return;
    }
    value = type->createAutoInject(element);
  } else {
    engine::log::Error(type->fullName + " must implement from IAutoInject!");
    return;
  }
  SetValue(view, fieldName, value);
}

void FGUISkinHelper::SetValue(IBindable& target, const std::string& name, const Obj& value) {
  const BindingTable& table = target.GetBindingTable();
  if (const BindingMember* field = table.Find(name, MemberKind::Field)) {
    if ((value.HasValue() || field->type.isValueType) && !field->type.accepts(value)) {
      engine::log::Error("had set a illegal value type in " + SimpleName(target) + " with field " + name +
                         " \n\t field type defined " + field->type.fullName + " with FGUI Type needed " +
                         ActualTypeName(value));
      return;
    }
    ApppendAttribute(value);
    field->set(target, value);
    return;
  }
  if (const BindingMember* prop = table.Find(name, MemberKind::Property)) {
    if ((value.IsEmpty() && !prop->type.isValueType) || prop->type.accepts(value)) {
      ApppendAttribute(value);
      prop->set(target, value);
      return;
    }
    throw InvalidCast("had set a illegal value type " + SimpleName(target) + " with field " + name);
  }
  throw ArgumentError("name", "has no type named or set a illegal value" + SimpleName(target) + " with field " + name);
}

void FGUISkinHelper::SetViewValue(IBindable& view, ui::Object* component, const std::string& name) {
  auto* container = dynamic_cast<ui::Component*>(component);
  if (!container) return;
  if (auto child = container->GetChild(name)) SetValue(view, name, ElementValue(child));
}

Obj FGUISkinHelper::GetValue(const std::string& name, const IBindable& target) {
  const BindingTable& table = target.GetBindingTable();
  if (const BindingMember* field = table.Find(name, MemberKind::Field)) return field->get(target);
  if (const BindingMember* prop = table.Find(name, MemberKind::Property)) return prop->get(target);
  throw ArgumentError("name", "has no field named " + name);
}

int FGUISkinHelper::IsArray(const std::string& name, std::string& newName) {
  std::smatch m;
  if (!std::regex_search(name, m, SubTagRegex())) {
    newName = name;
    return -1;
  }
  newName = name.substr(0, static_cast<size_t>(m.position(0)));
  long long index = 0;
  for (char c : m[1].str()) {
    index = index * 10 + (c - '0');
    if (index > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(index);
}

void FGUISkinHelper::ApppendAttribute(const Obj& value) {
  auto input = std::dynamic_pointer_cast<ui::TextInput>(ElementOf(value));
  if (input && input->singleLine()) InputStyleExtensions::SetInputStyle(input, ETextInputStyle::ALL);
}

}  // namespace Tovu::FGUI
