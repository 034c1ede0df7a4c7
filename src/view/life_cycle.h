#pragma once
// Life-cycle objects: constructed once, initialised, reset (and initialised again),
// disposed. Enable and visibility are tri-state (unset, false, true): the first change
// always runs, a repeated value runs nothing. Hierarchy objects own ordered children
// keyed by identifier and pass their life-cycle calls down.
//
//   Construct   auto flags set, identifier drawn (no guard: each call draws another)
//   Initialize  ActBeforeInitialize, InnerInitialize (shown, enabled, children
//               initialised after their parent), OnInitialized, ActAfterInitialize
//   Reset       children reset first, then hidden and disabled; no longer initialised
//               and no longer disposed, so it may be initialised again
//   Dispose     ActBeforeDispose, InnerDispose (children disposed); stays initialised
//
// Misuse (Initialize twice, Reset before Initialize, Dispose twice) logs a warning and
// changes nothing. Subclasses must supply InnerSetEnable and InnerSetVisibility (the
// bases throw NotImplemented). Hierarchy objects are shared objects (make_shared): a
// parent owns its children, a child knows its parent weakly. Every walk over children
// takes a snapshot, so a hook may add or remove children: removed ones are skipped,
// added ones are seen by the next walk. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/data_holder.h"
#include "framework/obj.h"
#include "framework/ordered_dictionary.h"
#include "framework/simple_uid.h"

namespace Tovu::FGUI {

// The identifier family shared by every life-cycle object.
struct LifeCycleFamily {};

class ILifeCycle {
 public:
  virtual ~ILifeCycle() = default;
  virtual void Construct() = 0;
  virtual void SetInitializeData(const Obj& data) = 0;
  virtual const Obj& GetInitializeData() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual bool IsAutoSetEnable() const = 0;
  virtual void IsAutoSetEnable(bool value) = 0;
  virtual void SetEnable(bool isEnable) = 0;
  virtual void Reset() = 0;
  virtual void Dispose() = 0;
};

class IDisplayable {
 public:
  virtual ~IDisplayable() = default;
  virtual bool IsAutoSetVisible() const = 0;
  virtual void IsAutoSetVisible(bool value) = 0;
  virtual void SetVisibilityAndSetEnable(bool isVisibleAndEnable) = 0;
  virtual void SetVisibility(bool isVisible) = 0;
};

class IHierarchy : public virtual ISimpleUID {
 public:
  // Gets a child; false stops the walk.
  using ChildFunc = std::function<bool(const std::shared_ptr<IHierarchy>& child)>;

  virtual std::shared_ptr<IHierarchy> Parent() const = 0;
  virtual void Parent(const std::shared_ptr<IHierarchy>& parent) = 0;
  virtual void AddChild(const std::shared_ptr<IHierarchy>& child) = 0;
  virtual int ChildCount() const = 0;
  virtual std::shared_ptr<IHierarchy> GetChildByIndex(int idx) const = 0;
  virtual std::shared_ptr<IHierarchy> GetChildByUID(int64_t uid) const = 0;
  virtual std::shared_ptr<IHierarchy> FindHierarchyByUID(int64_t uid) = 0;
  virtual void TraverseChildren(const ChildFunc& func) = 0;
};

class LifeCycleObject : public Object, public virtual ILifeCycle, public virtual ISimpleUID {
 public:
  // Each is given the object.
  using LifeCycleAction = std::function<void(LifeCycleObject& obj)>;

  LifeCycleObject();
  ~LifeCycleObject() override;

  LifeCycleAction ActBeforeInitialize;
  LifeCycleAction ActAfterInitialize;
  LifeCycleAction ActBeforeDispose;

  void Construct() override;
  void Initialize() final;
  void Reset() final;
  void Dispose() final;
  void SetEnable(bool isEnable) final;
  void SetInitializeData(const Obj& data) final { _dataInitialize = data; }
  const Obj& GetInitializeData() const final { return _dataInitialize; }
  bool IsInitialized() const final { return _isInitialized; }
  bool IsDisposed() const { return _isDisposed; }
  const std::optional<bool>& IsEnable() const { return _isEnable; }
  bool IsAutoSetEnable() const final { return _isAutoSetEnable; }
  void IsAutoSetEnable(bool value) final { _isAutoSetEnable = value; }

