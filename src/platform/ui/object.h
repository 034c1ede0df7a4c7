#pragma once
// The base of every toolkit element: name, geometry in its parent's space, visibility,
// touch flags, events and disposal.
//
// Ownership: a component owns its children (shared_ptr); a child knows its parent by a
// plain pointer that the parent clears when it lets the child go. Code that keeps an
// element keeps a shared_ptr. Dispose() is idempotent and recursive, detaches the element
// from its parent and leaves it inert: every later setter, listener or child operation is
// a no-op, getters keep answering. Dispose also drops the element's listeners, which
// breaks any cycle through them; a listener that holds its own element strongly keeps
// an element that is never disposed alive, so listeners capture plain or weak pointers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/events.h"

namespace ui {

using engine::Rect;
using engine::Vector2;

class Component;
class Group;
class Gesture;

enum class RelationType { Width, Height, Size };

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t id() const { return id_; }
  // The key of child lookups.
  const std::string& name() const { return name_; }
  void setName(std::string name);
  // The name of the element's display object ("UI", "BaseDisplayWindow"...).
  const std::string& displayName() const { return displayName_; }
  void setDisplayName(std::string name);

  // Position of the top-left corner in the parent's space, and size, in UI units.
  float x() const { return x_; }
  float y() const { return y_; }
  float width() const { return width_; }
  float height() const { return height_; }
  Vector2 xy() const { return {x_, y_}; }
  Vector2 size() const { return {width_, height_}; }
  // Position and size as (x, y, width, height).
  Rect rect() const { return {x_, y_, width_, height_}; }
  void SetXY(float x, float y);
  void setX(float x) { SetXY(x, y_); }
  void setY(float y) { SetXY(x_, y); }
  void SetSize(float width, float height);
  void setWidth(float w) { SetSize(w, height_); }
  void setHeight(float h) { SetSize(width_, h); }
  // The size the package gave the element.
  Vector2 sourceSize() const { return sourceSize_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void SetScale(float sx, float sy);
  float rotation() const { return rotation_; }  // degrees; does not affect layout
  void setRotation(float degrees);
  float alpha() const { return alpha_; }
  void setAlpha(float a);

  // Centres the element in its parent (in the root when it has none).
  void Center();
  // Size = the root's size, position (0, 0).
  void MakeFullScreen();

  // The flag the program sets.
  bool visible() const { return visible_; }
  void setVisible(bool v);
  // The flag, the display rule of the package (visible on some controller pages only)
  // and the element's group, together.
  bool effectiveVisible() const;
  // Shown: effectively visible, and so is every ancestor.
  bool IsVisibleInTree() const;
  // A disabled element takes no touches; a disabled button ignores clicks.
  bool enabled() const { return enabled_; }
  virtual void setEnabled(bool v);
  bool grayed() const { return grayed_; }
  void setGrayed(bool v);
  bool touchable() const { return touchable_; }
  void setTouchable(bool v);
  // Among siblings, a higher sorting order draws above; equal orders keep insertion order.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);

  // Valid for the duration of a call; keep parentShared() to hold it longer.
  Component* parent() const { return parent_; }
  std::shared_ptr<Component> parentShared() const;
  // Whether the chain of parents reaches the UI root.
  bool onStage() const;
  void RemoveFromParent();
  Group* group() const;
  void setGroup(const std::shared_ptr<Group>& group);

  // Resizes this element by the target's size changes (width, height or both).
  void AddRelation(Object* target, RelationType type);
  void RemoveRelation(Object* target, RelationType type);

  // Points between spaces: local, global (the root's space) and another element's.
  Vector2 LocalToGlobal(Vector2 p) const;
  Vector2 GlobalToLocal(Vector2 p) const;
  Vector2 TransformPoint(Vector2 p, const Object* target) const;
  // A rectangle of this element's space in `target`'s space (the root's when none).
  Rect TransformRect(const Rect& r, const Object* target) const;
  Rect LocalRectToGlobal(const Rect& r) const;

  EventListener& onClick() { return onClick_; }
  EventListener& onTouchBegin() { return onTouchBegin_; }
  EventListener& onTouchEnd() { return onTouchEnd_; }
  EventListener& onSizeChanged() { return onSizeChanged_; }
  EventListener& onRemovedFromStage() { return onRemovedFromStage_; }
  // A click as a tap gives it: on this element, then bubbling up through its parents.
  // Nothing when the element or an ancestor is disposed or disabled.
  void FireClick();

  void AddGesture(std::shared_ptr<Gesture> gesture);
  const std::vector<std::shared_ptr<Gesture>>& gestures() const { return gestures_; }

  virtual void Dispose();
  bool isDisposed() const { return disposed_; }

  // The class's full name by default ("ui::Button", "Tovu::Restaurant::TaskListTiem").
  virtual std::string ToString() const;
  std::string TypeName() const;

  // Package display rule: visible only while a controller of the parent shows one of
  // `pages`.
  void SetDisplayRule(std::string controller, std::vector<int> pages);
  const std::string& displayController() const { return displayController_; }
  // Called by the parent when one of its controllers changed page.
  virtual void ApplyController(const class Controller& controller) {}

 protected:
  // Releases what the element holds; run once by Dispose before the element detaches.
  virtual void DisposeContent() {}
  virtual void HandleSizeChanged(float dw, float dh) {}
  virtual void HandleVisibleChanged() {}
  // Runs before the click listeners of this element; false drops the click here and
  // does not pass it on to the parents.
  virtual bool PrepareClick() { return enabled_; }
  // Runs the listeners of `listener` for this element, keeping it alive meanwhile.
  void DispatchTo(EventListener& listener, EventContext& context, bool capture = false);

 private:
  friend class Component;
  struct RelationLink {
    std::weak_ptr<Object> dependent;
    RelationType type;
  };
  void ApplyRelations(float dw, float dh);
  void DropRelations();

  uint64_t id_;
  std::string name_;
  std::string displayName_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  Vector2 sourceSize_;
  bool visible_ = true;
  bool enabled_ = true;
  bool grayed_ = false;
  bool touchable_ = true;
  bool disposed_ = false;
  int sortingOrder_ = 0;
  Component* parent_ = nullptr;
  std::weak_ptr<Group> group_;
  std::vector<RelationLink> dependents_;  // elements that follow this one's size
  std::vector<std::pair<std::weak_ptr<Object>, RelationType>> targets_;  // what this one follows
  std::string displayController_;
  std::vector<int> displayPages_;
  std::vector<std::shared_ptr<Gesture>> gestures_;
  EventListener onClick_, onTouchBegin_, onTouchEnd_, onSizeChanged_, onRemovedFromStage_;

  friend class PackageBuilder;
};

}  // namespace ui
