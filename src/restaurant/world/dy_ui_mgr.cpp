#include "restaurant/world/dy_ui_mgr.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/fx_mgr.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/core/world_tables.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/world/dept_timer_ui.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/earn_money_ui.h"
#include "restaurant/world/pick_ui.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "indicators";
constexpr const char* kTipsBehaviour = "TipsUI";
}  // namespace

DyUIMGR* DyUIMGR::Instance() { return Instances::Placed<DyUIMGR>(); }

void DyUIMGR::OnCreate() {
  Instances::Place(this);
}

void DyUIMGR::OnDestroyed() {
  Instances::Unplace(this);
}

void DyUIMGR::Init() {
  if (root.getLive()) {
    engine::log::Warning("DyUIMGR::Init again without Reset: panels rebuilt", kTag);
    Reset();
  }
  engine::Entity* r = engine::Entity::Create(kRootName);
  engine::scenes::KeepAcrossLoads(r);
  root = r;
  cashierEarnings.clear();
  sortingDeptTimer.clear();
  cashierDeptTimer.clear();
  reported_.clear();

  const std::string& scene = RestarantDataMGR::Instance().GetCurrentData().conf->scene_type;
  for (const InSceneConf& c : InSceneConfs::Instance().confs) {
    if (c.scene != scene) continue;
    auto make = [&](const engine::Vector3& pos, bool opaque = false) {
      return CreateInSceneUI(c.path, pos, c.type, opaque);
    };
    switch (c.type) {
      case InSceneUIType::IS_EARNING:
        tipsEarning = make(c.pos_tips, true)->GetComponent<EarnMoneyUI>();
        payEarning = make(c.pos_pay)->GetComponent<EarnMoneyUI>();
        for (const auto& p : c.pos_cashier) cashierEarnings.emplace_back(make(p)->GetComponent<EarnMoneyUI>());
        break;
      case InSceneUIType::IS_DEPTTIMER:
        orderDeptTimer = make(c.pos_order)->GetComponent<DeptTimerUI>();
        payDeptTimer = make(c.pos_pay)->GetComponent<DeptTimerUI>();
        for (const auto& p : c.pos_cashier) cashierDeptTimer.emplace_back(make(p)->GetComponent<DeptTimerUI>());
        for (const auto& p : c.pos_sorting) sortingDeptTimer.emplace_back(make(p)->GetComponent<DeptTimerUI>());
        break;
      case InSceneUIType::IS_PICKUP_DRIVETHRU:
        pickUpDrive = make(c.pos_pickup_drivethru)->GetComponent<PickUI>();
        break;
      case InSceneUIType::IS_PICKUP_DINNING:
        pickUpDine = make(c.pos_pickup_dining)->GetComponent<PickUI>();
        break;
      case InSceneUIType::IS_TIPS:
        tips = make(c.pos_tips);
        break;
      default:
        break;
    }
  }
}

void DyUIMGR::Reset() {
  if (engine::Entity* r = root.getLive()) engine::Destroy(r);
}

engine::Entity* DyUIMGR::CreateInSceneUI(const std::string& path, const engine::Vector3& pos, InSceneUIType type,
                                         bool opaque) {
  engine::Entity* r = root.getLive();
  if (!r) {
    r = engine::Entity::Create(kRootName);
    engine::scenes::KeepAcrossLoads(r);
    root = r;
  }
  engine::Entity* e = engine::Entity::Create(path);
  e->transform().SetParent(&r->transform(), true);
  e->transform().setPosition(pos);

  auto* panel = e->AddComponent<ui::Panel>();
  panel->packageName = UIMGR::packgeName;
  panel->componentName = path;
  panel->renderMode = ui::RenderMode::WorldSpace;
  panel->SetScale(kPanelScale);
  // Faces the view direction as the camera stands now; never turned again.
  if (engine::Camera* cam = CameraMGR::MainCamera())
    e->transform().setRotation(engine::Quaternion::LookRotation(cam->transform().forward(), engine::Vector3::Up()));
  panel->CreateUI();
  panel->SetOpaque(opaque);
  AddBehaviour(*e, type);
  return e;
}

