#include "restaurant/screens/manage_ui.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/screens/guide_target.h"
#include "restaurant/screens/screen_util.h"
#include "restaurant/world/send_guide_action.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "ManageUI";
}  // namespace

// ---------------------------------------------------------------- ManageListItem

void ManageListItem::OnConstructFromPackage() {
  BaseListItem::OnConstructFromPackage();
  if (button_unlock) button_unlock->onClick().Add([this] { Unlock(); });
}

void ManageListItem::Init(const std::string& id) {
  machineId = id;
  const MachineData* m = MachineDataMGR::Instance().Find(id);
  if (!m) return;
  if (loader_icon1) loader_icon1->setUrl(ItemURL(m->conf->icon2));
  if (loader_icon2) loader_icon2->setUrl(ItemURL(m->conf->icon2));
  if (text_name) text_name->setText(m->conf->name);
  if (text_des) text_des->setText(m->conf->des);
  if (text_unlockCost) text_unlockCost->setText(NumTool::ToStr(m->conf->unlock_cost, 0));
  // The stars the machine asks for, out of five.
  const float p = DeptDataMGR::Instance().RatingToProgress(m->conf->unlock_rating);
  if (rating) rating->setValue(p * 10.0f);
  if (text_rating) text_rating->setText(ScreenText::Fixed(p * 0.5, 2));
  switch (m->lockMode) {
    case LockMode::UNLOCKED: SelectPage(uiController, kBest); break;
    case LockMode::TO_UNLOCK: UpdateValideButton(*m); break;
    case LockMode::LOCKED: SelectPage(uiController, kLocked); break;
  }
  if (m->lockMode == LockMode::UNLOCKED) {
    SetTextVar(text_price, "num", NumTool::ToStr(m->GetPrice(true), 0));
    SetTextVar(text_profits, "num", NumTool::ToStr(m->GetProfits(), 0));
    SetTextVar(text_level, "lv", ScreenText::Int(m->level));
    const int rank = MachineDataMGR::Instance().GetPriceRank(id);
    SelectPage(uiController, rank == 1 ? kBest : rank == -1 ? kLeast : kNormal);
  }
  updateTimer = Every(kRefreshPeriod, [this] { UpdateValideButton(); }, 0.0f);
}

void ManageListItem::UpdateValideButton(const MachineData& data) {
  if (!data.isUnlockRatingEnough())
    SelectPage(uiController, kRatingShort);
  else
    SelectPage(uiController, data.isUnlockCostEnough() ? kToUnlock : kMoneyShort);
}

void ManageListItem::UpdateValideButton() {
  const MachineData* m = MachineDataMGR::Instance().Find(machineId);
  if (m && m->lockMode == LockMode::TO_UNLOCK) UpdateValideButton(*m);
}

void ManageListItem::Unlock() {
  // Only the row of the machine to unlock acts, and only with its rating and its cost
  // met: the unlock itself checks the money alone, and always buys the next machine.
  MachineDataMGR& machines = MachineDataMGR::Instance();
  const MachineData* m = machines.Find(machineId);
  if (!m || m->lockMode != LockMode::TO_UNLOCK || machines.toUnlockID != machineId ||
      !m->isUnlockRatingEnough() || !m->isUnlockCostEnough())
    return;
  machines.Unlock();
  // The rebuild disposes this row; nothing of it is used after the send.
  EventManager::Instance()->SendEventMessage(MESSAGE_ID::REFRESH_MANAGE_LIST);
}

engine::Rect ManageListItem::GetRect() const {
  return button_unlock ? GuideTargetRect(*button_unlock) : engine::Rect{};
}

// ---------------------------------------------------------------- ManageUI

ManageUI::ManageUI() { Init(); }

void ManageUI::Init() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (button_exit) button_exit->onClick().Add([this] { OnBtnExitClick(); });
  timer = Every(kRefreshPeriod, [this] { UpdateRanking(); }, 0.0f);
  UpdateRanking();
  UpdateList();
  On(MESSAGE_ID::REFRESH_MANAGE_LIST, [this](const std::vector<Obj>*) { UpdateList(); });
  PlayThen(trans_in, [this] { InitFinished(); });
}

void ManageUI::UpdateRanking() {
  const DeptDataMGR& depts = DeptDataMGR::Instance();
  SetTextVar(text_profits, "num", NumTool::ToStr(MachineDataMGR::Instance().GetProfits(true), 1));
  SetTextVar(text_customers, "num", NumTool::ToStr(depts.GetCustomerFlow(), 1));
  SetTextVar(text_staffs, "num", NumTool::ToStr(depts.GetTotalStaffEfficiency(), 1));
  if (text_parking) text_parking->SetVar("free", ScreenText::Shortest(depts.GetParkingFree()));
  SetTextVar(text_parking, "max", ScreenText::Int(depts.GetNum(DeptType::DT_PARKING)));
  if (text_dining) text_dining->SetVar("free", ScreenText::Shortest(depts.GetDiningFree()));
  SetTextVar(text_dining, "max", ScreenText::Int(depts.GetNum(DeptType::DT_DINING)));
  SelectPage(controller_staffs, depts.GetStaffEfficiencyGradle());
  SelectPage(controller_parking, depts.GetParkingFreeGradle());
  SelectPage(controller_dining, depts.GetDiningFreeGradle());
}

void ManageUI::UpdateList() {
  if (!ScrollList) return;
  ScrollList->RemoveChildren(0, -1, true);
  const RestarantConf& conf = *RestarantDataMGR::Instance().GetCurrentData().conf;
  // A machine count above the listed machines lists those there are.
  const size_t n = std::min(static_cast<size_t>(std::max(conf.machine_num, 0)), conf.machineIDs.size());
  MachineDataMGR& machines = MachineDataMGR::Instance();
  for (size_t i = 0; i < n; ++i) {
    const MachineData* m = machines.Find(conf.machineIDs[i]);
    if (!m) {
      engine::log::Warning("ManageUI: no machine " + conf.machineIDs[i], kTag);
      continue;
    }
    if (auto row = GetItem(*m)) ScrollList->AddChild(row);
  }
}

std::shared_ptr<ManageListItem> ManageUI::GetItem(const MachineData& data) {
  auto row = ui::Package::CreateObjectAs<ManageListItem>(UIMGR::packgeName, ManageListItem::kComponent);
  if (row) row->Init(data.conf->ID);
  return row;
}

void ManageUI::OnBtnExitClick() {
  if (button_exit) button_exit->onClick().Clear();
  PlayThen(trans_out, [this] { PopUI(); });
}

void ManageUI::PopUI() {
  UIMGR::Instance().SafePop(kName);
  SendGuideAction(GuideMessage::MACHINE_UI_CLOSE);
}

void ManageUI::InitFinished() { SendGuideAction(GuideMessage::MAMAGE_UI_OPEN); }

engine::Rect ManageUI::GetButtonExitRect() const { return button_exit ? button_exit->rect() : engine::Rect{}; }

std::optional<engine::Rect> ManageUI::GetRect() const {
  auto row = ScrollList ? std::dynamic_pointer_cast<ManageListItem>(ScrollList->GetChildAt(kGuideRow)) : nullptr;
  if (!row) return std::nullopt;
  return row->GetRect();
}

}  // namespace Tovu::Restaurant
