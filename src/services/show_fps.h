#pragma once
// Shows the frame rate, once a second, in the text element on its own object, while
// `show` is set (a scene property, false unless set).
#include <cstdint>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace Tovu {

class ShowFPS : public engine::Component {
  ENGINE_COMPONENT(ShowFPS)

 public:
  engine::Ref<engine::TextElement> FpsText;
  float time = 0;  // seconds since the last display
  int32_t frameCount = 0;
  bool show = false;

  void OnFirstFrame() override;
  void OnFrame() override;
  // "show".
  void Load(const engine::Json& props) override;
};

}  // namespace Tovu
