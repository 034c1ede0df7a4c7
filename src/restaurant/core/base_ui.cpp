#include "restaurant/core/base_ui.h"

#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

void BaseUI::Destroy() {
  if (view) view->Dispose();
}

void BaseUI::Show() {
  if (view) view->setVisible(true);
}

void BaseUI::Hide() {
  if (view) view->setVisible(false);
}

void BaseUI::BuildView(std::string_view componentName) {
  view = std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject(UIMGR::packgeName, componentName));
  if (view) view->MakeFullScreen();
}

}  // namespace Tovu::Restaurant
