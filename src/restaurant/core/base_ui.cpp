#include "restaurant/core/base_ui.h"

#include "framework/type_name.h"
#include "framework/view/fgui_skin_helper.h"
#include "platform/engine/log.h"
#include "services/coroutine_utils.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "BaseUI";
}  // namespace

// A screen dropped without Destroy (the engine shutting down) leaves its registrations to
// the bus: they do nothing any more, and the bus may be gone already.
BaseUI::~BaseUI() { EndOwned(false); }

void BaseUI::Destroy() {
  EndOwned(true);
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
  Bind(componentName);
}

// The binder of the view framework finds children; a screen's controllers and
// transitions are found here, by name, on the view itself.
void BaseUI::Bind(std::string_view componentName) {
  const auto missing = [&](const char* what, const std::string& part) {
    engine::log::Error(name + ": " + std::string(componentName) + " has no " + what + " " + part, kTag);
  };
  const std::string& transition = TypeName<ui::Transition>::Full();
  const std::string& controller = TypeName<ui::Controller>::Full();
  for (FGUI::MemberKind kind : {FGUI::MemberKind::Property, FGUI::MemberKind::Field}) {
    for (const FGUI::BindingMember& m : GetBindingTable().members()) {
      if (m.kind != kind || !m.attribute) continue;
      const std::string& path = m.attribute->Path();
      const std::string part = path.empty() ? m.name : path;
      if (m.type.fullName == transition) {
        if (auto t = view->GetTransition(part)) FGUI::FGUISkinHelper::SetValue(*this, m.name, FGUI::detail::ToValue(t));
        else missing("transition", part);
      } else if (m.type.fullName == controller) {
        if (auto c = view->GetController(part)) FGUI::FGUISkinHelper::SetValue(*this, m.name, FGUI::detail::ToValue(c));
        else missing("controller", part);
      } else {
        // A missing child along a path is logged by the binder; one named like the
        // member is not, so it is here.
        FGUI::FGUISkinHelper::SetValueByAttribute(*this, view.get(), m.name, *m.attribute, &m.type);
        if (path.empty() && FGUI::FGUISkinHelper::GetValue(m.name, *this).IsEmpty()) missing("child", part);
      }
    }
  }
}

void BaseUI::On(std::string_view event, std::function<void(const std::vector<Obj>*)> handler) {
  EventManager::Instance()->RegisterEvent(
      event, owner_, EventHandler([alive = alive_, handler = std::move(handler)](const std::vector<Obj>* args) {
        if (*alive) handler(args);
      }));
  events_.emplace_back(event);
}

engine::TimerHandle BaseUI::Every(float period, std::function<void()> action, float firstDelay) {
  auto guarded = [alive = alive_, action = std::move(action)] {
    if (*alive) action();
  };
  return timers_.emplace_back(engine::timers::Every(period, std::move(guarded), firstDelay));
}

engine::TimerHandle BaseUI::Once(float delay, std::function<void()> action) {
  auto guarded = [alive = alive_, action = std::move(action)] {
    if (*alive) action();
  };
  return timers_.emplace_back(engine::timers::Once(delay, std::move(guarded)));
}

engine::RoutineHandle BaseUI::StartRoutine(engine::Routine routine, std::string routineName) {
  return routines_.emplace_back(CoroutineUtils::LaunchCoroutine(std::move(routine), std::move(routineName)));
}

void BaseUI::EndOwned(bool unregister) {
  if (!*alive_) return;
  *alive_ = false;
  if (unregister && EventManager::Exists()) {
    EventManager* bus = EventManager::Instance();
    for (const std::string& event : events_) bus->UnRegisterEvent(event, owner_);
  }
  for (engine::TimerHandle& t : timers_) t.Dispose();
  for (const engine::RoutineHandle& r : routines_) r.Stop();
  events_.clear();
  timers_.clear();
  routines_.clear();
}

}  // namespace Tovu::Restaurant
