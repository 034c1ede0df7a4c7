/*
 * Implements the element base: geometry, visibility, size relations, clicks, gestures and
 * disposal. Plain setters only store a value; a size change also resizes the elements that follow
 * this one, then tells the parent and the listeners. Code that calls listeners first takes a
 * strong reference, because a listener may release the last other one. Dispose marks the element
 * before anything else, so calls that come back during teardown find it inert.
 */
#include "platform/ui/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "platform/engine/per_run.h"
#include "platform/ui/component.h"
#include "platform/ui/elements.h"
#include "platform/ui/gesture.h"
#include "platform/ui/root.h"
#include "platform/ui/state.h"

namespace ui {

namespace {
// Numbered afresh in every run, as everything else of a run.
engine::PerRun<uint64_t> g_lastObjectId;
uint64_t NextObjectId() { return ++*g_lastObjectId; }

// The demangler allocates its result with malloc, hence the free; a name it cannot read is
// returned as it came.
std::string Demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : mangled;
  std::free(out);
  return name;
}
}  // namespace

Object::Object() : id_(NextObjectId()) {}

// Gestures may outlive the element through other owners, so their back pointer is cut here. Their
// listeners are left alone, as their Dispose is not called.
Object::~Object() {
  for (auto& g : gestures_) {
    g->host_ = nullptr;
    g->disposed_ = true;
  }
}

void Object::setName(std::string name) {
  if (!disposed_) name_ = std::move(name);
}

void Object::setDisplayName(std::string name) {
  if (!disposed_) displayName_ = std::move(name);
}

void Object::SetXY(float x, float y) {
  if (disposed_ || !std::isfinite(x) || !std::isfinite(y)) return;
  x_ = x;
  y_ = y;
}

void Object::SetSize(float width, float height) {
  if (disposed_ || !std::isfinite(width) || !std::isfinite(height)) return;
  width = std::max(width, 0.0f);
  height = std::max(height, 0.0f);
  // Taken after clamping, so followers get the real change: a width of 30 set to -5 becomes 0 and
  // passes on -30.
  const float dw = width - width_, dh = height - height_;
  if (dw == 0 && dh == 0) return;
  width_ = width;
  height_ = height;
  auto keep = weak_from_this().lock();
  HandleSizeChanged(dw, dh);
  ApplyRelations(dw, dh);
  if (parent_) parent_->HandleChildrenChanged();
  if (!onSizeChanged_.isEmpty()) {
    EventContext ctx;
    ctx.sender = ctx.initiator = this;
    onSizeChanged_.Call(ctx, false);
  }
}

void Object::SetScale(float sx, float sy) {
  if (disposed_ || !std::isfinite(sx) || !std::isfinite(sy)) return;
  scaleX_ = sx;
  scaleY_ = sy;
}

void Object::setRotation(float degrees) {
  if (!disposed_ && std::isfinite(degrees)) rotation_ = degrees;
}

void Object::setAlpha(float a) {
  if (!disposed_ && std::isfinite(a)) alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void Object::Center() {
  if (disposed_) return;
  float pw, ph;
  if (parent_) {
    pw = parent_->width();
    ph = parent_->height();
  } else {
    Root& root = Root::Instance();
    pw = root.width();
    ph = root.height();
  }
  // Uses the scaled size and cuts fractions to land on whole units: in a parent 101 wide, a width
  // of 50 at scale 1 goes to 25, not 25.5.
  SetXY(std::trunc((pw - width_ * scaleX_) / 2), std::trunc((ph - height_ * scaleY_) / 2));
}

void Object::MakeFullScreen() {
  if (disposed_) return;
  Root& root = Root::Instance();
  SetSize(root.width(), root.height());
  SetXY(0, 0);
}

void Object::setVisible(bool v) {
  if (disposed_ || visible_ == v) return;
  visible_ = v;
  HandleVisibleChanged();
  if (parent_) parent_->HandleChildrenChanged();
}

// A display rule counts only if the parent has the named controller, and an expired group hides
// nothing.
bool Object::effectiveVisible() const {
  if (!visible_) return false;
  if (!displayController_.empty() && parent_) {
    if (auto c = parent_->GetController(displayController_))
      if (std::find(displayPages_.begin(), displayPages_.end(), c->selectedIndex()) == displayPages_.end())
        return false;
  }
  if (auto g = group_.lock())
    if (!g->effectiveVisible()) return false;
  return true;
}

bool Object::IsVisibleInTree() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->effectiveVisible()) return false;
  return true;
}

