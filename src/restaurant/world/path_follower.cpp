/*
 * Moves an agent along a list of pointers to node records. Each FollowStep either arrives at the
 * next node, which calls AttachNode, or advances pathLerp and sets position and facing from it.
 * Two caches spare repeated work: the geometry of the current segment and the last rotation blend,
 * and both are checked against their inputs before use.
 */
#include "restaurant/world/path_follower.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovu::Restaurant {

namespace {
constexpr double kShortest = 1e-6;

// Compares bytes, not values: a NaN matches itself, while 0.0 and -0.0 differ. A needless mismatch
// only costs a recalculation.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Stores the address of each record, so the list passed in must outlive the journey and must not
// be resized; a temporary list would leave dangling pointers.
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
  // Progress beyond 1 is dropped, not carried into the next segment. The index and both blends are
  // updated before AttachNode, so the handler sees the new node as current.
  if (pathLerp >= 1.0f) {
    pathLerp = 0;
    rotLerp = 0;
    ++curNodeIndex;
    AttachNode(*curPathnodeList[curNodeIndex]);
    return;
  }
  const Segment& seg = SegmentOf(*curPathnodeList[curNodeIndex], *curPathnodeList[curNodeIndex + 1]);
  const double dx = seg.dx, dy = seg.dy, dz = seg.dz;
  // At speed 2 on a segment of length 4 with dt 0.5, the step is 0.25: four frames reach the end
  // and the fifth handles the arrival.
  double step = seg.measurable ? static_cast<double>(speed) / seg.length * dt : 1.0;
  if (!std::isfinite(step)) step = 1.0;
  lerpVeclocity = static_cast<float>(step);
  // The wider bounds keep progress finite while still letting it reach 1; the position uses t,
  // held to 0..1, so the agent cannot overshoot the node.
  pathLerp = static_cast<float>(std::clamp<double>(pathLerp + step, -1.0, 2.0));
  const double t = std::clamp<double>(pathLerp, 0.0, 1.0);
  const engine::Vector3 pos(static_cast<float>(seg.fromPos.x + dx * t), static_cast<float>(seg.fromPos.y + dy * t),
                            static_cast<float>(seg.fromPos.z + dz * t));

  engine::Transform& tr = transform();
  const engine::Quaternion current = tr.rotation();
  const engine::Quaternion target = seg.hasLook ? seg.look : current;
  // At the default rate of 5 the factor reaches 1 after 0.2 s. Each frame blends from the rotation
  // already reached, not from the one at the segment's start, so the turn closes faster than a
  // linear one.
  rotLerp = std::min(rotLerp + rotLerpVeclocity * dt, 1.0f);
  // Once settled the blend's inputs repeat frame after frame: its answer is known.
  if (!blend_.valid || !SameBits(blend_.from, current) || !SameBits(blend_.to, target) ||
      !SameBits(blend_.t, rotLerp)) {
    blend_ = {true, current, target, engine::Quaternion::Nlerp(current, target, rotLerp), rotLerp};
  }
  tr.SetPositionAndRotation(pos, blend_.result);
}

const PathFollower::Segment& PathFollower::SegmentOf(const NodeConf& a, const NodeConf& b) {
  // Matching addresses are not enough: positions and the reverse flag are compared as well, so a
  // record whose content has changed gets its geometry worked out again.
  if (segment_.from == &a && segment_.to == &b && SameBits(segment_.fromPos, a.pos) &&
      SameBits(segment_.toPos, b.pos) && segment_.reverse == a.reverse)
    return segment_;
  Segment s;
  s.from = &a;
  s.to = &b;
  s.fromPos = a.pos;
  s.toPos = b.pos;
  s.reverse = a.reverse;
  // Doubles, so that the far corners of a float-sized network never overflow.
  s.dx = static_cast<double>(b.pos.x) - a.pos.x;
  s.dy = static_cast<double>(b.pos.y) - a.pos.y;
  s.dz = static_cast<double>(b.pos.z) - a.pos.z;
  s.length = std::sqrt(s.dx * s.dx + s.dy * s.dy + s.dz * s.dz);
  s.measurable = s.length > kShortest && std::isfinite(s.length);
  if (s.measurable) {
    engine::Vector3 dir(static_cast<float>(s.dx / s.length), static_cast<float>(s.dy / s.length),
                        static_cast<float>(s.dz / s.length));
    // Only the facing is turned round; dx, dy and dz keep their sign, so the agent still travels
    // towards b.
    if (a.reverse) dir = -dir;
    if (dir.SqrMagnitude() > 0) {
      s.look = engine::Quaternion::LookRotation(dir);
      s.hasLook = true;
    }
  }
  segment_ = s;
  return segment_;
}

}  // namespace Tovu::Restaurant
