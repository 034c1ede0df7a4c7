#include "framework/view/life_cycle_object.h"

#include "framework/exceptions.h"
#include "platform/engine/log.h"

namespace Tovu::FGUI {

// ---------------------------------------------------------------- LifeCycleObject

void LifeCycleObject::Construct() {
  IsAutoSetEnable = true;
  s_suid.NewUID();
}

void LifeCycleObject::Initialize() {
  if (_isInitialized) {
    engine::log::Warning("_isInitialized is true warning");
    return;
  }
  _isInitialized = true;
  if (ActBeforeInitialize) ActBeforeInitialize(*this);
  InnerInitialize();
  OnInitialized();
  if (ActAfterInitialize) ActAfterInitialize(*this);
}

void LifeCycleObject::Reset() {
  if (!_isInitialized) {
    engine::log::Warning("_isInitialized is false warning");
    return;
  }
  _isDisposed = false;
  InnerReset();
  _isInitialized = false;
}

void LifeCycleObject::Dispose() {
  if (_isDisposed) {
    engine::log::Warning("_isDisposed is true warning");
    return;
  }
  _isDisposed = true;
  if (ActBeforeDispose) ActBeforeDispose(*this);
  InnerDispose();
}

void LifeCycleObject::SetEnable(bool isEnable) {
  if (_isEnable == isEnable) return;
  _isEnable = isEnable;
  InnerSetEnable(isEnable);
  if (isEnable)
    OnEnable();
  else
    OnDisable();
}

void LifeCycleObject::InnerSetEnable(bool) { throw NotImplemented("InnerSetEnable"); }

void LifeCycleObject::InnerInitialize() {
  if (IsAutoSetEnable) SetEnable(true);
}

void LifeCycleObject::InnerReset() {
  if (IsAutoSetEnable) SetEnable(false);
}

// ---------------------------------------------------------------- LifeCycleDisplayObject

void LifeCycleDisplayObject::Construct() {
  IsAutoSetVisible = true;
  LifeCycleObject::Construct();
}

void LifeCycleDisplayObject::SetVisibility(bool isVisible) {
  if (_isVisible == isVisible) return;
  _isVisible = isVisible;
  InnerSetVisibility(isVisible);
  if (isVisible)
    OnShown();
  else
    OnHide();
}

void LifeCycleDisplayObject::SetVisibilityAndSetEnable(bool isVisibleAndEnable) {
  SetVisibility(isVisibleAndEnable);
  SetEnable(isVisibleAndEnable);
}

void LifeCycleDisplayObject::InnerSetVisibility(bool) { throw NotImplemented("InnerSetVisibility"); }

void LifeCycleDisplayObject::InnerInitialize() {
  if (IsAutoSetVisible) SetVisibility(true);
  if (IsAutoSetEnable) SetEnable(true);
}

void LifeCycleDisplayObject::InnerReset() {
  if (IsAutoSetVisible) SetVisibility(false);
  if (IsAutoSetEnable) SetEnable(false);
}

}  // namespace Tovu::FGUI
