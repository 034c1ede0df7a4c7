#pragma once
// The entrance probe of a car spawner: every physics step a ray from the probe along its
// facing, `dis` long, on layer 8. isChecked tells whether it met a car (only standing
// cars have their collider on), which holds the next spawn back.
#include <optional>

#include "platform/engine/entity.h"
#include "platform/engine/physics.h"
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
};

// A spawner's probe: made once as a child of `owner` at the spawn pose of `path`, and
// moved there again when the path's spawn point is another one (a restaurant switch).
// Without a spawn pose (fewer than 2 nodes) an existing probe stays where it is and no
// new one is made. Returns the probe.
engine::Ref<VicCheck> PlaceVicCheck(engine::Entity& owner, engine::Ref<VicCheck> probe, const NodeList& path);

}  // namespace Tovu::Restaurant
