#pragma once
// Views and windows. A view is a life-cycle hierarchy object bound to a skin (which
// component it shows), a display object (the component built from the skin) and a view
// context holding the two with an identifier; the view's UID is its context's.
//
//   class ResBarView : public BaseViewFGUI {
//    public:
//     std::shared_ptr<ui::TextField> text_money;
//     std::shared_ptr<CounterView> counter;   // a child view over the child "counter"
//     FGUI_BINDINGS(ResBarView, FGUI_FIELD(text_money, ""), FGUI_FIELD(counter, ""))
//   };
//
// Views are made by the view cache (view_manager.h): Construct binds the declared members
// under the view's component (child views included, constructed but not initialised)
// and puts a top-level view's component on the UI layer, centred and following the
// layer's size. Visibility, enabling and disposal act on the component and on the child
// views. A BaseWindow is shown inside a BaseDisplayWindow, which the toolkit puts on and
// takes off the root.
//
// Ownership: a view owns its context; the context knows its view weakly. Views are shared
// objects (make_shared). Without a context a view has UID -1 and no display object;
// display operations without a toolkit component do nothing. Main thread only.
#include <memory>
#include <string>
#include <type_traits>

#include "framework/data_holder.h"
#include "view/fgui_binding.h"
#include "view/life_cycle.h"
#include "view/view_skin.h"
#include "platform/ui/toolkit.h"

namespace Tovu::FGUI {

class IView;

// The identifier family of view contexts.
struct ViewContextFamily {};

class IViewContext : public virtual ISimpleUID {
 public:
  virtual std::shared_ptr<IViewSkin> Skin() const = 0;
  virtual void Skin(std::shared_ptr<IViewSkin> skin) = 0;
  virtual std::shared_ptr<IView> View() const = 0;
  virtual void View(const std::shared_ptr<IView>& view) = 0;
  // Toolkit elements are boxed as the binder's element values (FGUISkinHelper::ElementValue).
  virtual Obj DisplayViewObj() = 0;
  virtual void DisplayViewObj(const Obj& display) = 0;
  virtual bool IsSingletion() const = 0;
  virtual void IsSingletion(bool value) = 0;
};

class IView : public virtual ILifeCycle, public virtual IDisplayable, public virtual IHierarchy {
 public:
  virtual void SetViewSkin(std::shared_ptr<IViewSkin> skin) = 0;
  virtual std::shared_ptr<IViewSkin> GetViewSkin() const = 0;
  virtual void BindViewContext(std::shared_ptr<IViewContext> viewContext) = 0;
  virtual std::shared_ptr<IViewContext> GetViewContextBinded() const = 0;
  virtual bool IsSingletion() const = 0;
  virtual void IsSingletion(bool value) = 0;
};

namespace detail {
// A typed holder of a display object that reads and writes the same Obj form as the
// untyped one (toolkit elements boxed as the binder's element values).
template <class T>
class DisplayHolder : public DataHolder<std::shared_ptr<T>> {
  using Base = DataHolder<std::shared_ptr<T>>;

 public:
  void InnerSetDataObj(const Obj& objData) override {
    if constexpr (std::is_base_of_v<ui::Object, T>) {
      auto element = std::dynamic_pointer_cast<T>(ElementOf(objData));
      if (objData.HasValue() && !element)
        throw InvalidCast(TypeName<T>::Full(), objData.TypeFullName());
      this->SetDataSpecific(element);
    } else {
      Base::InnerSetDataObj(objData);
    }
  }
  Obj GetDataSpecificObj() const override {
    if constexpr (std::is_base_of_v<ui::Object, T>)
      return this->_isEverSetData ? ElementValue(this->_dataWithType) : Obj();
    else
      return Base::GetDataSpecificObj();
  }
};
}  // namespace detail

template <class TDisplayView = void>
class ViewContext;

// The plain context: an untyped display holder.
template <>
class ViewContext<void> : public Object, public virtual IViewContext {
 public:
  // Draws the identifier at once: every context has one of 1 or more.
  ViewContext();
  ~ViewContext() override;

  std::shared_ptr<IViewSkin> Skin() const override { return _skin; }
  void Skin(std::shared_ptr<IViewSkin> skin) override { _skin = std::move(skin); }
  std::shared_ptr<IView> View() const override { return _view.lock(); }
  void View(const std::shared_ptr<IView>& view) override { _view = view; }
  Obj DisplayViewObj() override { return DHDisplayView()->GetDataObj(); }
  void DisplayViewObj(const Obj& display) override { DHDisplayView()->SetDataObj(display); }
  bool IsSingletion() const override { return _isSingletion; }
  void IsSingletion(bool value) override { _isSingletion = value; }
  int64_t UID() const override;
  SimpleUID* UIDGenerator() const override;

  // Made by InitDataHolder on first access.
  const std::shared_ptr<DataHolder<>>& DHDisplayView();

 protected:
  virtual void InitDataHolder();
  std::shared_ptr<DataHolder<>> _dhDisplayView;