void DyUIMGR::AddBehaviour(engine::Entity& panel, InSceneUIType type) {
  switch (type) {
    case InSceneUIType::IS_TIPS:
      if (engine::registry::Has(kTipsBehaviour))
        engine::registry::Add(panel, kTipsBehaviour);
      else
        engine::log::Warning("DyUIMGR: no tips behaviour for " + panel.name(), kTag);
      break;
    case InSceneUIType::IS_EARNING: {
      auto* popup = panel.AddComponent<EarnMoneyUI>();
      const FxConf* row = FxConfs::Instance().FindByType(FxType::FT_EARN_MONEY);
      const auto& fxs = DyModelMGR::Instance().fxs;
      const auto it = row ? fxs.find(row->ID) : fxs.end();
      engine::Entity* copy = it != fxs.end() && it->second ? it->second->Instantiate(&panel.transform()) : nullptr;
      if (copy) {
        copy->transform().setLocalPosition(engine::Vector3::Zero());
        popup->fxControl = copy->AddComponent<FxControl>();
      } else if (reported_.insert("coin effect").second) {
        engine::log::Warning("DyUIMGR: no coin effect (FT_EARN_MONEY); pop-ups show without it", kTag);
      }
      break;
    }
    case InSceneUIType::IS_DEPTTIMER:
      panel.AddComponent<DeptTimerUI>();
      break;
    case InSceneUIType::IS_PICKUP_DINNING:
    case InSceneUIType::IS_PICKUP_DRIVETHRU:
      panel.AddComponent<PickUI>();
      break;
    default:
      break;
  }
}

template <class T>
T* DyUIMGR::Resolve(const engine::Ref<T>& panel, const char* what) {
  if (T* p = panel.getLive()) return p;
  if (reported_.insert(what).second) engine::log::Warning(std::string("DyUIMGR: the scene has no ") + what, kTag);
  return nullptr;
}

template <class T>
T* DyUIMGR::ResolveAt(const std::vector<engine::Ref<T>>& panels, int index, const char* what) {
  if (index >= 0 && index < static_cast<int>(panels.size()))
    if (T* p = panels[static_cast<size_t>(index)].getLive()) return p;
  const std::string key = std::string(what) + " " + std::to_string(index);
  if (reported_.insert(key).second) engine::log::Warning("DyUIMGR: the scene has no " + key, kTag);
  return nullptr;
}

void DyUIMGR::EarnMoney(DeptType type, double v, int index) {
  EarnMoneyUI* popup = nullptr;
  if (type == DeptType::DT_PAY)
    popup = Resolve(payEarning, "pay earning");
  else if (type == DeptType::DT_CASHIER)
    popup = ResolveAt(cashierEarnings, index, "cashier earning");
  if (popup) popup->Show(NumTool::ToStr(v, 1));
}

void DyUIMGR::EarnMoneyTips(double v) {
  if (EarnMoneyUI* popup = Resolve(tipsEarning, "tips earning")) popup->Show(NumTool::ToStr(v, 1));
}

void DyUIMGR::DeptTimer(DeptType type, float v, int index) {
  DeptTimerUI* timer = nullptr;
  switch (type) {
    case DeptType::DT_ORDER:
      timer = Resolve(orderDeptTimer, "order timer");
      break;
    case DeptType::DT_PAY:
      timer = Resolve(payDeptTimer, "pay timer");
      break;
    case DeptType::DT_SORTING:
      timer = ResolveAt(sortingDeptTimer, index, "sorting timer");
      break;
    case DeptType::DT_CASHIER:
      timer = ResolveAt(cashierDeptTimer, index, "cashier timer");
      break;
    default:
      break;
  }
  if (timer) timer->Show(v);
}

void DyUIMGR::PickUp(InSceneUIType type) {
  PickUI* marker = nullptr;
  if (type == InSceneUIType::IS_PICKUP_DRIVETHRU)
    marker = Resolve(pickUpDrive, "drive-through pick-up");
  else if (type == InSceneUIType::IS_PICKUP_DINNING)
    marker = Resolve(pickUpDine, "dining pick-up");
  if (marker) marker->Show();
}

}  // namespace Tovu::Restaurant
