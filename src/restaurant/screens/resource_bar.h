#pragma once
// The resource bar: the top bar over the restaurant with the money, the diamonds, the
// prestige toward the next restaurant and the star rating. It is the first screen of
// the stack after every clear and stays visible under every other screen (its Hide does
// nothing). It hears every change on the game event bus, plays "t0" when a task is
// finished and plays the money and diamond effects that "FX_ACTION" asks for.
//
// An event whose first argument is missing or of another type is ignored with a warning.
#include <vector>

#include "framework/obj.h"
#include "platform/engine/math.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/core/fx_mgr.h"

namespace Tovu::Restaurant {

class ResourceBar : public BaseUI {
 public:
  static constexpr const char* kName = "ResourceBarUI";
  static constexpr const char* kComponent = "UI_FullScreen_ResBar";
  static constexpr int kSortingOrder = 100;

  ResourceBar();

  std::shared_ptr<ui::TextField> text_dollar, text_diamond, text_prestige, text_rating;
  std::shared_ptr<ui::ProgressBar> prestige, ratingbar;
  std::shared_ptr<ui::Graph> fx_ui_explodeBig, fx_ui_gatherMoney, fx_ui_gatherDiamond, fx_ui_explodeDiamond;
  std::shared_ptr<ui::Transition> t0;
  std::shared_ptr<ui::Image> n12;  // the rating widget
  FxList explodeBigFx, gatherMoneyFx, gatherDiamondFx, explodeDiamondFx;
  FGUI_BINDINGS(ResourceBar, FGUI_FIELD(text_dollar, ""), FGUI_FIELD(text_diamond, ""), FGUI_FIELD(text_prestige, ""),
                FGUI_FIELD(text_rating, ""), FGUI_FIELD(prestige, ""), FGUI_FIELD(ratingbar, ""),
                FGUI_FIELD(fx_ui_explodeBig, ""), FGUI_FIELD(fx_ui_gatherMoney, ""),
                FGUI_FIELD(fx_ui_gatherDiamond, ""), FGUI_FIELD(fx_ui_explodeDiamond, ""), FGUI_FIELD(t0, ""),
                FGUI_FIELD(n12, ""))

  void RefreshDollar(const std::vector<Obj>* args);
  void RefreshDiamond(const std::vector<Obj>* args);
  void RefreshPrestige(const std::vector<Obj>* args);
  void RefreshRating(const std::vector<Obj>* args);
  void TaskFinished(const std::vector<Obj>* args);
  void OnFxAction(const std::vector<Obj>* args);

  // The rating widget ("n12") and the prestige bar, in the view's coordinates.
  engine::Rect GetRatingRect() const;
  engine::Rect GetPrestigeRect() const;

  void Hide() override {}
};

}  // namespace Tovu::Restaurant