 private:
  std::shared_ptr<IViewSkin> _skin;
  std::weak_ptr<IView> _view;
  bool _isSingletion = false;
  std::unique_ptr<S_SimpleUID<ViewContextFamily>> _suid;
};

// A context whose display object is also held as a TDisplayView (the same value).
template <class TDisplayView>
class ViewContext : public ViewContext<void> {
 public:
  const std::shared_ptr<detail::DisplayHolder<TDisplayView>>& DHDisplayViewSpecific() {
    if (!_dhDisplayViewSpecific) InitDataHolder();
    return _dhDisplayViewSpecific;
  }
  std::shared_ptr<TDisplayView> DisplayViewSpecific() {
    return DHDisplayViewSpecific()->DataSpecific();
  }
  void DisplayViewSpecific(const std::shared_ptr<TDisplayView>& display) {
    DHDisplayViewSpecific()->SetDataSpecific(display);
  }

 protected:
  void InitDataHolder() override {
    _dhDisplayViewSpecific = std::make_shared<detail::DisplayHolder<TDisplayView>>();
    _dhDisplayViewSpecific->RefSetOtherDataHolder2This(_dhDisplayView);
  }

 private:
  std::shared_ptr<detail::DisplayHolder<TDisplayView>> _dhDisplayViewSpecific;
};

class BaseView : public LifeCycleHierarchyDisplayObjct, public virtual IView {
 public:
  void SetViewSkin(std::shared_ptr<IViewSkin> skin) override { _skin = std::move(skin); }
  std::shared_ptr<IViewSkin> GetViewSkin() const override { return _skin; }
  void BindViewContext(std::shared_ptr<IViewContext> viewContext) override {
    _context = std::move(viewContext);
  }
  std::shared_ptr<IViewContext> GetViewContextBinded() const override { return _context; }
  bool IsSingletion() const override { return _isSingletion; }
  void IsSingletion(bool value) override { _isSingletion = value; }

  // The bound context's display object; none without a context.
  Obj DisplayViewObj() const;
  // The context's: -1 and none without one.
  int64_t UID() const override;
  SimpleUID* UIDGenerator() const override;

 private:
  std::shared_ptr<IViewContext> _context;
  std::shared_ptr<IViewSkin> _skin;
  bool _isSingletion = false;
};

class BaseViewFGUI : public BaseView, public IBindable {
 public:
  // The display object when it is a toolkit component, else none.
  std::shared_ptr<ui::Component> DisplayViewSp() const;

  // Auto flags, a new life-cycle identifier, the members bound, and for a view without a
  // parent its component put on the UI layer.
  void Construct() override;
  // Binds the declared members under the view's component (nothing without one).
  virtual void AutoInject();
  // The component as the last child of the UI layer, centred, following the layer's size.
  virtual void AddToUILayer();

  // A view class without bound members declares none; subclasses declare theirs with
  // FGUI_BINDINGS or FGUI_BINDINGS_FROM(Self, Base, ...).
  static const BindingTable& FGUIBindingTable();
  const BindingTable& GetBindingTable() const override { return FGUIBindingTable(); }

 protected:
  void InnerSetVisibility(bool isVisible) override;
  void InnerSetEnable(bool isEnable) override;
  void InnerDispose() override;
};

// The toolkit window a BaseWindow is shown in: the view's component is its content pane;
// it centres itself when first shown.
class BaseDisplayWindow : public ui::Window {
 public:
  static constexpr const char* kDisplayName = "BaseDisplayWindow";
  BaseDisplayWindow();

 protected:
  void OnInit() override { Center(); }
};

class BaseWindow : public BaseViewFGUI {
 public:
  // The display object when it is a display window, else none.
  std::shared_ptr<BaseDisplayWindow> DisplayWindow() const;
  void Show() { SetVisibility(true); }
  void Hide() { SetVisibility(false); }
  // Takes the window off the screen (its hide animation), then the window manager
  // destroys the view: reset, dispose, uncached.
  void Destroy();
  // Windows are put on screen by the toolkit, never on the UI layer.
  void AddToUILayer() override {}

 protected:
  // Also shows the window on the root (true) or runs its hide animation when it is on
  // screen (false).
  void InnerSetVisibility(bool isVisible) override;
};

namespace detail {
// The child-view branch of the binder: a new child view over `element` under `view`.
Obj BindChildView(IBindable& view, const std::shared_ptr<ui::Object>& element,
                  const std::string& typeFullName, std::shared_ptr<IView> (*make)());
}  // namespace detail

// Members whose declared type is a view get a new child view over their element.
template <class T>
requires std::is_base_of_v<IView, T>
struct ViewMemberTraits<T> {
  static constexpr bool isView = true;
  static Obj Bind(IBindable& view, const std::shared_ptr<ui::Object>& element) {
    std::shared_ptr<IView> (*make)() = nullptr;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      make = []() -> std::shared_ptr<IView> { return std::make_shared<T>(); };
    return detail::BindChildView(view, element, TypeName<T>::Full(), make);
  }
};

}  // namespace Tovu::FGUI
