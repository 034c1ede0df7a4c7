#pragma once
// A container element: ordered children (the last draws topmost), controllers and
// transitions. Components built from a package run OnConstructFromPackage once the
// package data is applied; program-defined component classes override it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controller.h"
#include "platform/ui/object.h"
#include "platform/ui/transition.h"

namespace ui {

class Component : public Object {
 public:
  Component();
  ~Component() override;

  // Appends `child` (after siblings of its sorting order or lower), taking it from its
  // earlier parent. A disposed component disposes the child at once instead.
  std::shared_ptr<Object> AddChild(std::shared_ptr<Object> child);
  std::shared_ptr<Object> AddChildAt(std::shared_ptr<Object> child, int index);
  void RemoveChild(Object* child, bool dispose = false);
  void RemoveChildAt(int index, bool dispose = false);
  // Children [begin, end) (end -1: to the last).
  void RemoveChildren(int begin = 0, int end = -1, bool dispose = false);

  int numChildren() const { return static_cast<int>(children_.size()); }
  // None when out of range.
  std::shared_ptr<Object> GetChildAt(int index) const;
  // The first direct child of that name, or none.
  std::shared_ptr<Object> GetChild(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> GetChild(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(GetChild(name));
  }
  // "a/b/c" or "a.b.c": each step a direct child of the component before it.
  std::shared_ptr<Object> GetChildByPath(std::string_view path) const;
  template <class T>
  std::shared_ptr<T> GetChildByPath(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(GetChildByPath(path));
  }
  int GetChildIndex(const Object* child) const;
  void SetChildIndex(Object* child, int index);
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }

  std::shared_ptr<Controller> GetController(std::string_view name) const;
  std::shared_ptr<Controller> GetControllerAt(int index) const;
  int numControllers() const { return static_cast<int>(controllers_.size()); }
  void AddController(std::shared_ptr<Controller> controller);

  std::shared_ptr<Transition> GetTransition(std::string_view name) const;
  void AddTransition(std::shared_ptr<Transition> transition);
  const std::vector<std::shared_ptr<Transition>>& transitions() const { return transitions_; }

  // When false, touches that hit no child pass through the component's own area.
  bool opaque() const { return opaque_; }
  void setOpaque(bool v);

  // The URL of the package item it was built from ("" for one built by the program).
  const std::string& packageURL() const { return packageURL_; }
  // Run once after the package data (children, controllers, transitions) is applied.
  virtual void OnConstructFromPackage() {}

  // Frame callbacks while enabled and not disposed.
  void SetFrameUpdates(bool on);
  bool frameUpdates() const { return updates_ && !isDisposed(); }
  virtual void OnUpdate(float dt) {}

  // Called by a controller of this component after it changed page.
  void HandleControllerChanged(Controller& controller);

 protected:
  void DisposeContent() override;
  void HandleSizeChanged(float dw, float dh) override;
  // Runs after the children changed (layouts of lists).
  virtual void HandleChildrenChanged() {}

 private:
  friend class Object;
  friend class PackageBuilder;
  void InsertSorted(std::shared_ptr<Object> child, int index);
  void Detach(size_t index, bool dispose);
  void Resort(Object* child);

  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Controller>> controllers_;
  std::vector<std::shared_ptr<Transition>> transitions_;
  bool opaque_ = false;
  bool updates_ = false;
  std::string packageURL_;
};

}  // namespace ui
