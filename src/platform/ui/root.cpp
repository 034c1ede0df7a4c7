#include "platform/ui/root.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/ui/elements.h"
#include "platform/ui/gesture.h"
#include "platform/ui/state.h"

namespace ui {

// ---------------------------------------------------------------- toolkit state

namespace detail {
namespace {
// The root is disposed while the state is still reachable: disposing reaches it.
engine::PerRun<State> g_state{[](State& s) {
  if (s.root) s.root->Dispose();
}};

template <class F>
void Guarded(const char* what, const std::string& name, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    engine::log::Error(std::string(what) + " '" + name + "' failed: " + e.what(), kTag);
  } catch (...) {
    engine::log::Error(std::string(what) + " '" + name + "' failed: unknown error", kTag);
  }
}

// The toolkit's part of the frame: screen size, transitions, gestures, frame callbacks.
void Step(float dt) {
  State* s = Peek();
  if (!s) return;
  ++s->serial;
  if (s->root) s->root->RefreshScreenSize();

  std::vector<std::shared_ptr<Transition>> transitions;
  transitions.reserve(s->transitions.size());
  for (auto& w : s->transitions)
    if (auto t = w.lock(); t && t->playing()) transitions.push_back(std::move(t));
  for (auto& t : transitions) Guarded("transition", t->name(), [&] { t->Advance(dt); });
  std::erase_if(s->transitions, [](const std::weak_ptr<Transition>& w) {
    auto t = w.lock();
    return !t || !t->playing();
  });

  if (!s->gestures.empty()) {
    std::vector<std::shared_ptr<Gesture>> gestures;
    for (auto& w : s->gestures)
      if (auto g = w.lock(); g && !g->isDisposed()) gestures.push_back(std::move(g));
    for (auto& g : gestures) Guarded("gesture", g->host() ? g->host()->name() : std::string(), [&] { g->Advance(dt); });
    std::erase_if(s->gestures, [](const std::weak_ptr<Gesture>& w) {
      auto g = w.lock();
      return !g || g->isDisposed();
    });
  }

  if (!s->updates.empty()) {
    std::vector<std::shared_ptr<Component>> updates;
    for (auto& w : s->updates)
      if (auto c = w.lock(); c && c->frameUpdates()) updates.push_back(std::move(c));
    for (auto& c : updates)
      if (c->frameUpdates()) Guarded("frame update of", c->name(), [&] { c->OnUpdate(dt); });
    std::erase_if(s->updates, [](const std::weak_ptr<Component>& w) {
      auto c = w.lock();
      return !c || !c->frameUpdates();
    });
  }
}

}  // namespace

State& Get() {
  if (State* s = g_state.Peek()) return *s;
  State& s = g_state.Get();
  if (engine::Engine::IsStarted()) s.hookId = engine::Engine::AddFrameHook(engine::FramePhase::AfterTimers, Step);
  return s;
}

State* Peek() { return g_state.Peek(); }

void Track(std::vector<std::weak_ptr<Transition>>& list, const std::shared_ptr<Transition>& t) {
  for (auto& w : list)
    if (w.lock() == t) return;
  list.push_back(t);
}

}  // namespace detail

// ---------------------------------------------------------------- Root

Root::Root() { setName("Root"); }

Root& Root::Instance() {
  detail::State& s = detail::Get();
  if (!s.root || s.root->isDisposed()) {
    s.root = std::make_shared<Root>();
    s.root->RefreshScreenSize();
    if (engine::Engine::IsStarted() && !s.stageCamera) {
      engine::Entity* e = engine::Entity::Create("Stage Camera");
      e->setLayer(engine::layers::kUI);
      auto* cam = e->AddComponent<engine::Camera>();
      cam->orthographic = true;
      cam->cullingMask = engine::layers::Mask(engine::layers::kUI);
      cam->depth = 1;
      s.stageCamera = engine::Ref<engine::Camera>(cam);
    }
  }
  return *s.root;
}

bool Root::Exists() {
  const detail::State* s = detail::Peek();
  return s && s->root && !s->root->isDisposed();
}

