#include "restaurant/world/pick_ui.h"

#include "restaurant/world/panel_parts.h"

namespace Tovu::Restaurant {

void PickUI::TakeParts() {
  if (taken_) return;
  taken_ = true;
  PanelParts parts;
  parts.Take(entity());
  panel = parts.panel;
  _mainView = parts.view;
  uiController = parts.Controller("c1");
  display = parts.Transition("display");
}

void PickUI::Show() {
  TakeParts();
  if (uiController && uiController->selectedIndex() != 1) uiController->setSelectedIndex(1);
  if (display) display->Play();
}

}  // namespace Tovu::Restaurant