  int64_t UID() const override { return s_suid->UID(); }
  SimpleUID* UIDGenerator() const override { return s_suid.get(); }
  // The simple name of the object's own class.
  const std::string& ClassName() const;

  static constexpr const char* kInitializedTwiceText = "_isInitialized is true warning";
  static constexpr const char* kNotInitializedText = "_isInitialized is false warning";
  static constexpr const char* kDisposedTwiceText = "_isDisposed is true warning";

 protected:
  virtual void InnerSetEnable(bool isEnable);
  virtual void InnerInitialize();
  virtual void InnerDispose() {}
  virtual void InnerReset();
  virtual void OnInitialized() {}
  virtual void OnDisable() {}
  virtual void OnEnable() {}

 private:
  bool _isDisposed = false;
  Obj _dataInitialize;
  bool _isInitialized = false;
  std::unique_ptr<S_SimpleUID<LifeCycleFamily>> s_suid;
  bool _isAutoSetEnable = false;
  std::optional<bool> _isEnable;
  mutable std::string _className;
};

class LifeCycleDisplayObject : public LifeCycleObject, public virtual IDisplayable {
 public:
  void Construct() override;
  void SetVisibility(bool isVisible) final;
  void SetVisibilityAndSetEnable(bool isVisibleAndEnable) final;
  const std::optional<bool>& IsVisiBle() const { return _isVisible; }
  bool IsAutoSetVisible() const final { return _isAutoSetVisible; }
  void IsAutoSetVisible(bool value) final { _isAutoSetVisible = value; }

 protected:
  void InnerSetEnable(bool isEnable) override;
  void InnerInitialize() override;
  void InnerReset() override;
  virtual void InnerSetVisibility(bool isVisible);
  virtual void OnShown() {}
  virtual void OnHide() {}

 private:
  bool _isAutoSetVisible = false;
  std::optional<bool> _isVisible;
};

class LifeCycleHierarchyDisplayObjct : public LifeCycleDisplayObject, public virtual IHierarchy {
 public:
  using Children = OrderedDictionary<int64_t, std::shared_ptr<IHierarchy>>;
  using DisplayAct = std::function<void(LifeCycleDisplayObject& child)>;

  // The children by identifier, in their order.
  Children& ODicUID2Obj() const { return dhODicUID2Obj.InitOrGetData(); }

  std::shared_ptr<IHierarchy> Parent() const override { return _parent.lock(); }
  void Parent(const std::shared_ptr<IHierarchy>& parent) override { _parent = parent; }
  // Adds `child` at the end under its current UID and makes this object its parent; a
  // UID already present throws DuplicateKey and leaves the child as it was.
  void AddChild(const std::shared_ptr<IHierarchy>& child) override;
  int ChildCount() const override;
  std::shared_ptr<IHierarchy> GetChildByIndex(int idx) const override;
  std::shared_ptr<IHierarchy> GetChildByUID(int64_t uid) const override;
  // This object when its identifier fits `uid` (-227 always does), else a child, else a
  // grandchild under `uid`; two levels deep.
  std::shared_ptr<IHierarchy> FindHierarchyByUID(int64_t uid) override;
  void TraverseChildren(const ChildFunc& func) override;
  // Runs `act` on every child that is a display life-cycle object.
  void TraverseChildren(const DisplayAct& act);
  void SetChildrenVisibility(bool isVisible);

 protected:
  void InnerSetEnable(bool isEnable) override;
  void InnerInitialize() override;
  void InnerDispose() override;
  void InnerReset() override;
  void InnerSetVisibility(bool isVisible) override;

 private:
  mutable DataHolder_Struct<Children> dhODicUID2Obj;
  std::weak_ptr<IHierarchy> _parent;
};

}  // namespace Tovu::FGUI
