/*
 * Shows one machine and lets the player upgrade it or step to a neighbour. ID is the only link to
 * that machine: reads and purchases look it up afresh, so Move needs only to change ID and redraw.
 * Update draws all fields after a purchase or a move, while a timer rechecks the upgrade button in
 * between.
 */
#include "restaurant/screens/machine_ui.h"

#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/scene_objects.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/world/send_guide_action.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/screens/screen_util.h"

namespace Tovu::Restaurant {

// ID must be set before Init, which already draws the machine.
MachineUI::MachineUI(std::string id) : ID(std::move(id)) { Init(); }

void MachineUI::Init() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (button_left) button_left->onClick().Add([this] { Move(false); });
  if (button_right) button_right->onClick().Add([this] { Move(true); });
  WireExits();
  WireUpgradeButton();
  clickButtonFx = PlaceFx(FxType::FT_CLICK_BUTTON, fx_ui_clickButton);
  progFx = PlaceFx(FxType::FT_IMPROVE, fx_ui_pbIncrease);
  StartRepeat();
  updateTimer = Every(kRefreshPeriod, [this] { UpdateValideButton(); }, 0.0f);
  Update();
  PlayThen(trans_in, [this] { InitFinished(); });
}

bool MachineUI::IsUpgradeValid() const { return MachineDataMGR::Instance().isUpgradeValid(ID); }

void MachineUI::Update() {
  // Runs before the lookup, so the button is brought up to date even when ID finds no machine.
  UpdateValideButton();
  const MachineData* m = MachineDataMGR::Instance().Find(ID);
  if (!m) return;
  if (loader_icon) loader_icon->setUrl(ItemURL(m->conf->icon1));
  // Both pages are set explicitly because one screen serves several machines: stepping from a
  // machine at its maximum to another must bring page 0 back.
  SelectPage(uiController, m->level == m->maxLevel ? 1 : 0);
  if (progBar) progBar->setValue(m->GetProgress());
  SetTextVar(text_price, "num", NumTool::ToStr(m->GetPrice(true), 1));
  SetTextVar(text_profits, "num", NumTool::ToStr(m->GetProfits(), 1));
  if (text_machineName) text_machineName->setText(m->conf->name);
  if (text_machineDes) text_machineDes->setText(m->conf->des);
  if (text_upCost) text_upCost->setText(NumTool::ToStr(m->GetUpCost(), 1));
  SetTextVar(text_level, "lv", ScreenText::Int(m->level));
  // The end of the current segment, not the machine's own maximum, which decides the page above.
  SetTextVar(text_maxLevel, "lv", ScreenText::Int(m->GetCurSeg().seg_max));
  SetTextVar(text_multiple, "multiple", NumTool::ToStr(m->GetCurSeg().seg_ratio, 1));
}

void MachineUI::UpGrade() {
  FxMGR& fx = FxMGR::Instance();
  // The effects start before the purchase and don't depend on its outcome.
  fx.PlayFx(clickButtonFx);
  fx.PlayFx(progFx);
  if (MachineData* m = MachineDataMGR::Instance().Find(ID)) m->UpLevel();
  // Buying a level may end a guide, which clears the stack and this screen with it.
  if (destroyed()) return;
  Update();
  // Sent last, since a guide step that follows may destroy this screen.
  SendGuideAction(GuideMessage::MACHINE_UP_LEVEL);
}

void MachineUI::Move(bool forward) {
  const std::string id = MachineDataMGR::Instance().GetNextID(ID, forward);
  std::string toggle;
  // Both lookups come before ID changes, so a machine without a toggle or a position leaves the
  // screen on the present one. A missing camera only skips the glide.
  if (!RestarantDataMGR::Instance().TryGetMachineToggle(id, toggle)) return;
  engine::Vector3 pos;
  if (!SceneObjects::TryGetTogglePos(toggle, pos)) return;
  if (CameraMGR* cam = CameraMGR::Instance()) cam->GlideTo(pos);
  ID = id;
  Update();
}

void MachineUI::PopUI() {
  // Popped before the message goes out, so the guide's handlers run after this screen has been
  // asked to leave the stack. Nothing of the object is used after the pop.
  UIMGR::Instance().SafePop(kName);
  SendGuideAction(GuideMessage::MACHINE_UI_CLOSE);
}

void MachineUI::InitFinished() {
  if (!FirstGuideFinished() && !leaving()) SendGuideAction(GuideMessage::MACHINE_UI_OPEN);
}

}  // namespace Tovu::Restaurant
