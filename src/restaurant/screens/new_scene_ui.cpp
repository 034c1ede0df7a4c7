#include "restaurant/screens/new_scene_ui.h"

#include "restaurant/core/ask_scene_flow.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/screen_util.h"

namespace Tovu::Restaurant {

NewSceneUI::NewSceneUI() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  // The unlock has made the new restaurant current already.
  const RestarantConf& conf = *RestarantDataMGR::Instance().GetCurrentData().conf;
  if (text_name) text_name->setText(conf.name);
  SetTextVar(text_ratio, "ratio", ScreenText::Fixed(conf.ratio, 1));
  On(MESSAGE_ID::UI_FADE_OUT, [this](const std::vector<Obj>* args) { Exit(args); });
  PlayThen(FadeIn, [] { AskSceneFlow().updateScene(); });
}

void NewSceneUI::Exit(const std::vector<Obj>*) {
  if (destroyed()) return;
  PlayThen(FadeOut, [] { AskSceneFlow().reloadUI(); });
}

}  // namespace Tovu::Restaurant