void Object::setEnabled(bool v) {
  if (!disposed_) enabled_ = v;
}

void Object::setGrayed(bool v) {
  if (!disposed_) grayed_ = v;
}

void Object::setTouchable(bool v) {
  if (!disposed_) touchable_ = v;
}

void Object::setSortingOrder(int order) {
  if (disposed_ || sortingOrder_ == order) return;
  sortingOrder_ = order;
  if (parent_) parent_->Resort(this);
}

std::shared_ptr<Component> Object::parentShared() const {
  if (!parent_) return nullptr;
  return std::static_pointer_cast<Component>(parent_->weak_from_this().lock());
}

bool Object::onStage() const {
  const Object* top = this;
  while (top->parent_) top = top->parent_;
  // Peek may give null; there is then no root, and nothing counts as on stage.
  const detail::State* s = detail::Peek();
  return s && s->root && top == s->root.get();
}

void Object::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(this);
}

Group* Object::group() const { return group_.lock().get(); }

void Object::setGroup(const std::shared_ptr<Group>& group) {
  if (!disposed_) group_ = group;
}

void Object::AddRelation(Object* target, RelationType type) {
  if (disposed_ || !target || target == this || target->disposed_) return;
  auto self = weak_from_this();
  if (self.expired()) return;
  // Both ends record the link, weakly: the target to push size changes, this element to find its
  // targets again when it drops out.
  target->dependents_.push_back({self, type});
  targets_.emplace_back(target->weak_from_this(), type);
}

void Object::RemoveRelation(Object* target, RelationType type) {
  if (!target) return;
  std::erase_if(target->dependents_, [&](const RelationLink& l) {
    auto d = l.dependent.lock();
    return !d || (d.get() == this && l.type == type);
  });
  std::erase_if(targets_, [&](const auto& t) {
    auto o = t.first.lock();
    return !o || (o.get() == target && t.second == type);
  });
}

void Object::ApplyRelations(float dw, float dh) {
  if (dependents_.empty()) return;
  // A copy, because resizing a follower runs its listeners, which may add or drop relations of
  // this element.
  const auto snapshot = dependents_;
  for (const auto& link : snapshot) {
    auto d = link.dependent.lock();
    if (!d || d->disposed_) continue;
    switch (link.type) {
      // The follower gets the change, not the size: a target going from 100 to 120 takes a
      // follower 80 wide to 100.
      case RelationType::Width: d->SetSize(d->width_ + dw, d->height_); break;
      case RelationType::Height: d->SetSize(d->width_, d->height_ + dh); break;
      case RelationType::Size: d->SetSize(d->width_ + dw, d->height_ + dh); break;
    }
  }
  std::erase_if(dependents_, [](const RelationLink& l) { return l.dependent.expired(); });
}

void Object::DropRelations() {
  for (auto& [weakTarget, type] : targets_)
    if (auto t = weakTarget.lock())
      std::erase_if(t->dependents_, [this](const RelationLink& l) {
        auto d = l.dependent.lock();
        return !d || d.get() == this;
      });
  targets_.clear();
  dependents_.clear();
}

Vector2 Object::LocalToGlobal(Vector2 p) const {
  for (const Object* o = this; o; o = o->parent_) p = {o->x_ + p.x * o->scaleX_, o->y_ + p.y * o->scaleY_};
  return p;
}

