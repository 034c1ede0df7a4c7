#pragma once
// A dynamic bounding-volume tree of axis-aligned boxes, kept across frames: leaves are
// inserted, moved and removed one at a time, and the tree stays balanced by rotations.
// Internal to the engine (the physics world's broad phase). Main thread only.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/math.h"

namespace engine::detail {

struct Aabb {
  Vector3 lo, hi;

  bool Contains(const Aabb& o) const {
    return lo.x <= o.lo.x && lo.y <= o.lo.y && lo.z <= o.lo.z && o.hi.x <= hi.x && o.hi.y <= hi.y && o.hi.z <= hi.z;
  }
  bool IsFinite() const { return lo.IsFinite() && hi.IsFinite(); }
  // Half the surface area: the cost of a box in the insertion heuristic.
  float HalfArea() const {
    const Vector3 d = hi - lo;
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }
  static Aabb Union(const Aabb& a, const Aabb& b) { return {Vector3::Min(a.lo, b.lo), Vector3::Max(a.hi, b.hi)}; }
};

// Two floats worked on at once: one per child of a tree node.
using Lanes = float __attribute__((vector_size(8)));
using LaneMask = int32_t __attribute__((vector_size(8)));

// The line o + t d, t >= 0, with what the box walk needs of it precomputed, per axis.
struct Segment {
  Lanes o[3];
  Lanes inv[3];      // 1 / d; 0 where flat
  Lanes open[3];     // infinity where flat, else 0
  LaneMask flat[3];  // all set where d is too small to invert: the line keeps this coordinate
  Segment(const Vector3& origin, const Vector3& dir);
  // For each lane, the first t in [0, maxT] at which the line lies in the box lo..hi
  // grown by `grow`; NaN where there is none, so `t <= maxT` says whether there is one.
  Lanes Entry(const Lanes (&lo)[3], const Lanes (&hi)[3], float grow, float maxT) const;
};

// Leaves are the caller's items (numbers below 2^31 - 1, kept small); a leaf's box is held in
// its parent, so one node holds everything a walk needs to choose between two children.
class AabbTree {
 public:
  void Insert(uint32_t item, const Aabb& box);
  struct Entry {
    uint32_t item;
    Aabb box;
  };
  // Many new leaves at once: they are built into a subtree of their own, top down, each
  // split where the two sides' areas times counts are least, and that goes in as one.
  // Reorders `entries`.
  void InsertMany(std::vector<Entry>& entries);
  void Remove(uint32_t item);
  // Gives a leaf a new box (taken out and put back where the new box fits best).
  void Move(uint32_t item, const Aabb& box);
  Aabb box(uint32_t item) const;
  size_t leafCount() const { return leaves_; }
  // Longest path from the root to a leaf; 0 for a single leaf or none.
  int height() const { return Height(root_); }

  // Calls `visit(item)` for every leaf whose box grown by `grow` the segment enters at
  // some t <= reach, nearer boxes first. `visit` returns the reach from then on (it may
  // only shrink it), so boxes wholly beyond a hit already found are skipped.
  template <class Visit>
  void Cast(const Segment& s, float grow, float reach, Visit&& visit);

 private:
  static constexpr int32_t kNone = INT32_MIN;  // no node; other negatives are leaves
  static bool IsLeaf(int32_t c) { return c < 0; }
  static int32_t LeafRef(uint32_t item) { return ~static_cast<int32_t>(item); }
  static uint32_t ItemOf(int32_t c) { return static_cast<uint32_t>(~c); }

  struct alignas(64) Node {
    Lanes lo[3] = {}, hi[3] = {};       // the children's boxes, axis by axis: lane k is child k
    int32_t child[2] = {kNone, kNone};  // >= 0 a node, else the leaf LeafRef(item)
    int32_t parent = kNone;
    int32_t height = 1;  // a leaf counts 0

    Aabb box(int k) const { return {{lo[0][k], lo[1][k], lo[2][k]}, {hi[0][k], hi[1][k], hi[2][k]}}; }
    void setBox(int k, const Aabb& b) {
      lo[0][k] = b.lo.x, lo[1][k] = b.lo.y, lo[2][k] = b.lo.z;
      hi[0][k] = b.hi.x, hi[1][k] = b.hi.y, hi[2][k] = b.hi.z;
    }
  };
  // Where a node or leaf hangs: its parent and the side there, or kNone at the root.
  struct Link {
    int32_t parent = kNone;
    int32_t side = 0;
  };
  struct Pending {
    int32_t node;
    float t;
  };

  int32_t Allocate();
  void Free(int32_t n);
  int Height(int32_t c) const { return IsLeaf(c) ? 0 : nodes_[static_cast<size_t>(c)].height; }  // kNone too
  Link LinkOf(int32_t c) const;
  void SetLink(int32_t c, int32_t parent, int32_t side);
  // Hangs `c` (a leaf or a subtree) with its box as child `side` of `parent` (kNone: the root).
  void Hang(int32_t parent, int32_t side, int32_t c, const Aabb& box);
  void Attach(int32_t c, const Aabb& box);
  void Detach(int32_t c);
  // Walks up from `n`, rebalancing and refitting every node on the way.
  void Refit(int32_t n);
  int32_t Rotate(int32_t n);
  // Builds `entries` [begin, end) into a subtree; returns its top and sets its box.
  int32_t Build(std::vector<Entry>& entries, size_t begin, size_t end, Aabb& box);
  Node& N(int32_t n) { return nodes_[static_cast<size_t>(n)]; }
  const Node& N(int32_t n) const { return nodes_[static_cast<size_t>(n)]; }

