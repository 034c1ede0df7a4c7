#include "services/show_fps.h"

#include <charconv>

#include "platform/engine/engine.h"
#include "platform/engine/json.h"

namespace Tovu {

void ShowFPS::OnFirstFrame() {
  FpsText = engine::Ref<engine::TextElement>(entity().GetComponent<engine::TextElement>());
}

void ShowFPS::OnFrame() {
  if (!show) return;
  time += engine::time::Delta();
  ++frameCount;
  if (time < 1.0f) return;
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, frameCount / time, std::chars_format::fixed, 1);
  if (engine::TextElement* text = FpsText.getLive(); text && ec == std::errc()) text->text.assign(buf, end);
  time = 0;
  frameCount = 0;
}

void ShowFPS::Load(const engine::Json& props) { show = engine::json::GetBool(props, "show", show); }

}  // namespace Tovu
