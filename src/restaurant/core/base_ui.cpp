#include "restaurant/core/base_ui.h"

#include "framework/type_name.h"
#include "view/fgui_skin_helper.h"
#include "platform/engine/log.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "BaseUI";
}  // namespace

BaseUI::~BaseUI() = default;

void BaseUI::Destroy() {
  work_.End();
  if (view) view->Dispose();
}

void BaseUI::Show() {
  if (view) view->setVisible(true);
}

void BaseUI::Hide() {
  if (view) view->setVisible(false);
}

const FGUI::BindingTable& BaseUI::GetBindingTable() const {
  static const FGUI::BindingTable none({});
  return none;
}

bool BaseUI::HasComponent(std::string_view packageName, std::string_view componentName) const {
  if (!ui::Package::GetItemURL(packageName, componentName).empty()) return true;
  engine::log::Error(name + ": the UI package " + std::string(packageName) + " has no component " +
                         std::string(componentName) + "; the screen stands without a view",
                     kTag);
  return false;
}

void BaseUI::BuildView(std::string_view packageName, std::string_view componentName) {
  std::shared_ptr<ui::Component> built;
  if (HasComponent(packageName, componentName))
    built = std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject(packageName, componentName));
  Finish(built, componentName);
}

void BaseUI::Finish(const std::shared_ptr<ui::Component>& built, std::string_view componentName) {
  view = built;
  if (!view) return;
  view->MakeFullScreen();
  BindDeclaredParts(*this, *view, name, componentName);
}

// The binder of the view framework finds children; controllers and transitions are
// found here, by name, on the view itself.
void BindDeclaredParts(FGUI::IBindable& target, ui::Component& view, std::string_view owner,
                       std::string_view componentName) {
  const auto missing = [&](const char* what, const std::string& part) {
    engine::log::Error(std::string(owner) + ": " + std::string(componentName) + " has no " + what + " " + part, kTag);
  };
  const std::string& transition = TypeName<ui::Transition>::Full();
  const std::string& controller = TypeName<ui::Controller>::Full();
  for (FGUI::MemberKind kind : {FGUI::MemberKind::Property, FGUI::MemberKind::Field}) {
    for (const FGUI::BindingMember& m : target.GetBindingTable().members()) {
      if (m.kind != kind || !m.attribute) continue;
      const std::string& path = m.attribute->Path();
      const std::string part = path.empty() ? m.name : path;
      if (m.type.fullName == transition || m.type.fullName == controller) {
        // "c1" is the view's own; "staffs.c2" belongs to the child at "staffs".
        const size_t dot = part.rfind('.');
        const ui::Component* holder =
            dot == std::string::npos ? &view : view.GetChildByPath<ui::Component>(part.substr(0, dot)).get();
        const std::string own = dot == std::string::npos ? part : part.substr(dot + 1);
        Obj value;
        if (holder && m.type.fullName == transition) {
          if (auto t = holder->GetTransition(own)) value = FGUI::detail::ToValue(t);
        } else if (holder) {
          if (auto c = holder->GetController(own)) value = FGUI::detail::ToValue(c);
        }
        if (!value.IsEmpty())
          FGUI::FGUISkinHelper::SetValue(target, m.name, value);
        else
          missing(m.type.fullName == transition ? "transition" : "controller", part);
      } else {
        // A missing child along a path is logged by the binder; one named like the
        // member is not, so it is here.
        FGUI::FGUISkinHelper::SetValueByAttribute(target, &view, m.name, *m.attribute, &m.type);
        if (path.empty() && FGUI::FGUISkinHelper::GetValue(m.name, target).IsEmpty()) missing("child", part);
      }
    }
  }
}

}  // namespace Tovu::Restaurant
