#include "restaurant/world/vic_control.h"

#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/world/agent_util.h"
#include "restaurant/world/send_guide_action.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Vic";
constexpr float kPickUpFirstWait = 0.5f;
constexpr float kPickUpPoll = 0.1f;
constexpr float kTestLeaveWait = 3.0f;

// The drive-through's "begin" messages go out only while the guide has not finished.
void SendGuideBegin(GuideMessage message) {
  if (!AskProgress().guidesFinished()) SendGuideAction(message);
}
}  // namespace

void VicControl::OnFrame() {
  hit.reset();  // it names colliders that may be gone by the next frame
  engine::BoxCollider* col = bcollider.get();
  if (block || !move || AtLastNode()) {
    if (col && !col->enabled()) col->setEnabled(true);
    return;
  }
  if (col && col->enabled()) col->setEnabled(false);
  FollowStep(GlobalDataConf::Instance().move_speed_car, engine::time::Delta());
}

void VicControl::OnPhysicsStep() {
  if (!move || !enableRaycast) return;
  block = false;
  engine::BoxCollider* col = bcollider.get();
  const engine::Vector3 origin = col ? col->worldBox().center : transform().position();
  const float reach = GlobalDataConf::Instance().queue_dis_car - kProbeShortening;
  const engine::Vector3 forward = transform().forward();
  const engine::physics::QueryFilter agents{engine::layers::Mask(engine::layers::kAgents), col};
  hit = engine::physics::SphereCast(lookAhead_, origin, kProbeRadius, forward, reach, agents);
  if (hit && AgentOf<VicControl>(*hit->collider)) block = true;
  // The sweep leaves out a car it starts inside: one that close ahead holds this car too
  // (one behind does not, or two cars would hold each other).
  if (block) return;
  for (const engine::BoxCollider* c : engine::physics::OverlapSphere(closeBy_, origin, kProbeRadius, agents))
    if (AgentOf<VicControl>(*c) && engine::Vector3::Dot(c->worldBox().center - origin, forward) > 0.0f)
      block = true;
}

void VicControl::AttachNode(const NodeConf& node) {
  if (vicType == VicType::PARK) {
    switch (node.nodeType) {
      case NodeType::END:
        End();
        break;
      case NodeType::WAIT_PARK:
        WaitPark();
        break;
      case NodeType::PARKED:
        Parked();
        break;
      case NodeType::UNDERGROUND_PARK:
        UndergroundPark();
        break;
      default:
        break;
    }
  } else if (vicType == VicType::DRIVE) {
    switch (node.nodeType) {
      case NodeType::ORDER:
        StartRoutine(OrderThread(), "OrderThread");
        break;
      case NodeType::PAY:
        StartRoutine(PayThread(), "PayThread");
        break;
      case NodeType::SORTING:
        enableRaycast = false;
        StartRoutine(SortingThread(), "SortingThread");
        break;
      case NodeType::END:
        if (DriveVicDataMGR* mgr = DriveVicDataMGR::Instance()) mgr->RemoveControl(id);
        engine::Destroy(&entity());
        break;
      default:
        break;
    }
  }
}

void VicControl::SelectPark(int index) {
  parkState = OccupyState::SELECTED;
  stallIndex = index;
  if (const StallData* stall = ParkMGR::Instance().Get(index); stall && stall->conf)
    AddPath(stall->conf->stallPath);
  else
    engine::log::Error("SelectPark stall index error: " + std::to_string(index) + " " + id, kTag);
  AddPath(PathDBMGR::Instance().GetPathsConf().parkExitPath);
}

void VicControl::SelectUndergroundPark() {
  parkState = OccupyState::SELECTED;
  AddPath(PathDBMGR::Instance().GetPathsConf().underGroundParking);
}

void VicControl::WaitPark() {
  parkState = OccupyState::TO_SELECT;
  enableRaycast = false;
}

bool VicControl::HasCustomer() const {
  const CustomerDataMGR* mgr = CustomerDataMGR::Instance();
  if (!mgr) return false;
  for (const auto& c : mgr->controls)
    if (const CustomerControl* customer = c.getLive(); customer && customer->vicID == id) return true;
  return false;
}

void VicControl::Parked() {
  move = false;
  parkState = OccupyState::OCCUPYIED;
  if (CustomerDataMGR* mgr = CustomerDataMGR::Instance()) mgr->GenMultiFromPark(stallIndex);
  if (!HasCustomer()) {
    engine::log::Error("Parked: no driver got out of " + id + "; it drives on", kTag);
    LeavePark();
  }
}

void VicControl::UndergroundPark() {
  move = false;
  parkState = OccupyState::OCCUPYIED;
  if (CustomerDataMGR* mgr = CustomerDataMGR::Instance()) mgr->GenMultiFromUGPark(id);
  if (!HasCustomer()) {
    engine::log::Error("UndergroundPark: no driver got out of " + id + "; it drives on", kTag);
    LeaveUGPark();
  }
}

void VicControl::LeavePark() {
  move = true;
  ParkMGR::Instance().Empty(stallIndex);
}

void VicControl::LeaveUGPark() {
  move = true;
  UndergroundParkMGR::Instance().RemoveCar();
}

engine::Routine VicControl::testLeavePark() {
  co_await engine::WaitSeconds{kTestLeaveWait};
  LeavePark();
}

void VicControl::End() {
  if (ParkVicDataMGR* mgr = ParkVicDataMGR::Instance()) mgr->RemoveControl(id);
  engine::Destroy(&entity());
}

engine::Routine VicControl::OrderThread() {
  SendGuideBegin(GuideMessage::ORDER_BEGIN);
  move = false;
  auto seconds = [] { return DeptServiceTime(DeptType::DT_ORDER); };
  auto countdown = [](float t) {
    if (DyUIMGR* ui = DyUIMGR::Instance()) ui->DeptTimer(DeptType::DT_ORDER, t, 0);
  };
  co_await WaitService(seconds, countdown, "the order window");
  move = true;
  SortingDataMGR::Instance().forSorting.push_back(id);
  SendGuideAction(GuideMessage::ORDER_END);
}

engine::Routine VicControl::PayThread() {
  SendGuideBegin(GuideMessage::PAY_BEGIN);
  move = false;
  auto seconds = [] { return DeptServiceTime(DeptType::DT_PAY); };
  auto countdown = [](float t) {
    if (DyUIMGR* ui = DyUIMGR::Instance()) ui->DeptTimer(DeptType::DT_PAY, t, 0);
  };
  co_await WaitService(seconds, countdown, "the pay window");
  move = true;
  const double amount = DataMGR::Instance().BuyFood();
  if (DyUIMGR* ui = DyUIMGR::Instance()) ui->EarnMoney(DeptType::DT_PAY, amount, 0);
  SendGuideAction(GuideMessage::PAY_END);
}

engine::Routine VicControl::SortingThread() {
  SendGuideBegin(GuideMessage::DRIVE_PICK_BEGIN);
  move = false;
  co_await engine::WaitSeconds{kPickUpFirstWait};
  while (!SortingDataMGR::Instance().GetPackage(id)) co_await engine::WaitSeconds{kPickUpPoll};
  move = true;
  if (DyUIMGR* ui = DyUIMGR::Instance()) ui->PickUp(InSceneUIType::IS_PICKUP_DRIVETHRU);
  SendGuideAction(GuideMessage::DRIVE_PICK_END);
}

}  // namespace Tovu::Restaurant