  std::vector<Node> nodes_;
  std::vector<Link> links_;  // of the leaves, by item
  int32_t root_ = kNone;
  Aabb rootBox_;
  int32_t free_ = kNone;  // chained through `parent`
  size_t leaves_ = 0;
  std::vector<Pending> stack_;  // of Cast, kept to spare the allocations
};

namespace aabb_detail {
inline bool Flat(float d) { return !std::isfinite(1.0f / d); }
inline Lanes Both(float v) { return Lanes{v, v}; }
}  // namespace aabb_detail

inline Segment::Segment(const Vector3& origin, const Vector3& dir) {
  using aabb_detail::Both;
  const float p[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  for (int i = 0; i < 3; ++i) {
    const bool f = aabb_detail::Flat(d[i]);
    o[i] = Both(p[i]);
    inv[i] = Both(f ? 0.0f : 1.0f / d[i]);
    open[i] = Both(f ? std::numeric_limits<float>::infinity() : 0.0f);
    flat[i] = LaneMask{f ? -1 : 0, f ? -1 : 0};
  }
}

// Slab by slab, without branches: the walk's outcomes are hard to predict. A flat axis
// has 1 / d = 0, so it narrows nothing, and `open` = infinity keeps it from closing the
// interval; only its inside test counts. A NaN bound (infinity times 0) narrows nothing
// either: the selects keep t0 and t1 then, as std::max(t0, x) and std::min(t1, x) would.
[[gnu::always_inline]] inline Lanes Segment::Entry(const Lanes (&lo)[3], const Lanes (&hi)[3], float grow,
                                                   float maxT) const {
  const Lanes g = aabb_detail::Both(grow);
  Lanes t0 = aabb_detail::Both(0.0f), t1 = aabb_detail::Both(maxT);
  LaneMask inside = {-1, -1};
  for (int i = 0; i < 3; ++i) {
    const Lanes l = lo[i] - g, h = hi[i] + g;
    const Lanes a = (l - o[i]) * inv[i], b = (h - o[i]) * inv[i];
    const Lanes near = b < a ? b : a, far = (a < b ? b : a) + open[i];
    t0 = t0 < near ? near : t0;
    t1 = far < t1 ? far : t1;
    inside &= ~flat[i] | ((o[i] >= l) & (o[i] <= h));
  }
  const Lanes none = aabb_detail::Both(std::numeric_limits<float>::quiet_NaN());
  return (inside & (t0 <= t1)) ? t0 : none;
}

// The nearer child is walked at once and the farther waits on the stack, so the walk
// seldom reads back what it has just written.
template <class Visit>
void AabbTree::Cast(const Segment& s, float grow, float reach, Visit&& visit) {
  if (root_ == kNone) return;
  const Lanes rootLo[3] = {aabb_detail::Both(rootBox_.lo.x), aabb_detail::Both(rootBox_.lo.y),
                           aabb_detail::Both(rootBox_.lo.z)};
  const Lanes rootHi[3] = {aabb_detail::Both(rootBox_.hi.x), aabb_detail::Both(rootBox_.hi.y),
                           aabb_detail::Both(rootBox_.hi.z)};
  float t = s.Entry(rootLo, rootHi, grow, reach)[0];
  stack_.clear();
  int32_t at = root_;
  for (;;) {
    if (t <= reach) {
      if (IsLeaf(at)) {
        reach = visit(ItemOf(at));
      } else {
        const Node& node = N(at);
        const Lanes tt = s.Entry(node.lo, node.hi, grow, reach);
        const float ta = tt[0], tb = tt[1];
        const bool hitA = ta <= reach, hitB = tb <= reach;
        // Both child nodes are asked for at once: the walk waits on memory more than on sums.
        if (hitA && !IsLeaf(node.child[0])) __builtin_prefetch(&N(node.child[0]));
        if (hitB && !IsLeaf(node.child[1])) __builtin_prefetch(&N(node.child[1]));
        if (hitA && hitB) {
          const bool aFirst = ta <= tb;
          stack_.push_back(aFirst ? Pending{node.child[1], tb} : Pending{node.child[0], ta});
          at = aFirst ? node.child[0] : node.child[1];
          t = aFirst ? ta : tb;
          continue;
        }
        if (hitA || hitB) {
          at = hitA ? node.child[0] : node.child[1];
          t = hitA ? ta : tb;
          continue;
        }
      }
    }
    if (stack_.empty()) return;
    at = stack_.back().node;
    t = stack_.back().t;
    stack_.pop_back();
  }
}

}  // namespace engine::detail
