#pragma once
// The entrance probe of a car spawner: every physics step a ray from the probe along its
// facing, `dis` long, on layer 8, and a look at what stands over the probe itself (which
// the ray does not see). isChecked tells whether either met a car (only standing cars
// have their collider on), which holds the next spawn back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/physics.h"
#include "platform/engine/routine.h"
#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

class VicCheck : public engine::Component {
  ENGINE_COMPONENT(VicCheck)

 public:
  bool isChecked = false;  // a car was seen in the last physics step
  float dis = 10.0f;
  std::optional<engine::physics::RaycastHit> hit;  // the last ray's, until the frame callback

  void OnPhysicsStep() override;
  // Drops the hit: it names colliders that may be gone by the next frame.
  void OnFrame() override { hit.reset(); }

 private:
  engine::physics::QueryMemo ahead_, over_;
};

// A spawner's probe: made once as a child of `owner` at the spawn pose of `path`, and
// moved there again when the path's spawn point is another one (a restaurant switch).
// Without a spawn pose (fewer than 2 nodes) an existing probe stays where it is and no
// new one is made. Returns the probe.
engine::Ref<VicCheck> PlaceVicCheck(engine::Entity& owner, engine::Ref<VicCheck> probe, const NodeList& path);

class VicControl;

// What the two car spawners share.
namespace car_spawning {
constexpr float kFlagPoll = 0.2f;
// The wait of one spawn at `flow` cars per minute, or none when the flow is unusable.
bool SpawnWait(float flow, float& seconds);
// Whether the box of one of `cars`, standing or moving, holds `spawnPoint`.
bool CoversSpawnPoint(const std::vector<engine::Ref<VicControl>>& cars, const engine::Vector3& spawnPoint);
// While `on` is set: one `spawn` every 60 / flow() seconds (the flow taken when the wait
// starts), skipped when the probe sees a standing car or one of the spawner's `cars`
// still covers the probe (a car that has just moved off it). A flow of 0 or one that is
// not a number is logged once ("<what> traffic flow ...") and looked at again every
// 0.2 s, so spawning resumes as soon as it is positive; a spawn due after `on` went off
// is dropped. `on`, `probe` and `cars` belong to the spawner hosting the routine.
engine::Routine Loop(const bool& on, std::function<float()> flow, std::string what, const engine::Ref<VicCheck>& probe,
                     const std::vector<engine::Ref<VicControl>>& cars, std::function<void()> spawn);
// Removes the car `id`; false when there is none.
bool Remove(std::vector<engine::Ref<VicControl>>& cars, const std::string& id);
// The first living car's transform, or none.
engine::Transform* FirstTransform(const std::vector<engine::Ref<VicControl>>& cars);
}  // namespace car_spawning

}  // namespace Tovu::Restaurant
