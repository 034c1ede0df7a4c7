#pragma once
// The framework's views: the view cache creates and keeps them, the view stack shows one
// full view at a time, the window manager makes window views. All three are managers on
// "ManagerRoot".
//
//   ViewSkinLibrary::Instance()->RegistViewSkin<MainView>(skin);
//   ViewManager::Instance()->Push<MainView>();         // hides the top view, shows MainView
//   ViewManager::Instance()->Pop();                     // destroys it, shows the one below
//   auto w = WindowManager::Instance()->CreateWindow<TipsWindow>(Obj(3));
//
// The cache keeps every view it created (by context UID and by skin, at most one single
// view per skin) until it is destroyed through it; it owns the views and their contexts.
// A view type without a skin, or whose skin builds nothing, is never created, pushed or
// shown as a window: the call logs an error, returns none and leaves the stack as it
// was. The stack does not keep views cached: a view destroyed through the cache stays
// on the stack, and popping it later destroys it again (warnings only) without touching
// the single view that replaced it. Every pass over the cache walks a snapshot, so a
// view's hooks may destroy or create views meanwhile. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/singleton.h"
#include "view/view.h"
#include "view/view_skin.h"

namespace Tovu::FGUI {

class ViewCacheManager : public Singleton<ViewCacheManager, IDependeniceMode> {
  ENGINE_COMPONENT(ViewCacheManager)

 public:
  using ViewFactory = std::shared_ptr<IView> (*)();
  struct CachedView {
    std::shared_ptr<IViewContext> context;
    std::shared_ptr<IView> view;
  };

  // Takes the UI layer (the layers must exist); a second call takes it again, keeps the
  // caches and warns.
  void Initialize() override;

  // A new view of T over the skin's display object, cached, constructed and hidden; with
  // `isSingle`, the skin's single view when it has one (with a warning).
  template <class T>
  std::shared_ptr<IViewContext> CreateView(const std::shared_ptr<IViewSkin>& skin, bool isSingle) {
    return CreateViewWith(skin, isSingle, &Make<T>, TypeName<T>::Full());
  }
  template <class T>
  std::shared_ptr<IViewContext> CreateView(bool isSingle) {
    return CreateView<T>(ViewSkinLibrary::Instance()->GetViewSkin<T>(), isSingle);
  }
  // The single view of T's skin, created when there is none.
  template <class T>
  std::shared_ptr<IViewContext> GetSingleContext() {
    return GetSingleContextWith(ViewSkinLibrary::Instance()->GetViewSkin<T>(), &Make<T>,
                                TypeName<T>::Full());
  }
  template <class T>
  std::shared_ptr<T> GetSingleView() {
    auto context = GetSingleContext<T>();
    return context ? std::dynamic_pointer_cast<T>(context->View()) : nullptr;
  }

  std::shared_ptr<IViewContext> GetViewContext(int64_t uid) const;
  void AddCache(const std::shared_ptr<IView>& view);
  void AddCache(const std::shared_ptr<IViewContext>& context,
                const std::shared_ptr<IViewSkin>& skin);
  void RemoveCache(const std::shared_ptr<IView>& view);
  // The single-view entry goes only when it holds this very context.
  void RemoveCache(const std::shared_ptr<IViewContext>& context);
  // Reset, then dispose.
  void InnverDestroyView(const std::shared_ptr<IView>& view);
  void DestroyView(const std::shared_ptr<IView>& view);
  void DestroyView(int64_t uid);
  // Every cached view reset and disposed, in creation order; the cache is empty after,
  // but for views the destroyed ones' hooks created meanwhile.
  void DestroyAllViews();
  void DestroyAllWindows();

  // The caches, for readers.
  size_t Count() const { return _dicUID2View.size(); }
  const std::map<std::string, std::map<int64_t, std::shared_ptr<IViewContext>>>& Skin2Views()
      const {
    return _dicSkin2Views;
  }
  std::shared_ptr<IViewContext> GetSingle(const std::string& skinFullName) const;
  const std::shared_ptr<ui::Component>& UILayer() const { return _uiLayer; }

