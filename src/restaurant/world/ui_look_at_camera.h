#pragma once
// Keeps an object facing the way the main camera looks, every frame.
#include "platform/engine/entity.h"

namespace Tovu::Restaurant {

class UILookAtCamera : public engine::Component {
  ENGINE_COMPONENT(UILookAtCamera)

 public:
  void OnFrame() override;
};

}  // namespace Tovu::Restaurant
