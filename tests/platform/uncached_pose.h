#pragma once
// The world pose of a transform recomputed through its parents from the local values
// alone, the reference the cached world poses must equal bit for bit.
#include "platform/engine/entity.h"

namespace test {

inline engine::Pose UncachedPose(const engine::Transform& t) {
  const engine::Pose local{t.localPosition(), t.localRotation(), t.localScale()};
  if (!t.parent()) return local;
  const engine::Pose up = UncachedPose(*t.parent());
  return engine::Pose{up.TransformPoint(local.position), (up.rotation * local.rotation).Normalized(),
                      engine::Vector3::Scale(up.scale, local.scale)};
}

}  // namespace test