// Undoes LocalToGlobal from the outermost ancestor inwards; at x 5 and scale 2, a global 25 gives
// back 10. A zero scale cannot be undone and gives 0.
Vector2 Object::GlobalToLocal(Vector2 p) const {
  std::vector<const Object*> chain;
  for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Object* o = *it;
    p.x = o->scaleX_ != 0 ? (p.x - o->x_) / o->scaleX_ : 0;
    p.y = o->scaleY_ != 0 ? (p.y - o->y_) / o->scaleY_ : 0;
  }
  return p;
}

Vector2 Object::TransformPoint(Vector2 p, const Object* target) const {
  const Vector2 g = LocalToGlobal(p);
  return target ? target->GlobalToLocal(g) : g;
}

// A negative scale swaps the corners, so the result is rebuilt from their minimum and distance,
// and its size is never negative.
Rect Object::TransformRect(const Rect& r, const Object* target) const {
  const Vector2 a = TransformPoint(Vector2{r.x, r.y}, target);
  const Vector2 b = TransformPoint(Vector2{r.x + r.width, r.y + r.height}, target);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect Object::LocalRectToGlobal(const Rect& r) const { return TransformRect(r, nullptr); }

// Checks the whole chain before any listener runs, so a disabled ancestor stops the click
// altogether. Each element is then tested again on its turn, as an earlier listener may have
// disposed it.
void Object::FireClick() {
  if (disposed_) return;
  // The whole chain stays alive while its listeners run, whatever they dispose.
  std::vector<std::shared_ptr<Object>> chain;
  for (Object* o = this; o; o = o->parent_) {
    if (o->disposed_ || !o->enabled_) return;  // a disabled element takes no click for its children either
    if (auto s = o->weak_from_this().lock()) chain.push_back(std::move(s));
  }
  InputEvent input;
  if (const detail::State* s = detail::Peek()) {
    input.x = s->pointer.x;
    input.y = s->pointer.y;
  }
  EventContext ctx;
  ctx.initiator = this;
  ctx.inputEvent = &input;
  for (auto& o : chain) {
    // disposed_ is read twice because PrepareClick is virtual and may itself dispose the element.
    if (o->disposed_ || !o->PrepareClick() || o->disposed_) break;
    ctx.sender = o.get();
    o->onClick_.Call(ctx, false);
    if (ctx.isPropagationStopped()) break;
  }
}

void Object::AddGesture(std::shared_ptr<Gesture> gesture) {
  if (!gesture) return;
  // A disposed host has already released its gestures, so a late one is ended at once;
  // LongPressGesture::Attach sees that and does not register it.
  if (disposed_) {
    gesture->Dispose();
    return;
  }
  gestures_.push_back(std::move(gesture));
}

void Object::DispatchTo(EventListener& listener, EventContext& context, bool capture) {
  auto keep = weak_from_this().lock();
  listener.Call(context, capture);
}

void Object::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  // The parent may hold the last reference, and RemoveChild below gives it up.
  auto keep = weak_from_this().lock();
  if (detail::State* s = detail::Peek()) {
    if (s->focus.lock().get() == this) s->focus.reset();
    if (s->touchTarget.lock().get() == this) s->touchTarget.reset();
  }
  DisposeContent();
  // Moved out first, so the loop runs over a list that callbacks can no longer change.
  const auto gestures = std::move(gestures_);
  gestures_.clear();
  for (auto& g : gestures) g->Dispose();
  DropRelations();
  onClick_.Clear();
  onTouchBegin_.Clear();
  onTouchEnd_.Clear();
  onSizeChanged_.Clear();
  onRemovedFromStage_.Clear();
  if (parent_) parent_->RemoveChild(this);
}

std::string Object::ToString() const { return TypeName(); }

std::string Object::TypeName() const { return Demangle(typeid(*this).name()); }

void Object::SetDisplayRule(std::string controller, std::vector<int> pages) {
  if (disposed_) return;
  displayController_ = std::move(controller);
  displayPages_ = std::move(pages);
  if (parent_) parent_->HandleChildrenChanged();
}

}  // namespace ui
