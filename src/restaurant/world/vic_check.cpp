#include "restaurant/world/vic_check.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/layers.h"
#include "restaurant/world/agent_util.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/vic_control.h"

namespace Tovu::Restaurant {

void VicCheck::OnPhysicsStep() {
  isChecked = false;
  const engine::physics::QueryFilter agents{engine::layers::Mask(engine::layers::kAgents)};
  const engine::Vector3 origin = transform().position();
  hit = engine::physics::Raycast(ahead_, origin, transform().forward(), dis, agents);
  if (hit && AgentOf<VicControl>(*hit->collider)) isChecked = true;
  if (isChecked) return;
  // The ray passes unseen out of a car standing over the probe itself.
  for (const engine::BoxCollider* c : engine::physics::OverlapSphere(over_, origin, 0.0f, agents))
    if (AgentOf<VicControl>(*c)) isChecked = true;
}

engine::Ref<VicCheck> PlaceVicCheck(engine::Entity& owner, engine::Ref<VicCheck> probe, const NodeList& path) {
  engine::Vector3 pos;
  engine::Quaternion rot;
  if (!VicUtils::GetDirFromPath(path, pos, rot)) return probe;
  VicCheck* check = probe.getLive();
  if (!check) {
    engine::Entity* e = engine::Entity::Create("VicCheck");
    e->transform().SetParent(&owner.transform(), false);
    check = e->AddComponent<VicCheck>();
  }
  check->transform().SetPositionAndRotation(pos, rot);
  return engine::Ref<VicCheck>(check);
}

namespace car_spawning {

bool SpawnWait(float flow, float& seconds) {
  if (!(flow > 0) || !std::isfinite(flow)) return false;
  seconds = 60.0f / flow;
  return std::isfinite(seconds);
}

bool CoversSpawnPoint(const std::vector<engine::Ref<VicControl>>& cars, const engine::Vector3& spawnPoint) {
  for (const auto& ref : cars) {
    const VicControl* car = ref.getLive();
    const engine::BoxCollider* col = car ? car->bcollider.get() : nullptr;
    if (!col) continue;
    // Grown as the physics queries grow boxes: the spawn point lies on the box's floor.
    constexpr float kSkin = engine::physics::kSkin;
    engine::OrientedBox box = col->worldBox();
    box.halfExtents = box.halfExtents + engine::Vector3(kSkin, kSkin, kSkin);
    if (box.Contains(spawnPoint)) return true;
  }
  return false;
}

engine::Routine Loop(const bool& on, std::function<float()> flow, std::string what, const engine::Ref<VicCheck>& probe,
                     const std::vector<engine::Ref<VicControl>>& cars, std::function<void()> spawn) {
  bool reported = false;
  for (;;) {
    if (!on) {
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    const float f = flow();
    float wait = 0;
    if (!SpawnWait(f, wait)) {
      if (!reported) engine::log::Warning(what + " traffic flow " + std::to_string(f) + ": no cars", "Vic");
      reported = true;
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    reported = false;
    co_await engine::WaitSeconds{wait};
    // Switched off meanwhile (a restaurant change): that spawn is dropped.
    if (!on) continue;
    const VicCheck* check = probe.getLive();
    if (check && (check->isChecked || CoversSpawnPoint(cars, check->transform().position()))) continue;
    spawn();
  }
}

bool Remove(std::vector<engine::Ref<VicControl>>& cars, const std::string& id) {
  for (auto it = cars.begin(); it != cars.end(); ++it)
    if (const VicControl* c = it->get(); c && c->id == id) {
      cars.erase(it);
      return true;
    }
  return false;
}

engine::Transform* FirstTransform(const std::vector<engine::Ref<VicControl>>& cars) {
  for (const auto& c : cars)
    if (VicControl* car = c.getLive()) return &car->transform();
  return nullptr;
}

}  // namespace car_spawning

}  // namespace Tovu::Restaurant