void Root::SetContentScale(int designWidth, int designHeight, int matchMode) {
  if (isDisposed()) return;
  if (designWidth <= 0 || designHeight <= 0) {
    engine::log::Error("content scale needs a positive design size, not " + std::to_string(designWidth) + " x " +
                           std::to_string(designHeight),
                       detail::kTag);
    return;
  }
  designWidth_ = designWidth;
  designHeight_ = designHeight;
  mode_ = matchMode >= 0 && matchMode <= 2 ? static_cast<ScreenMatchMode>(matchMode) : ScreenMatchMode::MatchWidthOrHeight;
  Apply(screenWidth_, screenHeight_);
}

void Root::SetScreenSize(int width, int height) {
  if (engine::Engine::IsStarted()) engine::app::SetScreenSize(width, height);
  Apply(width, height);
}

void Root::RefreshScreenSize() {
  if (!engine::Engine::IsStarted()) return;
  const int w = engine::app::ScreenWidth(), h = engine::app::ScreenHeight();
  if (w != screenWidth_ || h != screenHeight_ || width() == 0) Apply(w, h);
}

void Root::Apply(int screenWidth, int screenHeight) {
  if (isDisposed()) return;
  screenWidth_ = std::max(screenWidth, 1);
  screenHeight_ = std::max(screenHeight, 1);
  float scale = 1;
  if (designWidth_ > 0 && designHeight_ > 0) {
    const float sx = static_cast<float>(screenWidth_) / static_cast<float>(designWidth_);
    const float sy = static_cast<float>(screenHeight_) / static_cast<float>(designHeight_);
    switch (mode_) {
      case ScreenMatchMode::MatchWidthOrHeight: scale = std::min(sx, sy); break;
      case ScreenMatchMode::MatchWidth: scale = sx; break;
      case ScreenMatchMode::MatchHeight: scale = sy; break;
    }
  }
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  scale_ = scale;
  SetSize(static_cast<float>(screenWidth_) / scale, static_cast<float>(screenHeight_) / scale);
}

void Root::ShowWindow(Window* window) {
  if (window) window->Show();
}

void Root::HideWindow(Window* window) {
  if (window) window->Hide();
}

void Root::HideWindowImmediately(Window* window) {
  if (window) window->HideImmediately();
}

Object* Root::focus() const {
  const detail::State* s = detail::Peek();
  return s ? s->focus.lock().get() : nullptr;
}

void Root::SetFocus(Object* element) {
  detail::State& s = detail::Get();
  auto old = s.focus.lock();
  if (old.get() == element) return;
  std::shared_ptr<Object> next = element && !element->isDisposed() ? element->weak_from_this().lock() : nullptr;
  s.focus = next;
  if (auto* in = dynamic_cast<TextInput*>(old.get())) in->HandleFocusOut();
  if (auto* in = dynamic_cast<TextInput*>(next.get())) in->HandleFocusIn();
}

// ---------------------------------------------------------------- stage

namespace stage {
namespace {
bool Inside(Vector2 p, const Object& o) { return p.x >= 0 && p.y >= 0 && p.x < o.width() && p.y < o.height(); }

// `q` is in the parent's space of `o`.
std::shared_ptr<Object> Hit(const std::shared_ptr<Object>& o, Vector2 q) {
  if (o->isDisposed() || !o->effectiveVisible() || !o->touchable() || !o->enabled()) return nullptr;
  if (dynamic_cast<const Group*>(o.get())) return nullptr;
  const Vector2 local{o->scaleX() != 0 ? (q.x - o->x()) / o->scaleX() : 0,
                      o->scaleY() != 0 ? (q.y - o->y()) / o->scaleY() : 0};
  if (auto* c = dynamic_cast<Component*>(o.get())) {
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto h = Hit(*it, local)) return h;
    return c->opaque() && Inside(local, *o) ? o : nullptr;
  }
  return Inside(local, *o) ? o : nullptr;
}

void Begin(const std::shared_ptr<Object>& target, bool forced) {
  detail::State& s = detail::Get();
  if (s.touchDown) TouchEnd();
  s.touchDown = true;
  s.forcedTouch = forced;
  s.touchTarget = target;
  s.touchGestures.clear();
  if (dynamic_cast<TextInput*>(target.get()))
    Root::Instance().SetFocus(target.get());
  else
    Root::Instance().ClearFocus();
  if (!target) return;
  std::vector<std::shared_ptr<Object>> chain;
  for (Object* o = target.get(); o; o = o->parent())
    if (auto sp = o->weak_from_this().lock()) chain.push_back(std::move(sp));
  InputEvent input;
  input.x = s.pointer.x;
  input.y = s.pointer.y;
  EventContext ctx;
  ctx.initiator = target.get();
  ctx.inputEvent = &input;
  for (auto& o : chain) {
    if (o->isDisposed()) break;
    for (const auto& g : o->gestures()) {
      g->HandleTouchBegin();
      s.touchGestures.push_back(g);
    }
    ctx.sender = o.get();
    o->onTouchBegin().Call(ctx, false);
    if (ctx.isPropagationStopped()) break;
  }
}
}  // namespace

