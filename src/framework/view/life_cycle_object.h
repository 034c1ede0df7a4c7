#pragma once
// Life-cycle objects: constructed, initialised once, reset to uninitialised and
// initialised again, disposed once. Enabling and visibility are tri-state (unset, false,
// true): the first change always takes effect, a repeated value does nothing. Misuse
// (initialising twice, resetting an uninitialised object, disposing twice) only warns.
//
//   auto obj = std::make_shared<MyObject>();
//   obj->Construct();      // auto flags on, identifier drawn
//   obj->Initialize();     // shown, then enabled (by the auto flags)
//   obj->Reset();          // hidden, then disabled; may be initialised again
//   obj->Dispose();
//
// Subclasses supply InnerSetEnable and (display objects) InnerSetVisibility; the bases
// throw NotImplemented. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "framework/obj.h"
#include "framework/simple_uid.h"

namespace Tovu::FGUI {

// The identifier family shared by every life-cycle object.
struct LifeCycleFamily {};

class LifeCycleObject;
using LifeCycleAction = std::function<void(LifeCycleObject&)>;

class LifeCycleObject : public Object, public ISimpleUID {
 public:
  LifeCycleObject() = default;

  SimpleUID* UIDGenerator() const override { return &s_suid; }
  int64_t UID() const override { return s_suid.UID(); }

  // Sets IsAutoSetEnable and draws a new identifier (every call draws another).
  virtual void Construct();
  void Initialize();
  void Reset();
  void Dispose();
  void SetEnable(bool isEnable);

  void SetInitializeData(Obj data) { _dataInitialize = std::move(data); }
  const Obj& GetInitializeData() const { return _dataInitialize; }
  bool IsInitialized() const { return _isInitialized; }
  bool IsDisposed() const { return _isDisposed; }
  std::optional<bool> IsEnable() const { return _isEnable; }

  bool IsAutoSetEnable = false;
  LifeCycleAction ActBeforeInitialize;
  LifeCycleAction ActAfterInitialize;
  LifeCycleAction ActBeforeDispose;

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
  mutable S_SimpleUID<LifeCycleFamily> s_suid;
  std::optional<bool> _isEnable;
};

class LifeCycleDisplayObject : public LifeCycleObject {
 public:
  // Sets IsAutoSetVisible and IsAutoSetEnable, and draws a new identifier.
  void Construct() override;
  void SetVisibility(bool isVisible);
  void SetVisibilityAndSetEnable(bool isVisibleAndEnable);
  std::optional<bool> IsVisiBle() const { return _isVisible; }

  bool IsAutoSetVisible = false;

 protected:
  virtual void InnerSetVisibility(bool isVisible);
  virtual void OnShown() {}
  virtual void OnHide() {}
  // Shows (IsAutoSetVisible), then enables (IsAutoSetEnable).
  void InnerInitialize() override;
  // Hides, then disables, by the same flags.
  void InnerReset() override;

 private:
  std::optional<bool> _isVisible;
};

}  // namespace Tovu::FGUI
