#include "services/bounds_util.h"

#include <vector>

namespace Tovu {

engine::Bounds Utils::CalculateBounds(engine::Entity* root, bool worldSpace,
                                      bool includeRootRotation, bool includeLossyScale,
                                      const CaclBoundsCheck& caclBoundsCheck) {
  if (!root) return engine::Bounds(engine::Vector3::Zero(), engine::Vector3::Zero());
  engine::Transform& t = root->transform();
  const engine::Quaternion rotation = t.rotation();
  if (!includeRootRotation) t.setRotation(engine::Quaternion::Identity());

  const engine::Vector3 origin = t.position();
  engine::Bounds box(origin, engine::Vector3::Zero());
  std::vector<engine::Renderer*> renderers;
  root->GetComponentsInChildren(renderers);
  for (engine::Renderer* r : renderers)
    if (!caclBoundsCheck || caclBoundsCheck(r)) box.Encapsulate(r->bounds());

  engine::Vector3 centre = box.center - origin;
  if (worldSpace) centre += origin;
  engine::Vector3 size = box.size();
  if (!includeLossyScale) {
    const engine::Vector3 scale = t.lossyScale();
    for (int i = 0; i < 3; ++i) {
      if (scale[i] == 0.0f) continue;
      centre[i] /= scale[i];
      size[i] /= scale[i];
    }
  }
  if (!includeRootRotation) t.setRotation(rotation);
  return engine::Bounds(centre, size);
}

}  // namespace Tovu
