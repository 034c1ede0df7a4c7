#include "restaurant/progress/guide_data_mgr.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/ui/root.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/screen_text.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/progress/guide_confs.h"
#include "restaurant/progress/guide_screens.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Guide";
constexpr const char* kDialog = "GuideUI";
constexpr const char* kMask = "GuideMaskUI";
constexpr const char* kFinger = "GuideFingerUI";
constexpr const char* kHighlight = "GuideHighlightUI";
constexpr const char* kArrow = "UI_InScene_Arrow";

void DeletePointers() {
  UIMGR& screens = UIMGR::Instance();
  screens.Delete(kMask);
  screens.Delete(kFinger);
  screens.Delete(kHighlight);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsZero(const engine::Rect& r) { return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0; }
}  // namespace

const char* MaskScreenName(MaskType type) {
  switch (type) {
    case MaskType::MACHINE_UP_LEVEL:
    case MaskType::MACHINE_UI_CLOSE: return "MachineUI";
    case MaskType::DEPT_UP_LEVEL:
    case MaskType::DEPT_UI_CLOSE: return "DeptUI";
    case MaskType::RATING:
    case MaskType::PRESTIGE: return "ResourceBarUI";
    case MaskType::TASK: return "TaskUI";
    case MaskType::AD:
    case MaskType::BUTTON_MANAGE:
    case MaskType::BUTTON_EXPAND: return "MainUI";
    case MaskType::AD_PROFITS:
    case MaskType::AD_CAR: return "WatchAdUI";
    case MaskType::BUTTON_UNLOCK_MACHINE:
    case MaskType::BUTTON_MANAGE_CLOSE: return "ManageUI";
    default: return "";
  }
}

// --- GuideData ---

GuideData GuideData::Build(GuideType type, std::vector<GuideConf> rows) {
  GuideData g;
  g.type = type;
  g.confs = std::move(rows);
  const DatabaseMGR& db = DatabaseMGR::Instance();
  if (!db.hasDB) return g;
  if (type == GuideType::FIRST) {
    g.finished = db.sceneInfo.firstGuideFinished;
    return g;
  }
  for (const auto& info : db.sceneInfo.multiGuideInfos.infos)
    if (info.type == type) {
      g.finished = info.finished;
      break;
    }
  return g;
}

const GuideConf* GuideData::GetCurConf() const {
  if (stepIndex < 0 || static_cast<size_t>(stepIndex) >= confs.size()) return nullptr;
  return &confs[static_cast<size_t>(stepIndex)];
}

const GuideConf* GuideData::GetNextConf() const {
  const int64_t next = static_cast<int64_t>(stepIndex) + 1;
  if (next < 0 || static_cast<size_t>(next) >= confs.size()) return nullptr;
  return &confs[static_cast<size_t>(next)];
}

bool GuideData::Accepts(GuideMessage m) const {
  if (finished) return false;
  const GuideConf* next = GetNextConf();
  if (!next || next->trigger != m) return false;
  engine::log::Info("trigger step " + std::string(ToString(m)), kTag);
  if (m == GuideMessage::DEPT_UP_LEVEL) {
    const DeptData* dept = DeptDataMGR::Instance().GetDataByID(next->triggerID);
    return dept && dept->level >= next->triggerNum;
  }
  if (m == GuideMessage::MACHINE_UP_LEVEL) {
    const MachineData* machine = MachineDataMGR::Instance().Find(next->triggerID);
    return machine && machine->level >= next->triggerNum;
  }
  return true;
}

void GuideData::ReceiveGuideMsg(GuideMessage m) {
  if (Accepts(m)) Step();
}

