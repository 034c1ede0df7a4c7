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

// The line o + t d, t >= 0, with what the box walk needs of it precomputed.
struct Segment {
  float o[3];
  float inv[3];   // 1 / d, per axis; 0 where flat
  float open[3];  // infinity where flat, else 0
  bool flat[3];   // d is too small to invert: the line keeps this coordinate
  Segment(const Vector3& origin, const Vector3& dir);
  // The first t in [0, maxT] at which the line lies in `box` grown by `grow`; NaN when
  // there is none, so `Entry(...) <= maxT` says whether there is one.
  float Entry(const Aabb& box, float grow, float maxT) const;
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
  const Aabb& box(uint32_t item) const;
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
    Aabb box[2];                        // of the children
    int32_t child[2] = {kNone, kNone};  // >= 0 a node, else the leaf LeafRef(item)
    int32_t parent = kNone;
    int32_t height = 1;  // a leaf counts 0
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
// One slab of Segment::Entry, without branches: the walk's outcomes are hard to predict.
// A flat axis has 1 / d = 0, so it narrows nothing, and `open` = infinity keeps it from
// closing the interval; only its inside test counts. A NaN bound (infinity times 0)
// narrows nothing either, as std::min and std::max keep their first argument then.
inline void Slab(float o, float inv, float open, bool flat, float lo, float hi, float& t0, float& t1, bool& inside) {
  const float a = (lo - o) * inv, b = (hi - o) * inv;
  t0 = std::max(t0, std::min(a, b));
  t1 = std::min(t1, std::max(a, b) + open);
  inside &= (!flat) | ((o >= lo) & (o <= hi));
}
inline bool Flat(float d) { return !std::isfinite(1.0f / d); }
}  // namespace aabb_detail

inline Segment::Segment(const Vector3& origin, const Vector3& dir) : o{origin.x, origin.y, origin.z} {
  const float d[3] = {dir.x, dir.y, dir.z};
  for (int i = 0; i < 3; ++i) {
    flat[i] = aabb_detail::Flat(d[i]);
    inv[i] = flat[i] ? 0.0f : 1.0f / d[i];
    open[i] = flat[i] ? std::numeric_limits<float>::infinity() : 0.0f;
  }
}

[[gnu::always_inline]] inline float Segment::Entry(const Aabb& box, float grow, float maxT) const {
  using aabb_detail::Slab;
  float t0 = 0.0f, t1 = maxT;
  bool inside = true;
  Slab(o[0], inv[0], open[0], flat[0], box.lo.x - grow, box.hi.x + grow, t0, t1, inside);
  Slab(o[1], inv[1], open[1], flat[1], box.lo.y - grow, box.hi.y + grow, t0, t1, inside);
  Slab(o[2], inv[2], open[2], flat[2], box.lo.z - grow, box.hi.z + grow, t0, t1, inside);
  return inside & (t0 <= t1) ? t0 : std::numeric_limits<float>::quiet_NaN();
}

// The nearer child is walked at once and the farther waits on the stack, so the walk
// seldom reads back what it has just written.
template <class Visit>
void AabbTree::Cast(const Segment& s, float grow, float reach, Visit&& visit) {
  if (root_ == kNone) return;
  float t = s.Entry(rootBox_, grow, reach);
  stack_.clear();
  int32_t at = root_;
  for (;;) {
    if (t <= reach) {
      if (IsLeaf(at)) {
        reach = visit(ItemOf(at));
      } else {
        const Node& node = N(at);
        const float ta = s.Entry(node.box[0], grow, reach), tb = s.Entry(node.box[1], grow, reach);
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
