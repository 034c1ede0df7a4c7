#include "restaurant/screens/resource_bar.h"

#include <string>

#include "platform/engine/log.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/screens/screen_util.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "ResourceBar";

// The first argument as T; none (with a warning) when it is missing or of another type.
template <class T>
const T* First(const std::vector<Obj>* args, const char* event) {
  const T* v = args && !args->empty() ? (*args)[0].Ptr<T>() : nullptr;
  if (!v) engine::log::Warning(std::string("ResourceBar: ") + event + " without its argument", kTag);
  return v;
}

}  // namespace

ResourceBar::ResourceBar() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (view) view->setSortingOrder(kSortingOrder);
  const DataMGR& wallet = DataMGR::Instance();
  if (text_dollar) text_dollar->setText(NumTool::ToStr(wallet.dollar, 0));
  if (text_diamond) text_diamond->setText(ScreenText::Int(wallet.diamond));

  explodeBigFx = PlaceFx(FxType::FT_EXPLODE_MONEY_BIG, fx_ui_explodeBig);
  gatherMoneyFx = PlaceFx(FxType::FT_GATHER_MONEY, fx_ui_gatherMoney);
  gatherDiamondFx = PlaceFx(FxType::FT_GATHER_DIAMOND, fx_ui_gatherDiamond);
  explodeDiamondFx = PlaceFx(FxType::FT_EXPLODE_DIAMOND, fx_ui_explodeDiamond);

  auto on = [this](const char* event, void (ResourceBar::*handler)(const std::vector<Obj>*)) {
    On(event, [this, handler](const std::vector<Obj>* a) { (this->*handler)(a); });
  };
  on(MESSAGE_ID::REFRESH_DOLLAR, &ResourceBar::RefreshDollar);
  on(MESSAGE_ID::REFRESH_DIAMOND, &ResourceBar::RefreshDiamond);
  on(MESSAGE_ID::REFRESH_PRESTIGE, &ResourceBar::RefreshPrestige);
  on(MESSAGE_ID::REFRESH_RATING, &ResourceBar::RefreshRating);
  on(MESSAGE_ID::TASK_FINISHED, &ResourceBar::TaskFinished);
  on(MESSAGE_ID::FX_ACTION, &ResourceBar::OnFxAction);

  // Fresh values arrive through the handlers just registered.
  DataMGR::Instance().UpdateResource();
  DeptDataMGR::Instance().UpdateRatingProgress();
}

void ResourceBar::RefreshDollar(const std::vector<Obj>* args) {
  if (const auto* text = First<std::string>(args, MESSAGE_ID::REFRESH_DOLLAR); text && text_dollar)
    text_dollar->setText(*text);
}

void ResourceBar::RefreshDiamond(const std::vector<Obj>* args) {
  if (const auto* n = First<int32_t>(args, MESSAGE_ID::REFRESH_DIAMOND); n && text_diamond)
    text_diamond->setText(ScreenText::Int(*n));
}

void ResourceBar::RefreshPrestige(const std::vector<Obj>* args) {
  const auto* p = First<int32_t>(args, MESSAGE_ID::REFRESH_PRESTIGE);
  if (!p) return;
  const int m = RestarantDataMGR::Instance().GetUnlockPrestige();
  if (text_prestige) {
    text_prestige->SetVar("num", ScreenText::Int(*p)).SetVar("max", ScreenText::Int(m));
    text_prestige->FlushVars();
  }
  // Beyond 100 is passed on: the bar shows full. Without a next restaurant it keeps its value.
  if (m > 0 && prestige) prestige->setValue(static_cast<float>(*p) / static_cast<float>(m) * 100.0f);
  engine::log::Info("RefreshPrestige:" + std::to_string(*p), kTag);
}

void ResourceBar::RefreshRating(const std::vector<Obj>* args) {
  const auto* r = First<float>(args, MESSAGE_ID::REFRESH_RATING);
  if (!r) return;
  if (text_rating) text_rating->setText(ScreenText::Fixed(static_cast<double>(*r) * 0.5, 2));
  if (ratingbar) ratingbar->setValue(*r * 10.0f);
}

void ResourceBar::TaskFinished(const std::vector<Obj>*) {
  if (t0 && !t0->playing()) t0->Play();
}

void ResourceBar::OnFxAction(const std::vector<Obj>* args) {
  const auto* type = First<FxType>(args, MESSAGE_ID::FX_ACTION);
  if (!type) return;
  FxMGR& fx = FxMGR::Instance();
  if (*type == FxType::FT_EXPLODE_MONEY_BIG) {
    fx.PlayFx(explodeBigFx);
    fx.PlayFx(gatherMoneyFx);
  } else if (*type == FxType::FT_GATHER_DIAMOND) {
    fx.PlayFx(gatherDiamondFx);
    fx.PlayFx(explodeDiamondFx);
  }
}

engine::Rect ResourceBar::GetRatingRect() const { return n12 ? n12->rect() : engine::Rect{}; }

engine::Rect ResourceBar::GetPrestigeRect() const { return prestige ? prestige->rect() : engine::Rect{}; }

}  // namespace Tovu::Restaurant
