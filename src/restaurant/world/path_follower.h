#pragma once
// The path following shared by customers, cars and the bus: an agent walks its node
// list segment by segment, one frame per node spent handling the arrival.
//
// One frame of a moving agent (FollowStep):
//   - at the end of a segment (pathLerp >= 1): pathLerp and rotLerp back to 0, the next
//     node becomes the current one and its arrival is handled; no movement this frame;
//   - otherwise progress += speed / length * dt, the position is the blend of the
//     segment's ends, and the facing blends from the current rotation towards the
//     segment's direction (reversed when the start node says so) by rotLerp, which grows
//     by rotLerpVeclocity per second.
// A segment too short to measure (or one whose length is not finite) is crossed in one
// frame; a direction too short to normalise keeps the current facing. Positions stay
// finite for every finite network.
#include <vector>

#include "platform/engine/entity.h"
#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

class PathFollower : public engine::Component {
 public:
  float rotLerpVeclocity = 5;
  int curNodeIndex = 0;  // the node last reached
  bool move = true;      // false while a service holds the agent
  // The journey so far: the network's node records themselves, in order.
  std::vector<const NodeConf*> curPathnodeList;
  float rotLerp = 0;
  float lerpVeclocity = 0;  // progress added in the last frame
  float pathLerp = 0;       // 0 at the current node, 1 at the next

  void AddPath(const PathConf& path) { AddPath(path.nodeList); }
  void AddPath(const NodeList& nodes);
  // Standing at the last node of the journey (or without any segment to walk).
  bool AtLastNode() const { return curNodeIndex >= static_cast<int>(curPathnodeList.size()) - 1; }
  const NodeConf* CurrentNode() const;

 protected:
  // One frame of walking at `speed` (units per second) over `dt` seconds.
  void FollowStep(float speed, float dt);
  // The agent has reached `node` (the new current node).
  virtual void AttachNode(const NodeConf& node) = 0;

 private:
  // What a segment's ends give, worked out when the agent enters it.
  struct Segment {
    const NodeConf* from = nullptr;
    const NodeConf* to = nullptr;
    engine::Vector3 fromPos, toPos;
    bool reverse = false;
    double dx = 0, dy = 0, dz = 0, length = 0;
    bool measurable = false;
    engine::Quaternion look;  // the facing along it (the current facing kept when there is none)
    bool hasLook = false;
  };
  // The blend of the last frame: the same inputs give the same facing.
  struct Blend {
    bool valid = false;
    engine::Quaternion from, to, result;
    float t = 0;
  };
  const Segment& SegmentOf(const NodeConf& a, const NodeConf& b);
  Segment segment_;
  Blend blend_;
};

}  // namespace Tovu::Restaurant
