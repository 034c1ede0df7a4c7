#include "restaurant/world/path_follower.h"

#include <algorithm>
#include <cmath>

namespace Tovu::Restaurant {

namespace {
constexpr double kShortest = 1e-6;
}

void PathFollower::AddPath(const NodeList& nodes) {
  curPathnodeList.reserve(curPathnodeList.size() + nodes.size());
  for (const auto& n : nodes) curPathnodeList.push_back(&n);
}

const NodeConf* PathFollower::CurrentNode() const {
  return curNodeIndex >= 0 && curNodeIndex < static_cast<int>(curPathnodeList.size()) ? curPathnodeList[curNodeIndex]
                                                                                      : nullptr;
}

void PathFollower::FollowStep(float speed, float dt) {
  if (AtLastNode() || curNodeIndex < 0) return;
  if (pathLerp >= 1.0f) {
    pathLerp = 0;
    rotLerp = 0;
    ++curNodeIndex;
    AttachNode(*curPathnodeList[curNodeIndex]);
    return;
  }
  const NodeConf& a = *curPathnodeList[curNodeIndex];
  const NodeConf& b = *curPathnodeList[curNodeIndex + 1];
  // Doubles, so that the far corners of a float-sized network never overflow.
  const double dx = static_cast<double>(b.pos.x) - a.pos.x, dy = static_cast<double>(b.pos.y) - a.pos.y,
               dz = static_cast<double>(b.pos.z) - a.pos.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  double step = length > kShortest && std::isfinite(length) ? static_cast<double>(speed) / length * dt : 1.0;
  if (!std::isfinite(step)) step = 1.0;
  lerpVeclocity = static_cast<float>(step);
  pathLerp = static_cast<float>(std::clamp<double>(pathLerp + step, -1.0, 2.0));
  const double t = std::clamp<double>(pathLerp, 0.0, 1.0);
  const engine::Vector3 pos(static_cast<float>(a.pos.x + dx * t), static_cast<float>(a.pos.y + dy * t),
                            static_cast<float>(a.pos.z + dz * t));

  engine::Transform& tr = transform();
  const engine::Quaternion current = tr.rotation();
  engine::Quaternion target = current;
  if (length > kShortest && std::isfinite(length)) {
    engine::Vector3 dir(static_cast<float>(dx / length), static_cast<float>(dy / length),
                        static_cast<float>(dz / length));
    if (a.reverse) dir = -dir;
    if (dir.SqrMagnitude() > 0) target = engine::Quaternion::LookRotation(dir);
  }
  rotLerp = std::min(rotLerp + rotLerpVeclocity * dt, 1.0f);
  tr.SetPositionAndRotation(pos, engine::Quaternion::Nlerp(current, target, rotLerp));
}

}  // namespace Tovu::Restaurant
