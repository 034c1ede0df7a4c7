#include "platform/engine/aabb_tree.h"

#include <algorithm>
#include <limits>

namespace engine::detail {

int32_t AabbTree::Allocate() {
  if (free_ != kNone) {
    const int32_t n = free_;
    free_ = N(n).parent;
    N(n) = Node{};
    return n;
  }
  nodes_.emplace_back();
  return static_cast<int32_t>(nodes_.size() - 1);
}

void AabbTree::Free(int32_t n) {
  N(n) = Node{};
  N(n).parent = free_;
  free_ = n;
}

AabbTree::Link AabbTree::LinkOf(int32_t c) const {
  if (IsLeaf(c)) return links_[ItemOf(c)];
  const int32_t p = N(c).parent;
  return {p, p == kNone ? 0 : (N(p).child[0] == c ? 0 : 1)};
}

void AabbTree::SetLink(int32_t c, int32_t parent, int32_t side) {
  if (IsLeaf(c)) {
    Link& l = links_[ItemOf(c)];
    l.parent = parent;
    l.side = side;
  } else {
    N(c).parent = parent;
  }
}

void AabbTree::Hang(int32_t parent, int32_t side, int32_t c, const Aabb& box) {
  if (parent == kNone) {
    root_ = c;
    rootBox_ = box;
  } else {
    N(parent).child[side] = c;
    N(parent).setBox(side, box);
  }
  SetLink(c, parent, side);
}

Aabb AabbTree::box(uint32_t item) const {
  const Link& l = links_[item];
  return l.parent == kNone ? rootBox_ : N(l.parent).box(l.side);
}

void AabbTree::Insert(uint32_t item, const Aabb& box) {
  if (item >= links_.size()) links_.resize(item + 1);
  ++leaves_;
  Attach(LeafRef(item), box);
}

void AabbTree::InsertMany(std::vector<Entry>& entries) {
  if (entries.empty()) return;
  for (const Entry& e : entries)
    if (e.item >= links_.size()) links_.resize(e.item + 1);
  leaves_ += entries.size();
  Aabb box;
  const int32_t top = Build(entries, 0, entries.size(), box);
  Attach(top, box);
}

namespace {
constexpr int kBins = 12;

// Where to split entries [begin, end): of the planes between kBins slices of their centres
// along the widest spread, the one whose two sides cost least (area times count); the
// middle one when the centres do not spread.
size_t Split(std::vector<AabbTree::Entry>& entries, size_t begin, size_t end) {
  auto centre = [](const AabbTree::Entry& e) { return e.box.lo + e.box.hi; };  // twice it
  Vector3 lo = centre(entries[begin]), hi = lo;
  for (size_t i = begin + 1; i < end; ++i) {
    lo = Vector3::Min(lo, centre(entries[i]));
    hi = Vector3::Max(hi, centre(entries[i]));
  }
  const Vector3 d = hi - lo;
  const int axis = d.x >= d.y && d.x >= d.z ? 0 : (d.y >= d.z ? 1 : 2);
  const auto first = entries.begin() + static_cast<std::ptrdiff_t>(begin);
  const auto last = entries.begin() + static_cast<std::ptrdiff_t>(end);
  auto middle = [&] {
    const size_t mid = begin + (end - begin) / 2;
    std::nth_element(
        first, entries.begin() + static_cast<std::ptrdiff_t>(mid), last,
        [&](const AabbTree::Entry& a, const AabbTree::Entry& b) { return centre(a)[axis] < centre(b)[axis]; });
    return mid;
  };
  const float scale = static_cast<float>(kBins) / d[axis];
  if (!(d[axis] > 0.0f) || !std::isfinite(d[axis]) || !std::isfinite(scale)) return middle();
  // Checked before it becomes an index: a centre that overflowed gives no number to bin.
  auto bin = [&](const AabbTree::Entry& e) {
    const float at = (centre(e)[axis] - lo[axis]) * scale;
    return at > 0.0f ? (at < static_cast<float>(kBins - 1) ? static_cast<int>(at) : kBins - 1) : 0;
  };
  size_t count[kBins] = {};
  Aabb box[kBins];
  for (size_t i = begin; i < end; ++i) {
    const int k = bin(entries[i]);
    box[k] = count[k]++ ? Aabb::Union(box[k], entries[i].box) : entries[i].box;
  }
  // The cost of the left side of the plane after slice k, then of the right side.
  float left[kBins - 1];
  Aabb acc;
  size_t n = 0;
  for (int k = 0; k < kBins - 1; ++k) {
    if (count[k]) acc = n ? Aabb::Union(acc, box[k]) : box[k];
    n += count[k];
    left[k] = n ? acc.HalfArea() * static_cast<float>(n) : 0.0f;
  }
  float best = std::numeric_limits<float>::infinity();
  int plane = -1;  // the first slice on the right
  n = 0;
  for (int k = kBins - 1; k > 0; --k) {
    if (count[k]) acc = n ? Aabb::Union(acc, box[k]) : box[k];
    n += count[k];
    if (n == 0 || n == end - begin) continue;
    const float cost = left[k - 1] + acc.HalfArea() * static_cast<float>(n);
    if (cost < best) {
      best = cost;
      plane = k;
    }
  }
  if (plane < 0) return middle();
  return static_cast<size_t>(std::partition(first, last, [&](const AabbTree::Entry& e) { return bin(e) < plane; }) -
                             entries.begin());
}
}  // namespace

// Nodes are made parent first, so a subtree lies together in memory.
int32_t AabbTree::Build(std::vector<Entry>& entries, size_t begin, size_t end, Aabb& box) {
  if (end - begin == 1) {
    box = entries[begin].box;
    return LeafRef(entries[begin].item);
  }
  const size_t mid = Split(entries, begin, end);
  const int32_t n = Allocate();
  Aabb left, right;
  const int32_t a = Build(entries, begin, mid, left);
  const int32_t b = Build(entries, mid, end, right);
  Hang(n, 0, a, left);
  Hang(n, 1, b, right);
  N(n).height = 1 + std::max(Height(a), Height(b));
  box = Aabb::Union(left, right);
  return n;
}

void AabbTree::Remove(uint32_t item) {
  Detach(LeafRef(item));
  links_[item] = Link{};
  --leaves_;
}

void AabbTree::Move(uint32_t item, const Aabb& box) {
  Detach(LeafRef(item));
  Attach(LeafRef(item), box);
}

// Goes down to the sibling that grows the tree's total area least: a new parent here
// costs the area of the union, going further down costs what each child would grow by,
// plus what every node above it grows by in any case.
void AabbTree::Attach(int32_t c, const Aabb& box) {
  if (root_ == kNone) {
    Hang(kNone, 0, c, box);
    return;
  }
  int32_t at = root_;
  Aabb atBox = rootBox_;
  while (!IsLeaf(at)) {
    const Node& n = N(at);
    const float combined = Aabb::Union(atBox, box).HalfArea();
    const float here = 2.0f * combined;
    const float inherited = 2.0f * (combined - atBox.HalfArea());
    float cost[2];
    for (int k = 0; k < 2; ++k) {
      const Aabb childBox = n.box(k);
      const float grown = Aabb::Union(box, childBox).HalfArea();
      cost[k] = (IsLeaf(n.child[k]) ? grown : grown - childBox.HalfArea()) + inherited;
    }
    if (here < cost[0] && here < cost[1]) break;
    const int k = cost[0] < cost[1] ? 0 : 1;
    atBox = n.box(k);
    at = n.child[k];
  }
  const Link where = LinkOf(at);
  const int32_t p = Allocate();
  N(p).height = 1 + std::max(Height(at), Height(c));
  Hang(p, 0, at, atBox);
  Hang(p, 1, c, box);
  Hang(where.parent, where.side, p, Aabb::Union(atBox, box));
  Refit(where.parent);
}

void AabbTree::Detach(int32_t c) {
  if (c == root_) {
    root_ = kNone;
    return;
  }
  const Link l = LinkOf(c);
  const Node& p = N(l.parent);
  const int32_t sibling = p.child[1 - l.side];
  const Aabb siblingBox = p.box(1 - l.side);
  const Link up = LinkOf(l.parent);
  Free(l.parent);
  Hang(up.parent, up.side, sibling, siblingBox);
  Refit(up.parent);
}

void AabbTree::Refit(int32_t n) {
  while (n != kNone) {
    n = Rotate(n);
    Node& x = N(n);
    x.height = 1 + std::max(Height(x.child[0]), Height(x.child[1]));
    const Aabb all = Aabb::Union(x.box(0), x.box(1));
    const int32_t p = x.parent;
    if (p == kNone) {
      rootBox_ = all;
    } else {
      Node& up = N(p);
      up.setBox(up.child[0] == n ? 0 : 1, all);
    }
    n = p;
  }
}

// When one child of `n` is more than one level taller than the other, that child takes
// the place of `n`; its taller child stays with it and its shorter one goes to `n`.
// Returns the node now at the place of `n`.
int32_t AabbTree::Rotate(int32_t n) {
  const int balance = Height(N(n).child[1]) - Height(N(n).child[0]);
  if (balance >= -1 && balance <= 1) return n;
  const int upSide = balance > 1 ? 1 : 0;
  const int32_t up = N(n).child[upSide];  // at least two high: a node
  const Node u = N(up);
  const int tallSide = Height(u.child[0]) > Height(u.child[1]) ? 0 : 1;
  const int32_t tall = u.child[tallSide], shortOne = u.child[1 - tallSide];
  const Link where = LinkOf(n);
  const Aabb all = where.parent == kNone ? rootBox_ : N(where.parent).box(where.side);

  Hang(n, upSide, shortOne, u.box(1 - tallSide));
  N(n).height = 1 + std::max(Height(N(n).child[0]), Height(N(n).child[1]));
  Hang(up, 1, tall, u.box(tallSide));
  Hang(up, 0, n, Aabb::Union(N(n).box(0), N(n).box(1)));
  N(up).height = 1 + std::max(N(n).height, Height(tall));
  Hang(where.parent, where.side, up, all);  // the same leaves below: the same box
  return up;
}

}  // namespace engine::detail
