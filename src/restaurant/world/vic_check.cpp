#include "restaurant/world/vic_check.h"

#include "platform/engine/layers.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/vic_control.h"

namespace Tovu::Restaurant {

void VicCheck::OnPhysicsStep() {
  isChecked = false;
  hit = engine::physics::Raycast(transform().position(), transform().forward(), dis,
                                 {engine::layers::Mask(engine::layers::kAgents)});
  if (hit && hit->entity->GetComponent<VicControl>()) isChecked = true;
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

}  // namespace Tovu::Restaurant
