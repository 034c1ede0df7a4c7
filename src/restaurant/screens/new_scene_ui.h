#pragma once
// The new-restaurant screen of a restaurant unlock: it fades in over the old restaurant
// with the new one's name and income multiple ("FadeIn"), then asks the scene flow to load
// and build the new restaurant behind it (AskSceneFlow().updateScene); on "UI_FADE_OUT" it
// fades out ("FadeOut") and asks the scene flow to reopen the resource bar and the main
// screen (reloadUI), which clears it away. Should "UI_FADE_OUT" never come, it stays.
//
//   UIMGR::Instance().Push(std::make_shared<NewSceneUI>(), UIMode::HIDE);  // the unlock does
#include <memory>
#include <vector>

#include "framework/obj.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class NewSceneUI : public BaseUI {
 public:
  static constexpr const char* kName = "NewSceneUI";
  static constexpr const char* kComponent = "UI_FullScreen_NewScene";

  NewSceneUI();

  std::shared_ptr<ui::TextField> text_name;
  std::shared_ptr<ui::RichTextField> text_ratio;
  std::shared_ptr<ui::Transition> FadeIn, FadeOut;
  FGUI_BINDINGS(NewSceneUI, FGUI_FIELD(text_name, ""), FGUI_FIELD(text_ratio, ""), FGUI_FIELD(FadeIn, "FadeIn"),
                FGUI_FIELD(FadeOut, "FadeOut"))

  // The handler of "UI_FADE_OUT".
  void Exit(const std::vector<Obj>* args = nullptr);
};

}  // namespace Tovu::Restaurant
