#include "restaurant/world/ux_mgr.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/ui/root.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/world/ask_screens.h"
#include "restaurant/world/camera_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "UxMGR";

bool StrictlyOnScreen(const engine::Vector2& f) { return f.x > 0 && f.x < 1 && f.y > 0 && f.y < 1; }

void GlideTo(const engine::Entity& picked) {
  if (CameraMGR* cam = CameraMGR::Instance()) cam->GlideTo(picked.transform().position());
}
}  // namespace

UxMGR* UxMGR::Instance() { return Instances::Placed<UxMGR>(); }

void UxMGR::OnCreate() { Instances::Place(this); }

void UxMGR::OnFirstFrame() {
  const engine::Ref<UxMGR> self(this);
  bindTimer_ = engine::timers::Once(kBindDelay, [self] {
    if (UxMGR* m = self.getLive()) m->InitTouch();
  });
}

void UxMGR::OnDestroyed() {
  bindTimer_.Dispose();
  engine::gestures::Unsubscribe(tapToken_);
  tapToken_ = 0;
  Instances::Unplace(this);
}

void UxMGR::InitTouch() {
  if (tapToken_) return;
  const engine::Ref<UxMGR> self(this);
  tapToken_ = engine::gestures::Subscribe(engine::gestures::GestureType::SimpleTap,
                                          [self](const engine::gestures::Gesture& g) {
                                            if (UxMGR* m = self.getLive()) m->OnTap(g);
                                          });
}

void UxMGR::OnTap(const engine::gestures::Gesture& g) {
  if (ui::stage::IsTouchOverUI() || !StrictlyOnScreen(g.screenFraction)) return;
  const engine::Entity* picked = g.picked.getLive();
  if (!picked) return;
  const std::string& name = picked->name();

  const ProgressAnswers& progress = AskProgress();
  if (!progress.firstGuideFinished()) {
    // Only the step's object; between steps (no current row) nothing.
    const GuideConf* step = progress.currentGuideStep();
    if (!step || name != step->enableToggle) return;
  }

  std::string machineID;
  if (RestarantDataMGR::Instance().TryGetMachineIDByToggle(name, machineID)) {
    const MachineData* machine = MachineDataMGR::Instance().Find(machineID);
    if (machine && machine->lockMode == LockMode::UNLOCKED) {
      GlideTo(*picked);
      AskScreens().openMachine(machineID);
      return;
    }
  }
  DeptType type = DeptType::DT_NONE;
  if (DeptsConfs::Instance().TryGetTypeByToggle(name, type)) {
    GlideTo(*picked);
    engine::log::Info("tap dept " + EnumName(type), kTag);
    AskScreens().openDept(type);
  }
}

}  // namespace Tovu::Restaurant
