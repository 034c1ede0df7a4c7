#include "restaurant/screens/dept_ui.h"

#include "restaurant/core/num_tool.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/world/send_guide_action.h"
#include "restaurant/screens/screen_util.h"

namespace Tovu::Restaurant {

DeptUI::DeptUI(DeptType type) : deptType(type) { Init(); }

void DeptUI::Init() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  WireExits();
  WireUpgradeButton();
  timer = Every(kRefreshPeriod, [this] {
    UpdateFree();
    UpdateValideButton();
  }, 0.0f);
  clickButtonFx = PlaceFx(FxType::FT_CLICK_BUTTON, fx_ui_clickButton);
  StartRepeat();
  Update();
  PlayThen(trans_in, [this] { InitFinished(); });
}

bool DeptUI::IsUpgradeValid() const { return DeptDataMGR::Instance().IsUpgradeValid(deptType); }

void DeptUI::Update() {
  UpdateValideButton();
  const DeptDataMGR& depts = DeptDataMGR::Instance();
  const DeptData* d = depts.Find(deptType);
  if (!d) return;
  switch (deptType) {
    case DeptType::DT_DINING: SelectPage(colorController, depts.GetDiningFreeGradle()); break;
    case DeptType::DT_PARKING: SelectPage(colorController, depts.GetParkingFreeGradle()); break;
    case DeptType::DT_STAFFS: SelectPage(colorController, depts.GetStaffEfficiencyGradle()); break;
    default: SelectPage(colorController, 0); break;
  }
  SetTextVar(text_level, "num", ScreenText::Int(d->level));
  if (text_upCost) text_upCost->setText(NumTool::ToStr(d->getUpcost(), 1));
  if (deptType == DeptType::DT_DINING || deptType == DeptType::DT_PARKING) {
    SelectPage(deptController, deptType == DeptType::DT_DINING ? kFigureSeats : kFigureParking);
    SetTextVar(text_attr, "max", ScreenText::Int(d->getNum()));
  } else if (deptType == DeptType::DT_STAFFS) {
    SelectPage(deptController, kFigureStaff);
    SetTextVar(text_attr, "num", NumTool::ToStr(d->getEfficiency(), 1));
  }
  SelectPage(levelController, d->level == d->maxLevel ? 1 : 0);
}

void DeptUI::UpdateFree() {
  const DeptDataMGR& depts = DeptDataMGR::Instance();
  if (deptType == DeptType::DT_PARKING) SetTextVar(text_attr, "num", ScreenText::Shortest(depts.GetParkingFree()));
  if (deptType == DeptType::DT_DINING) SetTextVar(text_attr, "num", ScreenText::Shortest(depts.GetDiningFree()));
}

void DeptUI::UpGrade() {
  FxMGR::Instance().PlayFx(clickButtonFx);
  if (DeptData* d = DeptDataMGR::Instance().Find(deptType)) d->UpLevel();
  // Buying a level may end a guide, which clears the stack and this screen with it.
  if (destroyed()) return;
  Update();
}

void DeptUI::PopUI() {
  UIMGR::Instance().SafePop(kName);
  SendGuideAction(GuideMessage::DEPT_UI_CLOSE);
}

void DeptUI::InitFinished() {
  if (!leaving()) SendGuideAction(GuideMessage::DEPT_UI_OPEN);
}

}  // namespace Tovu::Restaurant