std::shared_ptr<Object> HitTest(Vector2 rootPoint) {
  Root& root = Root::Instance();
  const auto& kids = root.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto h = Hit(*it, rootPoint)) return h;
  return nullptr;
}

void TouchBegin(float screenX, float screenY) {
  detail::State& s = detail::Get();
  const float scale = Root::Instance().contentScaleFactor();
  s.pointer = {screenX / scale, screenY / scale};
  s.pointerKnown = true;
  Begin(HitTest(s.pointer), false);
}

void TouchBeginOn(Object* element) {
  detail::State& s = detail::Get();
  std::shared_ptr<Object> target = element && !element->isDisposed() ? element->weak_from_this().lock() : nullptr;
  if (target) {
    s.pointer = target->LocalToGlobal(Vector2{target->width() / 2, target->height() / 2});
    s.pointerKnown = true;
  }
  Begin(target, true);
}

void TouchMove(float screenX, float screenY) {
  detail::State& s = detail::Get();
  const float scale = Root::Instance().contentScaleFactor();
  s.pointer = {screenX / scale, screenY / scale};
  s.pointerKnown = true;
}

void TouchEnd() {
  detail::State& s = detail::Get();
  if (!s.touchDown) return;
  s.touchDown = false;
  auto target = s.touchTarget.lock();
  s.touchTarget.reset();
  auto gestures = std::move(s.touchGestures);
  s.touchGestures.clear();
  bool consumed = false;
  for (auto& w : gestures)
    if (auto g = w.lock(); g && !g->isDisposed()) {
      g->HandleTouchEnd();
      consumed |= g->ConsumedTouch();
    }
  if (!target || target->isDisposed()) return;
  {
    InputEvent input;
    input.x = s.pointer.x;
    input.y = s.pointer.y;
    EventContext ctx;
    ctx.initiator = target.get();
    ctx.inputEvent = &input;
    std::vector<std::shared_ptr<Object>> chain;
    for (Object* o = target.get(); o; o = o->parent())
      if (auto sp = o->weak_from_this().lock()) chain.push_back(std::move(sp));
    for (auto& o : chain) {
      if (o->isDisposed()) break;
      ctx.sender = o.get();
      o->onTouchEnd().Call(ctx, false);
      if (ctx.isPropagationStopped()) break;
    }
  }
  if (consumed || target->isDisposed()) return;
  if (!s.forcedTouch) {
    // A touch that slid off its element is no click.
    auto hit = HitTest(s.pointer);
    bool inside = false;
    for (Object* o = hit.get(); o; o = o->parent()) inside |= o == target.get();
    if (!inside) return;
  }
  target->FireClick();
}

bool isTouchDown() {
  const detail::State* s = detail::Peek();
  return s && s->touchDown;
}

bool IsTouchOverUI() {
  const detail::State* s = detail::Peek();
  if (!s || !s->pointerKnown) return false;
  return HitTest(s->pointer) != nullptr;
}

Vector2 pointerPosition() {
  const detail::State* s = detail::Peek();
  return s ? s->pointer : Vector2{};
}

engine::Camera* StageCamera() {
  const detail::State* s = detail::Peek();
  return s ? s->stageCamera.getLive() : nullptr;
}

void TypeKey(int keyCode, char32_t character) {
  const detail::State* s = detail::Peek();
  if (!s) return;
  auto focused = s->focus.lock();
  if (auto* in = dynamic_cast<TextInput*>(focused.get())) in->TypeKey(keyCode, character);
}
}  // namespace stage

void SetDefaultFont(std::string font) { detail::Get().defaultFont = std::move(font); }

const std::string& DefaultFont() {
  static const std::string kNone;
  const detail::State* s = detail::Peek();
  return s ? s->defaultFont : kNone;
}

}  // namespace ui
