#pragma once
// The waiting indicator: a UI component class whose child "n1" turns by 5 degrees on
// every UI update. Register it for the package item that draws it:
//   ui::Package::RegisterItemClass<GlobalWaiting>("ui://Hollowmere/GlobalWaiting");
#include <memory>

#include "platform/ui/component.h"

namespace Tovu {

class GlobalWaiting : public ui::Component {
 public:
  static constexpr float kStepDegrees = 5.0f;

  std::shared_ptr<ui::Object> _obj;  // the child "n1"

  void OnConstructFromPackage() override;
  void OnUpdate(float dt) override;
};

}  // namespace Tovu
