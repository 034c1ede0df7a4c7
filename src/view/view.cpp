/*
 * Connects views to UI elements through a context, which carries the element and an id. A view
 * finds its element by way of that context each time, so the context has to be bound before
 * Construct, which injects the child elements and places a view without a parent on the UI layer.
 * Visibility, enabling and disposal are applied to the element and then passed on to the children
 * or the base class. Windows add showing and hiding, and BindChildView builds a child view around
 * an element.
 */
#include "view/view.h"

#include "view/fgui_layer_manager.h"
#include "view/fgui_skin_helper.h"
#include "view/view_manager.h"
#include "platform/engine/log.h"

namespace Tovu::FGUI {

namespace {
constexpr const char* kTag = "FGUI";
}  // namespace

// ---------------------------------------------------------------- ViewContext

ViewContext<void>::ViewContext() : _suid(std::make_unique<S_SimpleUID<ViewContextFamily>>()) {
  // Drawn once at construction, so UID() has a value as soon as the context exists.
  _suid->NewUID();
}

ViewContext<void>::~ViewContext() = default;

int64_t ViewContext<void>::UID() const { return _suid->UID(); }

SimpleUID* ViewContext<void>::UIDGenerator() const { return _suid.get(); }

const std::shared_ptr<DataHolder<>>& ViewContext<void>::DHDisplayView() {
  // Created on first use; calling InitDataHolder again replaces the holder and what it held.
  if (!_dhDisplayView) InitDataHolder();
  return _dhDisplayView;
}

void ViewContext<void>::InitDataHolder() { _dhDisplayView = std::make_shared<DataHolder<>>(); }

// ---------------------------------------------------------------- BaseView

Obj BaseView::DisplayViewObj() const { return _context ? _context->DisplayViewObj() : Obj(); }

// A view without a context reports Invalid_UID.
int64_t BaseView::UID() const { return _context ? _context->UID() : SimpleUID::Invalid_UID; }

SimpleUID* BaseView::UIDGenerator() const { return _context ? _context->UIDGenerator() : nullptr; }

// ---------------------------------------------------------------- BaseViewFGUI

const BindingTable& BaseViewFGUI::FGUIBindingTable() {
  // Static because the function returns a reference, which has to outlive the call.
  static const BindingTable none({});
  return none;
}

// Null when the element is not a ui::Component, which is why the callers test the result before
// using it.
std::shared_ptr<ui::Component> BaseViewFGUI::DisplayViewSp() const {
  return std::dynamic_pointer_cast<ui::Component>(detail::ElementOf(DisplayViewObj()));
}

void BaseViewFGUI::Construct() {
  BaseView::Construct();
  AutoInject();
  // The parent is looked at only here, so it has to be set before Construct for a child to stay
  // off the UI layer.
  if (!Parent()) AddToUILayer();
}

void BaseViewFGUI::AutoInject() {
  // A child view over an element that is no container has nothing to bind under.
  if (auto component = DisplayViewSp()) FGUISkinHelper::Inject(this, component.get(), false);
}

void BaseViewFGUI::AddToUILayer() {
  auto component = DisplayViewSp();
  if (!component) return;
  auto layer = FGUILayerManager::Instance()->GetUILayer();
  layer->AddChild(component);
  component->Center();
  component->AddRelation(layer.get(), ui::RelationType::Size);
}

void BaseViewFGUI::InnerSetVisibility(bool isVisible) {
  if (auto component = DisplayViewSp()) component->setVisible(isVisible);
  SetChildrenVisibility(isVisible);
}

void BaseViewFGUI::InnerSetEnable(bool isEnable) {
  if (auto component = DisplayViewSp()) component->setEnabled(isEnable);
  LifeCycleHierarchyDisplayObjct::InnerSetEnable(isEnable);
}

void BaseViewFGUI::InnerDispose() {
  if (auto component = DisplayViewSp()) component->Dispose();
  LifeCycleHierarchyDisplayObjct::InnerDispose();
}

// ---------------------------------------------------------------- windows

BaseDisplayWindow::BaseDisplayWindow() {
  setName(kDisplayName);
  setDisplayName(kDisplayName);
}

std::shared_ptr<BaseDisplayWindow> BaseWindow::DisplayWindow() const {
  return std::dynamic_pointer_cast<BaseDisplayWindow>(detail::ElementOf(DisplayViewObj()));
}

void BaseWindow::InnerSetVisibility(bool isVisible) {
  BaseViewFGUI::InnerSetVisibility(isVisible);
  auto window = DisplayWindow();
  if (!window) return;
  // Show is called even if the window is already showing, while Hide is called only when it is.
  if (isVisible)
    window->Show();
  else if (window->isShowing())
    window->Hide();
}

void BaseWindow::Destroy() {
  // Holds a strong reference so that the view survives Hide and the manager's DestroyWindow. If no
  // shared pointer owns the view, the window is only hidden.
  auto self = std::dynamic_pointer_cast<IView>(weak_from_this().lock());
  if (auto window = DisplayWindow(); window && window->isShowing()) window->Hide();
  if (self) WindowManager::Instance()->DestroyWindow(self);
}

// ---------------------------------------------------------------- binder

Obj detail::BindChildView(IBindable& view, const std::shared_ptr<ui::Object>& element,
                          const std::string& typeFullName, std::shared_ptr<IView> (*make)()) {
  auto* parent = dynamic_cast<IView*>(&view);
  if (!parent) {
    engine::log::Error("view should be IView", kTag);
    return {};
  }
  // No factory means the type cannot be built without arguments; the caller gets an empty Obj and
  // the parent is left unchanged.
  if (!make) {
    engine::log::Error(typeFullName + " must have a zero params constructor!", kTag);
    return {};
  }
  std::shared_ptr<IView> child = make();
  auto context = std::make_shared<ViewContext<ui::Component>>();
  context->View(child);
  // An element that is not a ui::Component is stored as null, and the child then exists without a
  // display component.
  context->DisplayViewSpecific(std::dynamic_pointer_cast<ui::Component>(element));
  // Order matters from here: Construct reads the element through the context and checks for a
  // parent, so both are in place before it runs.
  child->BindViewContext(context);
  parent->AddChild(child);
  child->Construct();
  return Obj(std::dynamic_pointer_cast<Object>(child));
}

}  // namespace Tovu::FGUI
