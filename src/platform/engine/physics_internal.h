#pragma once
// Physics internals for the engine's own tests: the reference every query must match and
// what the broad phase did.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/physics.h"

namespace engine::physics::detail {

struct Candidate {
  BoxCollider* collider;
  uint64_t order;   // of equal hits the lowest wins
  OrientedBox box;  // for the caller to fill
};
// Every collider alive now, in creation order.
std::vector<Candidate> Candidates();
// The nearest hit found by testing every candidate at its box.
std::optional<RaycastHit> CastEach(const std::vector<Candidate>& candidates, const Vector3& origin, float radius,
                                   const Vector3& direction, float maxDistance, const QueryFilter& filter);

struct BroadPhaseCounts {
  uint64_t syncs = 0;   // world boxes recomputed
  uint64_t refits = 0;  // leaves moved in the tree
  size_t leaves = 0;    // colliders in the tree
  size_t wide = 0;      // colliders tested by every query
  int height = 0;
};
// Since the start of the run, and the tree as it stands.
BroadPhaseCounts Counts();

// Off: every cached query asks the world again (to compare both ways). On by default.
void SetQueryMemos(bool on);
struct MemoCounts {
  uint64_t kept = 0;   // answers given from a memo
  uint64_t asked = 0;  // cached queries that asked the world
};
MemoCounts Memos();

}  // namespace engine::physics::detail
