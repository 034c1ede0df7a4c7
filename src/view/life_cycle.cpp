#include "view/life_cycle.h"

#include <string>
#include <utility>

#include "framework/exceptions.h"
#include "platform/engine/log.h"

namespace Tovu::FGUI {

namespace {
constexpr const char* kTag = "FGUI";

// A callback may replace itself while it runs.
void RunAction(const LifeCycleObject::LifeCycleAction& action, LifeCycleObject& obj) {
  if (!action) return;
  const auto copy = action;
  copy(obj);
}
}  // namespace

// ---------------------------------------------------------------- LifeCycleObject

LifeCycleObject::LifeCycleObject() : s_suid(std::make_unique<S_SimpleUID<LifeCycleFamily>>()) {}

LifeCycleObject::~LifeCycleObject() = default;

void LifeCycleObject::Construct() {
  _isAutoSetEnable = true;
  s_suid->NewUID();
}

void LifeCycleObject::Initialize() {
  if (_isInitialized) {
    engine::log::Warning(kInitializedTwiceText, kTag);
    return;
  }
  // A hook may drop the last owner of this object.
  auto keep = weak_from_this().lock();
  _isInitialized = true;
  RunAction(ActBeforeInitialize, *this);
  InnerInitialize();
  OnInitialized();
  RunAction(ActAfterInitialize, *this);
}

void LifeCycleObject::Reset() {
  if (!_isInitialized) {
    engine::log::Warning(kNotInitializedText, kTag);
    return;
  }
  auto keep = weak_from_this().lock();
  _isDisposed = false;
  InnerReset();
  _isInitialized = false;
}

void LifeCycleObject::Dispose() {
  if (_isDisposed) {
    engine::log::Warning(kDisposedTwiceText, kTag);
    return;
  }
  auto keep = weak_from_this().lock();
  _isDisposed = true;
  RunAction(ActBeforeDispose, *this);
  InnerDispose();
}

void LifeCycleObject::SetEnable(bool isEnable) {
  if (_isEnable == isEnable) return;
  auto keep = weak_from_this().lock();
  _isEnable = isEnable;
  InnerSetEnable(isEnable);
  if (isEnable)
    OnEnable();
  else
    OnDisable();
}

const std::string& LifeCycleObject::ClassName() const {
  if (_className.empty()) _className = Tovu::detail::SimpleTypeName(TypeNameOf(*this));
  return _className;
}

void LifeCycleObject::InnerSetEnable(bool) {
  throw NotImplemented(ClassName() + "::InnerSetEnable");
}

void LifeCycleObject::InnerInitialize() {
  if (_isAutoSetEnable) SetEnable(true);
}

void LifeCycleObject::InnerReset() {
  if (_isAutoSetEnable) SetEnable(false);
}

// ---------------------------------------------------------------- LifeCycleDisplayObject

void LifeCycleDisplayObject::Construct() {
  _isAutoSetVisible = true;
  LifeCycleObject::Construct();
}

void LifeCycleDisplayObject::SetVisibility(bool isVisible) {
  if (_isVisible == isVisible) return;
  auto keep = weak_from_this().lock();
  _isVisible = isVisible;
  InnerSetVisibility(isVisible);
  if (isVisible)
    OnShown();
  else
    OnHide();
}

void LifeCycleDisplayObject::SetVisibilityAndSetEnable(bool isVisibleAndEnable) {
  auto keep = weak_from_this().lock();
  SetVisibility(isVisibleAndEnable);
  SetEnable(isVisibleAndEnable);
}

void LifeCycleDisplayObject::InnerSetEnable(bool) {
  throw NotImplemented(ClassName() + "::InnerSetEnable");
}

void LifeCycleDisplayObject::InnerSetVisibility(bool) {
  throw NotImplemented(ClassName() + "::InnerSetVisibility");
}

void LifeCycleDisplayObject::InnerInitialize() {
  if (_isAutoSetVisible) SetVisibility(true);
  if (IsAutoSetEnable()) SetEnable(true);
}

void LifeCycleDisplayObject::InnerReset() {
  if (_isAutoSetVisible) SetVisibility(false);
  if (IsAutoSetEnable()) SetEnable(false);
}

// ---------------------------------------------------------------- LifeCycleHierarchyDisplayObjct

void LifeCycleHierarchyDisplayObjct::AddChild(const std::shared_ptr<IHierarchy>& child) {
  if (!child) throw ArgumentNull("child");
  Children& children = ODicUID2Obj();
  const int64_t uid = child->UID();
  if (children.ContainsKey(uid)) throw DuplicateKey(std::to_string(uid));
  child->Parent(std::dynamic_pointer_cast<IHierarchy>(weak_from_this().lock()));
  children.Add(uid, child);
}

int LifeCycleHierarchyDisplayObjct::ChildCount() const {
  return dhODicUID2Obj.HasData() ? ODicUID2Obj().Count() : 0;
}

std::shared_ptr<IHierarchy> LifeCycleHierarchyDisplayObjct::GetChildByIndex(int idx) const {
  return dhODicUID2Obj.HasData() ? ODicUID2Obj().GetValueByIndex(idx) : nullptr;
}

std::shared_ptr<IHierarchy> LifeCycleHierarchyDisplayObjct::GetChildByUID(int64_t uid) const {
  return dhODicUID2Obj.HasData() ? ODicUID2Obj().TryGetReturnValue(uid) : nullptr;
}

std::shared_ptr<IHierarchy> LifeCycleHierarchyDisplayObjct::FindHierarchyByUID(int64_t uid) {
  // Without a generator (a view bound to no context) the object counts as uid -1.
  const SimpleUID* generator = UIDGenerator();
  if (SimpleUID::IsUidsFit(generator ? generator->UID() : SimpleUID::Invalid_UID, uid))
    return std::dynamic_pointer_cast<IHierarchy>(weak_from_this().lock());
  if (auto child = GetChildByUID(uid)) return child;
  std::shared_ptr<IHierarchy> found;
  TraverseChildren(ChildFunc([&](const std::shared_ptr<IHierarchy>& child) {
    found = child->GetChildByUID(uid);
    return !found;
  }));
  return found;
}

void LifeCycleHierarchyDisplayObjct::TraverseChildren(const ChildFunc& func) {
  if (!func) {
    engine::log::Error("act == null", kTag);
    return;
  }
  auto keep = weak_from_this().lock();
  // By position, the count read again before every call: a child added by `func` is
  // visited, and one removed by it ends or shortens the walk instead of being reached.
  for (int i = 0; i < ChildCount(); ++i) {
    const std::shared_ptr<IHierarchy> child = GetChildByIndex(i);
    if (!func(child)) break;
  }
}

void LifeCycleHierarchyDisplayObjct::TraverseChildren(const DisplayAct& act) {
  if (!act) {
    engine::log::Error("act == null", kTag);
    return;
  }
  TraverseChildren(ChildFunc([&](const std::shared_ptr<IHierarchy>& child) {
    if (auto* display = dynamic_cast<LifeCycleDisplayObject*>(child.get())) act(*display);
    return true;
  }));
}

void LifeCycleHierarchyDisplayObjct::SetChildrenVisibility(bool isVisible) {
  TraverseChildren(
      DisplayAct([isVisible](LifeCycleDisplayObject& child) { child.SetVisibility(isVisible); }));
}

void LifeCycleHierarchyDisplayObjct::InnerSetEnable(bool isEnable) {
  TraverseChildren(
      DisplayAct([isEnable](LifeCycleDisplayObject& child) { child.SetEnable(isEnable); }));
}

void LifeCycleHierarchyDisplayObjct::InnerInitialize() {
  LifeCycleDisplayObject::InnerInitialize();
  TraverseChildren(DisplayAct([](LifeCycleDisplayObject& child) { child.Initialize(); }));
}

void LifeCycleHierarchyDisplayObjct::InnerDispose() {
  TraverseChildren(DisplayAct([](LifeCycleDisplayObject& child) { child.Dispose(); }));
}

void LifeCycleHierarchyDisplayObjct::InnerReset() {
  TraverseChildren(DisplayAct([](LifeCycleDisplayObject& child) { child.Reset(); }));
  LifeCycleDisplayObject::InnerReset();
}

void LifeCycleHierarchyDisplayObjct::InnerSetVisibility(bool isVisible) {
  SetChildrenVisibility(isVisible);
}

}  // namespace Tovu::FGUI