  // The part of CreateView and GetSingleContext that needs no type.
  std::shared_ptr<IViewContext> CreateViewWith(const std::shared_ptr<IViewSkin>& skin,
                                               bool isSingle, ViewFactory make,
                                               const std::string& typeName);
  std::shared_ptr<IViewContext> GetSingleContextWith(const std::shared_ptr<IViewSkin>& skin,
                                                     ViewFactory make, const std::string& typeName);

 private:
  template <class T>
  static std::shared_ptr<IView> Make() {
    return std::make_shared<T>();
  }
  std::vector<CachedView> Snapshot() const;
  bool IsCached(const CachedView& entry) const;

  // Skin full name -> context UID -> context.
  std::map<std::string, std::map<int64_t, std::shared_ptr<IViewContext>>> _dicSkin2Views;
  std::map<std::string, std::shared_ptr<IViewContext>> _dicSkin2Single;
  // In UID order, which is creation order.
  std::map<int64_t, CachedView> _dicUID2View;
  std::shared_ptr<ui::Component> _uiLayer;
  bool _initialized = false;
};

class ViewManager : public Singleton<ViewManager, IDependeniceMode> {
  ENGINE_COMPONENT(ViewManager)

 public:
  int StackCount() const { return static_cast<int>(_stackView.size()); }
  // The top view, or none.
  std::shared_ptr<IView> Peek() const { return _stackView.empty() ? nullptr : _stackView.back(); }

  // The single view of T on top, initialised with `objDataInitialize`. The top view is
  // first hidden and disabled (shown and enabled with `isHideLast` false), or popped and
  // destroyed with `isDestroyLast`.
  template <class T>
  std::shared_ptr<T> Push(const Obj& objDataInitialize = {}, bool isHideLast = true,
                          bool isDestroyLast = false) {
    return std::dynamic_pointer_cast<T>(PushWith(ViewSkinLibrary::Instance()->GetViewSkin<T>(),
                                                 &Make<T>, TypeName<T>::Full(), objDataInitialize,
                                                 isHideLast, isDestroyLast));
  }
  // The top view off the stack, hidden and disabled, then destroyed (or reset, or kept);
  // the new top view shown and enabled. Nothing on an empty stack.
  void Pop(bool isReset = true, bool isDestroy = true);
  void DestroyAllViews();

  std::shared_ptr<IView> PushWith(const std::shared_ptr<IViewSkin>& skin,
                                  ViewCacheManager::ViewFactory make, const std::string& typeName,
                                  const Obj& objDataInitialize, bool isHideLast,
                                  bool isDestroyLast);

 private:
  template <class T>
  static std::shared_ptr<IView> Make() {
    return std::make_shared<T>();
  }
  std::vector<std::shared_ptr<IView>> _stackView;
};

class WindowManager : public Singleton<WindowManager, IDependeniceMode> {
  ENGINE_COMPONENT(WindowManager)

 public:
  // A new window view of T (never single) inside a new display window, initialised and
  // so on screen.
  template <class T>
  std::shared_ptr<T> CreateWindow(const Obj& objDataInitialize = {}) {
    static_assert(std::is_base_of_v<BaseWindow, T>, "a window view is a BaseWindow");
    return std::dynamic_pointer_cast<T>(
        CreateWindowWith(ViewCacheManager::Instance()->CreateView<T>(false), objDataInitialize));
  }
  template <class T>
  std::shared_ptr<T> CreateWindowAndShow(const Obj& objDataInitialize = {}) {
    auto window = CreateWindow<T>(objDataInitialize);
    if (window) window->Show();
    return window;
  }
  // The window view cached under `uid`, or none.
  std::shared_ptr<BaseWindow> GetWindow(int64_t uid) const;
  void DestroyWindow(const std::shared_ptr<IView>& window);
  void DestroyWindow(int64_t uid);
  void DestroyAllWindows();

  std::shared_ptr<IView> CreateWindowWith(const std::shared_ptr<IViewContext>& context,
                                          const Obj& objDataInitialize);
};

}  // namespace Tovu::FGUI
