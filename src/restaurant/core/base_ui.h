#pragma once
// The base of every screen on the screen stack: a name (its key on the stack), a view
// built from a component of a UI package, the guide-overlay flag, and what the screen
// starts while it lives (game-event handlers, timers, routines), which Destroy ends.
//
//   class MachineUI : public BaseUI {
//    public:
//     MachineUI() {
//       name = "MachineUI";
//       BuildView(UIMGR::packgeName, "UI_FullScreen_Machine");  // full screen, members bound
//       On(MESSAGE_ID::REFRESH_DOLLAR, [this](const std::vector<Obj>* a) { ... });
//       updateTimer = Every(0.5f, [this] { Refresh(); });
//     }
//     std::shared_ptr<ui::Button> button_up;          // the child "button_up"
//     std::shared_ptr<ui::Transition> trans_in;       // the view's transition "in"
//     FGUI_BINDINGS(MachineUI, FGUI_FIELD(button_up, ""), FGUI_FIELD(trans_in, "in"))
//   };
//   UIMGR::Instance().Push(std::make_shared<MachineUI>(), UIMode::HIDE);
//
// The bound members are declared once (fgui_binding.h): a child by its path, or a
// controller or transition of the view by its name; BuildView fills them and logs one
// error per part the component lacks. Screens are shared objects. The stack calls
// Destroy once per removal and keeps the object alive until the end of the next frame, so
// a handler that destroyed its own screen (a click, a game event) may finish; after
// Destroy no handler, timer or routine of the screen runs, and a disposed view ignores
// everything.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/obj.h"
#include "view/fgui_binding.h"
#include "platform/engine/routine.h"
#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/started_work.h"

namespace Tovu::Restaurant {

class BaseUI : public Object, public FGUI::IBindable {
 public:
  std::string name;
  std::shared_ptr<ui::Component> view;
  bool isGuide = false;

  // Ends the timers and routines the screen started, if Destroy has not; its handlers do
  // nothing from then on. The view is left as it is.
  ~BaseUI() override;
  // Ends every handler, timer and routine the screen started, then disposes the view.
  virtual void Destroy();
  // Makes the view visible.
  virtual void Show();
  // Makes the view invisible.
  virtual void Hide();

  // A screen without bound members; screens declare theirs with FGUI_BINDINGS.
  const FGUI::BindingTable& GetBindingTable() const override;

 protected:
  // The view from `componentName` of the package `packageName`, made full screen, with
  // the declared members bound. Without that component: one error line and no view.
  void BuildView(std::string_view packageName, std::string_view componentName);

  // A game-event handler with the screen as its owner, until Destroy.
  void On(std::string_view event, std::function<void(const std::vector<Obj>*)> handler) {
    work_.On(event, std::move(handler));
  }
  // Main-thread timers (engine/timer.h) that Destroy disposes.
  engine::TimerHandle Every(float period, std::function<void()> action, float firstDelay = -1.0f) {
    return work_.Every(period, std::move(action), firstDelay);
  }
  engine::TimerHandle Once(float delay, std::function<void()> action) { return work_.Once(delay, std::move(action)); }
  // A routine on the global host (CoroutineUtils) that Destroy stops.
  engine::RoutineHandle StartRoutine(engine::Routine routine, std::string name = {}) {
    return work_.StartRoutine(std::move(routine), std::move(name));
  }
  // Destroy has run: what the screen started is over.
  bool destroyed() const { return work_.ended(); }

 private:
  bool HasComponent(std::string_view packageName, std::string_view componentName) const;
  void Finish(const std::shared_ptr<ui::Component>& built, std::string_view componentName);

  StartedWork work_;
};

// Fills the members `target` declares (FGUI_BINDINGS) from `view`: children by name or
// path through the binder, controllers and transitions by name ("c1", the view's own) or
// by the path of the component that has them ("staffs.c2"). Logs one
// error "<owner>: <component> has no <child|controller|transition> <name>" for each part
// the view lacks (a missing child along a path is the binder's line).
void BindDeclaredParts(FGUI::IBindable& target, ui::Component& view, std::string_view owner,
                       std::string_view componentName);

}  // namespace Tovu::Restaurant