void GuideData::Step() {
  for (;;) {
    if (finished) return;
    ++stepIndex;
    if (stepIndex >= static_cast<int32_t>(confs.size())) {
      Finish();
      return;
    }
    LogGuideEvent(Lower(EnumName(type)) + "_" + ScreenText::Padded(stepIndex, 3));
    // A copy: the screens opened below may send messages that move this guide on.
    const GuideConf row = confs[static_cast<size_t>(stepIndex)];
    DeletePointers();
    DealUI(row);
    DealCamera(row);
    if (row.enableDialog) AskGuideScreens().pushDialog(row.des);
    if (row.enableArrow)
      if (DyUIMGR* panels = DyUIMGR::Instance())
        arrow = panels->CreateInSceneUI(kArrow, row.arrowPos, InSceneUIType::IS_NONE, false);
    if (row.enableTask) AskGuideScreens().pushTask();
    if (row.closeTask) UIMGR::Instance().Delete("TaskUI");
    if (row.enableMainUI) AskGuideScreens().pushMain(UIMode::HIDE);
    DealMask(row);

    // A duration below 0 or not a number waits like a row without one.
    if (!row.enableDuration || !(row.duration >= 0)) return;
    if (row.duration > 0) {
      GuideDataMGR& guides = GuideDataMGR::Instance();
      const uint64_t generation = guides.generation();
      const GuideType guideType = type;
      const int32_t index = stepIndex;
      const bool dialog = row.enableDialog;
      // Acts only if this guide is still current at this step: a tap or a message may
      // have moved it on meanwhile.
      engine::timers::Once(row.duration, [generation, guideType, index, dialog] {
        GuideDataMGR& g = GuideDataMGR::Instance();
        if (g.generation() != generation || !g.curData || g.curData->type != guideType ||
            g.curData->stepIndex != index)
          return;
        if (dialog) UIMGR::Instance().Delete(kDialog);
        g.curData->Step();
      });
      return;
    }
    if (row.enableDialog) UIMGR::Instance().Delete(kDialog);
  }
}

void GuideData::Finish() {
  finished = true;
  LogGuideEvent(EnumName(type) + "_finished");
  GuideDataMGR& guides = GuideDataMGR::Instance();
  if (guides.curData == this) guides.curData = nullptr;
  DatabaseMGR::Instance().SaveSceneInfo();
  DeletePointers();
  if (engine::Entity* a = arrow.getLive()) engine::Destroy(a);
  arrow.reset();
  if (type != GuideType::FIRST) return;
  LogTutorialComplete();
  UIMGR::Instance().Clear();
  AskGuideScreens().pushResourceBar();
  AskGuideScreens().pushMain(UIMode::NONE);
}

void GuideData::DealUI(const GuideConf& row) {
  if (row.closeTask) UIMGR::Instance().Delete("TaskUI");
  if (row.closeAD) UIMGR::Instance().Delete("WatchAdUI");
}

void GuideData::DealCamera(const GuideConf& row) {
  if (!row.enableCamera) return;
  CameraMGR* camera = CameraMGR::Instance();
  if (!camera) {
    engine::log::Warning("a guide step moves the camera, but there is none", kTag);
    return;
  }
  engine::Transform* target = nullptr;
  switch (row.fallowType) {
    case CameraFallowType::NONE:
      camera->enableFallow = false;
      camera->MoveTo(row.lookAtPos, true, row.moveSmoothTime);
      camera->SetOrthSize(row.cameraSize, true, row.moveSmoothTime);
      return;
    case CameraFallowType::DRIVE:
      if (DriveVicDataMGR* cars = DriveVicDataMGR::Instance()) {
        cars->Generate();
        cars->StartAutoGenerate();
        target = cars->GetFirstVicTr();
      }
      break;
    case CameraFallowType::DINING:
      if (ParkVicDataMGR* cars = ParkVicDataMGR::Instance()) {
        cars->Generate();
        cars->StartAutoGenerate();
        cars->StartChiosePark();
        target = cars->GetFirstVicTr();
      }
      break;
    case CameraFallowType::CUSTOMER:
      if (CustomerDataMGR* customers = CustomerDataMGR::Instance()) target = customers->GetFirstVicTr();
      break;
    default: return;
  }
  camera->fallow = target ? &target->entity() : nullptr;
  camera->EnableFollow();
  camera->SetFallowSmoothTime(row.moveSmoothTime);
  camera->SetOrthSize(row.cameraSize, true, row.moveSmoothTime);
}

