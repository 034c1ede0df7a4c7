#pragma once
// The base of every screen on the screen stack: a name (its key on the stack), a view
// built from a component of the game's UI package, and the guide-overlay flag.
//
//   class MachineUI : public BaseUI {
//    public:
//     MachineUI() {
//       name = "MachineUI";
//       BuildView("UI_FullScreen_Machine");          // from UIMGR::packgeName, full screen
//       ...children, events, timers...
//     }
//     void Destroy() override { BaseUI::Destroy(); ...unregister, stop timers... }
//   };
//   UIMGR::Instance().Push(std::make_shared<MachineUI>(), UIMode::HIDE);
//
// Screens are shared objects. The stack calls Destroy once per removal and keeps the
// object alive until the end of the next frame, so a handler that destroyed its own
// screen (a click, a game event) may finish; a disposed view ignores everything.
#include <memory>
#include <string>
#include <string_view>

#include "framework/obj.h"
#include "platform/ui/toolkit.h"

namespace Tovu::Restaurant {

class BaseUI : public Object {
 public:
  std::string name;
  std::shared_ptr<ui::Component> view;
  bool isGuide = false;

  ~BaseUI() override = default;
  // Disposes the view.
  virtual void Destroy();
  // Makes the view visible.
  virtual void Show();
  // Makes the view invisible.
  virtual void Hide();

 protected:
  // The view from the component of UIMGR::packgeName, made full screen; none (with the
  // package's error line) when the component is missing.
  void BuildView(std::string_view componentName);
  // The same, built as the program class T.
  template <class T>
  std::shared_ptr<T> BuildViewAs(std::string_view componentName);
};

}  // namespace Tovu::Restaurant
