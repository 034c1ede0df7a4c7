/*
 * Builds views from skins, keeps them in maps by context UID and by skin name, and runs the view
 * stack and the window views on top of that cache. CreateViewWith links a display object, a view
 * and a context, caches them and then constructs the view. The stack and the windows obtain, look
 * up and destroy their views through the cache. Destruction resets and disposes a view before its
 * cache entries go, so those hooks run while it can still be looked up.
 */
#include "view/view_manager.h"

#include "view/fgui_layer_manager.h"
#include "view/fgui_skin_helper.h"
#include "platform/engine/log.h"

namespace Tovu::FGUI {

namespace {
constexpr const char* kTag = "FGUI";

// A null skin gives the empty key, so a context cached without a skin is removed under the same
// key.
std::string SkinName(const std::shared_ptr<IViewSkin>& skin) {
  return skin ? skin->UIDString() : std::string();
}
}  // namespace

// ---------------------------------------------------------------- ViewCacheManager

void ViewCacheManager::Initialize() {
  _uiLayer = FGUILayerManager::Instance()->GetUILayer();
  // Views made before stay known, so nothing is orphaned.
  if (_initialized)
    engine::log::Warning("ViewCacheManager initialised again; its caches are kept", kTag);
  _initialized = true;
}

std::shared_ptr<IViewContext> ViewCacheManager::CreateViewWith(
    const std::shared_ptr<IViewSkin>& skin, bool isSingle, ViewFactory make,
    const std::string& typeName) {
  if (!skin) {
    engine::log::Error(typeName + " has no view skin", kTag);
    return nullptr;
  }
  const std::string fullName = skin->UIDString();
  if (isSingle)
    if (auto single = GetSingle(fullName)) {
      engine::log::Warning(fullName + " Single had created, return Single", kTag);
      return single;
    }
  // The display object comes before the view and the context, so a skin that builds nothing leaves
  // no cache entry behind.
  const Obj display = skin->CreateDisplayView();
  if (display.IsEmpty()) {
    engine::log::Error("Create " + fullName + " failed", kTag);
    return nullptr;
  }
  std::shared_ptr<IView> view = make();
  auto context = std::make_shared<ViewContext<>>();
  // The context refers to the view weakly; the local `view` keeps it alive until AddCache stores a
  // strong reference.
  context->View(view);
  context->DisplayViewObj(display);
  // Must be the skin given to the view below: AddCache takes its key from the view's skin,
  // RemoveCache from the context's.
  context->Skin(skin);
  // Set before AddCache, which reads this flag to decide whether to fill the single-view entry.
  context->IsSingletion(isSingle);
  view->IsSingletion(isSingle);
  view->SetViewSkin(skin);
  view->BindViewContext(context);
  // Cached before Construct, so code run while constructing finds the view by UID, and a request
  // for the same single view gets this context instead of building a second one.
  AddCache(view);
  view->Construct();
  view->SetVisibility(false);
  return context;
}

std::shared_ptr<IViewContext> ViewCacheManager::GetSingleContextWith(
    const std::shared_ptr<IViewSkin>& skin, ViewFactory make, const std::string& typeName) {
  // Looking here first avoids the warning CreateViewWith logs for an existing single view. A null
  // skin falls through to it and gets its error.
  if (skin)
    if (auto single = GetSingle(skin->UIDString())) return single;
  return CreateViewWith(skin, true, make, typeName);
}

std::shared_ptr<IViewContext> ViewCacheManager::GetSingle(const std::string& skinFullName) const {
  auto it = _dicSkin2Single.find(skinFullName);
  return it == _dicSkin2Single.end() ? nullptr : it->second;
}

std::shared_ptr<IViewContext> ViewCacheManager::GetViewContext(int64_t uid) const {
  auto it = _dicUID2View.find(uid);
  return it == _dicUID2View.end() ? nullptr : it->second.context;
}

void ViewCacheManager::AddCache(const std::shared_ptr<IView>& view) {
  if (view) AddCache(view->GetViewContextBinded(), view->GetViewSkin());
}

void ViewCacheManager::AddCache(const std::shared_ptr<IViewContext>& context,
                                const std::shared_ptr<IViewSkin>& skin) {
  if (!context) return;
  const std::string name = SkinName(skin);
  const int64_t uid = context->UID();
  // A single context with UID 7 and skin name "p|q|r" lands in _dicSkin2Views["p|q|r"][7],
  // _dicUID2View[7] and _dicSkin2Single["p|q|r"]. RemoveCache has to undo all three.
  _dicSkin2Views[name][uid] = context;
  _dicUID2View[uid] = CachedView{context, context->View()};
  if (context->IsSingletion()) _dicSkin2Single[name] = context;
}

void ViewCacheManager::RemoveCache(const std::shared_ptr<IView>& view) {
  if (view) RemoveCache(view->GetViewContextBinded());
}

void ViewCacheManager::RemoveCache(const std::shared_ptr<IViewContext>& context) {
  if (!context) return;
  const std::string name = SkinName(context->Skin());
  const int64_t uid = context->UID();
  // Only the UID goes; an emptied inner map stays under the skin name until DestroyAllViews sweeps
  // it.
  if (auto it = _dicSkin2Views.find(name); it != _dicSkin2Views.end()) it->second.erase(uid);
  // The caller keeps the view alive while it is let go here.
  _dicUID2View.erase(uid);
  // If context 4 was destroyed and 9 is now the skin's single view, removing 4 again finds 9 here
  // and leaves it.
  if (context->IsSingletion())
    if (auto it = _dicSkin2Single.find(name); it != _dicSkin2Single.end() && it->second == context)
      _dicSkin2Single.erase(it);
}

void ViewCacheManager::InnverDestroyView(const std::shared_ptr<IView>& view) {
  if (!view) return;
  // The argument may refer to a pointer that a hook erases or overwrites; the copy keeps the view
  // alive through both calls.
  const std::shared_ptr<IView> keep = view;
  keep->Reset();
  keep->Dispose();
}

void ViewCacheManager::DestroyView(const std::shared_ptr<IView>& view) {
  if (!view) return;
  const std::shared_ptr<IView> keep = view;
  InnverDestroyView(keep);
  RemoveCache(keep);
}

void ViewCacheManager::DestroyView(int64_t uid) {
  auto it = _dicUID2View.find(uid);
  if (it == _dicUID2View.end()) return;
  // Copied out of the map because RemoveCache erases the entry the iterator points to.
  const std::shared_ptr<IView> view = it->second.view;
  DestroyView(view);
}

// The copies hold strong references, so a context or view uncached during a pass stays valid until
// the pass ends.
std::vector<ViewCacheManager::CachedView> ViewCacheManager::Snapshot() const {
  std::vector<CachedView> out;
  out.reserve(_dicUID2View.size());
  for (const auto& [uid, entry] : _dicUID2View) out.push_back(entry);
  return out;
}

bool ViewCacheManager::IsCached(const CachedView& entry) const {
  auto it = _dicUID2View.find(entry.context->UID());
  return it != _dicUID2View.end() && it->second.context == entry.context;
}

void ViewCacheManager::DestroyAllViews() {
  // Two passes: all views are reset and disposed first, and only then uncached. If view 1's hook
  // destroys view 3, IsCached skips 3 at its turn, and removing it again in the second pass does
  // nothing.
  const auto snapshot = Snapshot();
  for (const auto& entry : snapshot)
    if (IsCached(entry)) InnverDestroyView(entry.view);
  for (const auto& entry : snapshot) RemoveCache(entry.context);
  std::erase_if(_dicSkin2Views, [](const auto& kv) { return kv.second.empty(); });
}

void ViewCacheManager::DestroyAllWindows() {
  std::vector<CachedView> windows;
  for (const auto& entry : Snapshot())
    if (dynamic_cast<BaseWindow*>(entry.view.get())) windows.push_back(entry);
  // Unlike DestroyAllViews, each window is uncached right after its own disposal, so later
  // windows' hooks no longer find it.
  for (const auto& entry : windows) {
    if (!IsCached(entry)) continue;
    InnverDestroyView(entry.view);
    RemoveCache(entry.context);
  }
}

// ---------------------------------------------------------------- ViewManager

std::shared_ptr<IView> ViewManager::PushWith(const std::shared_ptr<IViewSkin>& skin,
                                             ViewCacheManager::ViewFactory make,
                                             const std::string& typeName,
                                             const Obj& objDataInitialize, bool isHideLast,
                                             bool isDestroyLast) {
  ViewCacheManager* cache = ViewCacheManager::Instance();
  // Built (or found) before the stack is touched, so a view that cannot be built leaves
  // the stack as it was.
  if (!cache->GetSingleContextWith(skin, make, typeName)) return nullptr;
  if (isDestroyLast) {
    Pop(true, true);
  } else if (auto top = Peek()) {
    top->SetVisibilityAndSetEnable(!isHideLast);
  }
  // Again: the pop, or the hooks of the view below, may have destroyed it meanwhile.
  auto context = cache->GetSingleContextWith(skin, make, typeName);
  // Pushing the type that is already on top with `isDestroyLast` is such a case: Pop destroys the
  // single view, and this lookup builds a fresh one.
  std::shared_ptr<IView> view = context ? context->View() : nullptr;
  if (!view) return nullptr;
  // On the stack before Initialize, so a Peek from its hooks returns this view.
  _stackView.push_back(view);
  view->SetInitializeData(objDataInitialize);
  view->Initialize();
  return view;
}

void ViewManager::Pop(bool isReset, bool isDestroy) {
  if (_stackView.empty()) return;
  const std::shared_ptr<IView> top = _stackView.back();
  // Off the stack before any hook runs, so hooks see the view below as the top.
  _stackView.pop_back();
  top->SetVisibilityAndSetEnable(false);
  // `isDestroy` wins over `isReset`; with both false the view stays cached, hidden and disabled.
  if (isDestroy)
    ViewCacheManager::Instance()->DestroyView(top);
  else if (isReset)
    top->Reset();
  if (auto next = Peek()) next->SetVisibilityAndSetEnable(true);
}

void ViewManager::DestroyAllViews() {
  // This covers every cached view, windows included, not just those on the stack.
  ViewCacheManager::Instance()->DestroyAllViews();
  _stackView.clear();
}

// ---------------------------------------------------------------- WindowManager

std::shared_ptr<IView> WindowManager::CreateWindowWith(const std::shared_ptr<IViewContext>& context,
                                                       const Obj& objDataInitialize) {
  if (!context) return nullptr;
  std::shared_ptr<IView> view = context->View();
  auto component =
      std::dynamic_pointer_cast<ui::Component>(detail::ElementOf(context->DisplayViewObj()));
  if (!view) return nullptr;
  if (!component) {
    engine::log::Error("Create window " + SkinName(context->Skin()) +
                           " failed: its display object is no component",
                       kTag);
    // The view was already cached by its creation, so a failed window has to be destroyed here or
    // it would stay cached.
    ViewCacheManager::Instance()->DestroyView(view);
    return nullptr;
  }
  // CreateViewWith hid the view; inside the window the component must itself be visible, since
  // from here on the window is what gets shown and hidden.
  component->setVisible(true);
  auto window = std::make_shared<BaseDisplayWindow>();
  window->setContentPane(component);
  // From here the context's display object is the window, which BaseWindow::DisplayWindow looks
  // for; it must be in place before Initialize.
  context->DisplayViewObj(detail::ElementValue(window));
  window->setVisible(false);
  view->SetInitializeData(objDataInitialize);
  view->Initialize();
  return view;
}

std::shared_ptr<BaseWindow> WindowManager::GetWindow(int64_t uid) const {
  auto context = ViewCacheManager::Instance()->GetViewContext(uid);
  return context ? std::dynamic_pointer_cast<BaseWindow>(context->View()) : nullptr;
}

void WindowManager::DestroyWindow(const std::shared_ptr<IView>& window) {
  ViewCacheManager::Instance()->DestroyView(window);
}

void WindowManager::DestroyWindow(int64_t uid) { ViewCacheManager::Instance()->DestroyView(uid); }

void WindowManager::DestroyAllWindows() { ViewCacheManager::Instance()->DestroyAllWindows(); }

}  // namespace Tovu::FGUI
