/*
 * Keeps children in ascending sortingOrder_, and controllers and transitions in the order they
 * were added. Children are held by shared pointers, while a child's parent_ is a plain back
 * pointer that must be kept in step with membership of the list. Insertions and moves go through
 * InsertSorted and single removals through Detach, and HandleChildrenChanged runs afterwards so
 * that subclasses can react. A controller's page change arrives through HandleControllerChanged,
 * which hands it on to the children.
 */
#include "platform/ui/component.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/ui/state.h"

namespace ui {

Component::Component() = default;

Component::~Component() {
  // Children and controllers may outlive the component through other shared pointers, so their raw
  // back pointers are cleared before they could dangle.
  for (auto& c : children_) c->parent_ = nullptr;
  for (auto& c : controllers_) c->parent_ = nullptr;
}

std::shared_ptr<Object> Component::AddChild(std::shared_ptr<Object> child) {
  return AddChildAt(std::move(child), numChildren());
}

std::shared_ptr<Object> Component::AddChildAt(std::shared_ptr<Object> child, int index) {
  if (!child || child.get() == this || child->isDisposed()) return child;
  if (isDisposed()) {
    child->Dispose();
    return child;
  }
  // The walk starts at this component and climbs its ancestors; a cycle would make such walks
  // endless and let the shared pointers keep each other alive.
  for (const Object* o = this; o; o = o->parent_)
    if (o == child.get()) {
      engine::log::Error("'" + child->name() + "' cannot be added inside itself", detail::kTag);
      return child;
    }
  if (child->parent_ == this) {
    SetChildIndex(child.get(), index);
    return child;
  }
  if (child->parent_) child->parent_->RemoveChild(child.get());
  child->parent_ = this;
  InsertSorted(child, index);
  HandleChildrenChanged();
  return child;
}

// Expects a sorted list without `child`. The allowed slots run from lo, before siblings of equal
// order, to hi, after them. With orders 0, 0, 5 a new child of order 0 gets lo 0 and hi 2, so
// index 3 becomes 2.
void Component::InsertSorted(std::shared_ptr<Object> child, int index) {
  const int order = child->sortingOrder_;
  int lo = 0, hi = 0;
  for (const auto& c : children_) {
    if (c->sortingOrder_ < order) ++lo;
    if (c->sortingOrder_ <= order) ++hi;
  }
  index = std::clamp(index, lo, hi);
  children_.insert(children_.begin() + index, std::move(child));
}

void Component::RemoveChild(Object* child, bool dispose) {
  if (!child) return;
  const int i = GetChildIndex(child);
  if (i >= 0) Detach(static_cast<size_t>(i), dispose);
}

void Component::RemoveChildAt(int index, bool dispose) {
  if (index >= 0 && index < numChildren()) Detach(static_cast<size_t>(index), dispose);
}

void Component::RemoveChildren(int begin, int end, bool dispose) {
  const int n = numChildren();
  const int e = end < 0 ? n : std::min(end, n);
  if (begin < 0) begin = 0;
  if (begin >= e) return;
  auto keep = weak_from_this().lock();
  // A copy of the range, removed last to first by pointer: listeners may change children_
  // meanwhile, and a child that has already left is simply not found.
  const std::vector<std::shared_ptr<Object>> range(children_.begin() + begin, children_.begin() + e);
  for (auto it = range.rbegin(); it != range.rend(); ++it) RemoveChild(it->get(), dispose);
}

void Component::Detach(size_t index, bool dispose) {
  // This reference keeps the child alive after the erase, through its listeners and the optional
  // Dispose, which comes last.
  auto child = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent_ = nullptr;
  HandleChildrenChanged();
  if (!child->onRemovedFromStage_.isEmpty()) {
    EventContext ctx;
    ctx.sender = ctx.initiator = child.get();
    child->onRemovedFromStage_.Call(ctx, false);
  }
  if (dispose) child->Dispose();
}

std::shared_ptr<Object> Component::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

std::shared_ptr<Object> Component::GetChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

// For "a.b" the first segment is "a" and the search resumes at 2 with "b". Empty segments, as in
// "a//b" or a trailing "/", give none, and so does a step below something that is not a component.
std::shared_ptr<Object> Component::GetChildByPath(std::string_view path) const {
  const Component* current = this;
  std::shared_ptr<Object> found;
  size_t start = 0;
  while (true) {
    const size_t end = path.find_first_of("./", start);
    const std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (segment.empty() || !current) return nullptr;
    found = current->GetChild(segment);
    if (!found) return nullptr;
    if (end == std::string_view::npos) return found;
    current = dynamic_cast<const Component*>(found.get());
    start = end + 1;
  }
}

int Component::GetChildIndex(const Object* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

// `index` counts positions after the child is taken out: with equal orders, moving a to 1 in a, b,
// c gives b, a, c.
void Component::SetChildIndex(Object* child, int index) {
  if (isDisposed()) return;
  const int i = GetChildIndex(child);
  if (i < 0) return;
  auto keep = children_[static_cast<size_t>(i)];
  children_.erase(children_.begin() + i);
  InsertSorted(std::move(keep), index);
  HandleChildrenChanged();
}

void Component::Resort(Object* child) {
  const int i = GetChildIndex(child);
  if (i < 0) return;
  auto keep = children_[static_cast<size_t>(i)];
  children_.erase(children_.begin() + i);
  // Asking for the end places the child after siblings of equal order.
  InsertSorted(std::move(keep), numChildren());
  HandleChildrenChanged();
}

std::shared_ptr<Controller> Component::GetController(std::string_view name) const {
  for (const auto& c : controllers_)
    if (c->name() == name) return c;
  return nullptr;
}

std::shared_ptr<Controller> Component::GetControllerAt(int index) const {
  if (index < 0 || index >= numControllers()) return nullptr;
  return controllers_[static_cast<size_t>(index)];
}

void Component::AddController(std::shared_ptr<Controller> controller) {
  if (isDisposed() || !controller) return;
  controller->parent_ = this;
  controllers_.push_back(std::move(controller));
}

std::shared_ptr<Transition> Component::GetTransition(std::string_view name) const {
  for (const auto& t : transitions_)
    if (t->name() == name) return t;
  return nullptr;
}

void Component::AddTransition(std::shared_ptr<Transition> transition) {
  if (isDisposed() || !transition) return;
  transition->owner_ = std::static_pointer_cast<Component>(weak_from_this().lock());
  transitions_.push_back(std::move(transition));
}

void Component::setOpaque(bool v) {
  if (!isDisposed()) opaque_ = v;
}

void Component::SetFrameUpdates(bool on) {
  if (isDisposed() || updates_ == on) return;
  updates_ = on;
  if (on) {
    // Empty while no shared pointer owns the component, for example inside its constructor.
    auto self = std::static_pointer_cast<Component>(weak_from_this().lock());
    if (self) detail::Get().updates.push_back(self);
  }
}

void Component::HandleControllerChanged(Controller& controller) {
  if (isDisposed()) return;
  auto keep = weak_from_this().lock();
  // Applying the page may change children_, so the loop runs over a copy; one
  // HandleChildrenChanged at the end covers all children whose display depends on this controller.
  const auto snapshot = children_;
  bool display = false;
  for (const auto& c : snapshot) {
    if (c->isDisposed()) continue;
    c->ApplyController(controller);
    display |= c->displayController() == controller.name();
  }
  if (display) HandleChildrenChanged();
}

void Component::DisposeContent() {
  // Transitions stop first, while the children are still in place.
  for (auto& t : transitions_) {
    t->Stop(false, false);
    t->detached_ = true;
  }
  updates_ = false;
  const auto snapshot = children_;
  for (auto& c : snapshot) c->Dispose();
  for (auto& c : children_) c->parent_ = nullptr;
  children_.clear();
  for (auto& c : controllers_) c->onChanged().Clear();
}

void Component::HandleSizeChanged(float, float) {}

}  // namespace ui