void GuideData::DealMask(const GuideConf& row) {
  if (row.maskType == MaskType::NONE) {
    if (IsZero(row.highlightSize)) return;
    InitMask(row);
    // Centre as fractions of the root's width and height; both sizes of its width, so
    // the target keeps its shape on screens of any height.
    const float W = ui::Root::Instance().width(), H = ui::Root::Instance().height();
    const engine::Rect& f = row.highlightSize;
    UpdateMask(row, {W * f.x - W * f.width / 2, H * f.y - W * f.height / 2, W * f.width, W * f.height});
    return;
  }
  const char* screenName = MaskScreenName(row.maskType);
  if (!*screenName) return;
  InitMask(row);
  // A screen that is not on the stack (its "GetUI" line) or a target it cannot show
  // leaves the pointers where their components put them.
  const std::shared_ptr<BaseUI> screen = UIMGR::Instance().GetUI(screenName);
  if (!screen) return;
  if (const auto rect = AskGuideScreens().targetRect(row.maskType, *screen)) UpdateMask(row, *rect);
}

void GuideData::InitMask(const GuideConf& row) {
  if (row.enableMask) AskGuideScreens().pushPointer(GuidePointer::Mask);
  if (row.enableHighlight) AskGuideScreens().pushPointer(GuidePointer::Highlight);
  if (row.enableFinger) AskGuideScreens().pushPointer(GuidePointer::Finger);
}

void GuideData::UpdateMask(const GuideConf& row, const engine::Rect& rect) {
  UIMGR& screens = UIMGR::Instance();
  auto place = [&](bool on, const char* name) {
    if (!on) return;
    if (auto pointer = std::dynamic_pointer_cast<GuidePointerUI>(screens.GetUI(name))) pointer->SetRect(rect);
  };
  place(row.enableMask, kMask);
  place(row.enableHighlight, kHighlight);
  place(row.enableFinger, kFinger);
}

// --- GuideDataMGR ---

GuideDataMGR::GuideDataMGR() = default;

void GuideDataMGR::Init() {
  const GuideConfs& table = GuideConfs::Instance();
  curData = nullptr;
  ++generation_;
  firstData = std::make_unique<GuideData>(
      GuideData::Build(GuideType::FIRST, table.RowsOf(GuideType::FIRST)));
  multiDatas.clear();
  for (const auto& [name, type] : EnumNames<GuideType>::kEntries) {
    if (type == GuideType::FIRST) continue;
    std::vector<GuideConf> rows = table.RowsOf(type);
    if (!rows.empty()) multiDatas.emplace(type, GuideData::Build(type, std::move(rows)));
  }
  // A second Init rebuilds the guides but must not make every message heard twice.
  if (listening_) return;
  EventManager* bus = EventManager::Instance();
  listening_ = bus->IsInitialized();
  bus->RegisterEvent(MESSAGE_ID::GUIDE_ACTION, owner_,
                     EventHandler::Bind<&GuideDataMGR::ReceiveGuideMsg>(this));
}

void GuideDataMGR::StartFirst() {
  if (!firstData) {
    engine::log::Error("StartFirst: the guides are not built", kTag);
    return;
  }
  curData = firstData.get();
  curData->Step();
}

void GuideDataMGR::Step() {
  if (curData) curData->Step();
}

const GuideConf* GuideDataMGR::GetCurConf() const {
  return curData ? curData->GetCurConf() : nullptr;
}

void GuideDataMGR::ReceiveGuideMsg(const std::vector<Obj>* args) {
  const GuideMessage* m = args && !args->empty() ? (*args)[0].Ptr<GuideMessage>() : nullptr;
  if (!m) {
    engine::log::Warning("GUIDE_ACTION without its guide message", kTag);
    return;
  }
  RouteGuideMsg(*m);
}

void GuideDataMGR::RouteGuideMsg(GuideMessage m) {
  if (curData) {
    curData->ReceiveGuideMsg(m);
    return;
  }
  for (auto& [type, guide] : multiDatas) {
    if (guide.finished || guide.confs.empty() || guide.confs.front().trigger != m) continue;
    if (!guide.Accepts(m)) continue;
    curData = &guide;
    guide.Step();
    return;
  }
}

void GuideDataMGR::OnNext() {
  if (!curData) {
    UIMGR::Instance().Delete(kDialog);
    return;
  }
  const GuideConf* row = curData->GetCurConf();
  if (!row) return;
  const bool close = row->clickToClose, next = row->clickToNext;
  if (close) UIMGR::Instance().Delete(kDialog);
  if (next) curData->Step();
}

void GuideDataMGR::FillInfos(GuideInfos& out) const {
  for (const auto& [type, guide] : multiDatas) out.infos.push_back({guide.type, guide.finished});
}

}  // namespace Tovu::Restaurant
