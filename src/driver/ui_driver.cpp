#include "driver/ui_driver.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "platform/ui/panel.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/world/camera_mgr.h"

namespace test {

namespace {
constexpr const char* kTag = "ui-driver";
// Points tried across an element, per axis, when its centre is covered.
constexpr int kReachGrid = 5;

bool EnabledInTree(const ui::Object& o) {
  for (const ui::Object* e = &o; e; e = e->parent())
    if (!e->enabled()) return false;
  return true;
}

// Where a world point shows on the screen: gesture pixels (from the bottom-left corner)
// and the UI root's point (from the top-left); none without a main camera or out of sight.
struct ScreenSpot {
  engine::Vector2 pixels;
  ui::Vector2 rootPoint;
};
std::optional<ScreenSpot> SpotOf(const engine::Vector3& world) {
  const engine::Camera* cam = engine::Camera::Main();
  if (!cam) return std::nullopt;
  const float w = static_cast<float>(engine::app::ScreenWidth()), h = static_cast<float>(engine::app::ScreenHeight());
  const engine::Vector3 p = cam->WorldToScreenPoint(world);
  if (!(p.z > 0 && p.x > 0 && p.x < w && p.y > 0 && p.y < h)) return std::nullopt;
  const float scale = ui::Root::Instance().contentScaleFactor();
  return ScreenSpot{{p.x, p.y}, {p.x / scale, (h - p.y) / scale}};
}

// A finger on the root's point lands on `element` (or on a part of it).
bool LandsOn(const ui::Object& element, ui::Vector2 rootPoint) {
  for (auto hit = ui::stage::HitTest(rootPoint); hit; hit = hit->parentShared())
    if (hit.get() == &element) return true;
  return false;
}

// Some part of an element on the stage can be touched: its centre, else a point of a grid
// over it, as a finger finds the uncovered part of a button.
bool ReachableOnStage(const ui::Object& element) {
  const float w = element.width(), h = element.height();
  if (LandsOn(element, element.LocalToGlobal(ui::Vector2{w / 2, h / 2}))) return true;
  for (int i = 0; i < kReachGrid; ++i)
    for (int j = 0; j < kReachGrid; ++j)
      if (LandsOn(element, element.LocalToGlobal(ui::Vector2{w * (i + 0.5f) / kReachGrid, h * (j + 0.5f) / kReachGrid})))
        return true;
  return false;
}

// An element of a world-space panel is covered when a touchable element of the screen
// lies over the panel's place; out of sight (the player drags there first) or without a
// camera nothing covers it, nor an element of no panel (a component a test holds alone).
bool ReachableInWorld(const ui::Object& element) {
  const ui::Object* top = &element;
  while (top->parent()) top = top->parent();
  for (const ui::Panel* panel : engine::find::AllOfType<ui::Panel>())
    if (panel->ui().get() == top) {
      const auto spot = SpotOf(panel->transform().position());
      return !spot || ui::stage::HitTest(spot->rootPoint) == nullptr;
    }
  return true;
}
}  // namespace

UIView::UIView(std::shared_ptr<ui::Component> root, std::string label) : root_(std::move(root)), label_(std::move(label)) {}

std::shared_ptr<ui::Object> UIView::Find(std::string_view path) const {
  if (!root_) return nullptr;
  if (path.empty()) return root_;
  return root_->GetChildByPath(path);
}

std::string UIView::WhyNot(std::string_view path, Cover cover, std::shared_ptr<ui::Object>& element) const {
  element = Find(path);
  if (!element || element->isDisposed()) return "does not exist";
  if (!element->IsVisibleInTree()) return "is not shown";
  if (!EnabledInTree(*element)) return "is not enabled";
  if (cover == Cover::Passed) return {};
  const bool reached = element->onStage() ? ReachableOnStage(*element) : ReachableInWorld(*element);
  return reached ? std::string() : "is covered";
}

bool UIView::CanPress(std::string_view path, Cover cover, std::shared_ptr<ui::Object>& element) const {
  const std::string why = WhyNot(path, cover, element);
  if (why.empty()) return true;
  engine::log::Warning("cannot press '" + label_ + "/" + std::string(path) + "': it " + why, kTag);
  return false;
}

bool UIView::Click(std::string_view path) const {
  std::shared_ptr<ui::Object> element;
  if (!CanPress(path, Cover::Stops, element)) return false;
  element->FireClick();
  return true;
}

bool UIView::ClickPastCover(std::string_view path) const {
  std::shared_ptr<ui::Object> element;
  if (!CanPress(path, Cover::Passed, element)) return false;
  element->FireClick();
  return true;
}

bool UIView::Hold(std::string_view path, float seconds, float dt) const {
  std::shared_ptr<ui::Object> element;
  if (!CanPress(path, Cover::Stops, element)) return false;
  ui::stage::TouchBeginOn(element.get());
  const double end = engine::time::NowPrecise() + seconds - 1e-6;
  while (engine::time::NowPrecise() < end) engine::Engine::Step(dt);
  ui::stage::TouchEnd();
  return true;
}

std::string UIView::Text(std::string_view path) const {
  auto e = Find(path);
  if (auto* t = dynamic_cast<ui::TextField*>(e.get())) return t->text();
  if (auto* l = dynamic_cast<ui::Label*>(e.get())) return l->title();
  return {};
}

int UIView::Page(std::string_view path) const {
  const size_t slash = path.rfind('/');
  std::shared_ptr<ui::Object> holder = slash == std::string_view::npos ? root_ : Find(path.substr(0, slash));
  auto* c = dynamic_cast<ui::Component*>(holder.get());
  auto ctrl = c ? c->GetController(slash == std::string_view::npos ? path : path.substr(slash + 1)) : nullptr;
  return ctrl ? ctrl->selectedIndex() : -1;
}

double UIView::Value(std::string_view path) const {
  auto e = Find(path);
  if (auto* p = dynamic_cast<ui::ProgressBar*>(e.get())) return p->value();
  if (auto* s = dynamic_cast<ui::Slider*>(e.get())) return s->value();
  return std::numeric_limits<double>::quiet_NaN();
}

bool UIView::Enabled(std::string_view path) const {
  auto e = Find(path);
  return e && EnabledInTree(*e);
}

bool UIView::Visible(std::string_view path) const {
  auto e = Find(path);
  return e && !e->isDisposed() && e->IsVisibleInTree();
}

bool UIView::Reachable(std::string_view path) const {
  std::shared_ptr<ui::Object> element;
  return WhyNot(path, Cover::Stops, element).empty();
}

engine::Rect UIView::Rect(std::string_view path) const {
  auto e = Find(path);
  return e ? e->rect() : engine::Rect{};
}

int UIView::ListCount(std::string_view path) const {
  auto* list = dynamic_cast<ui::List*>(Find(path).get());
  return list ? list->numItems() : -1;
}

UIView UIView::Row(std::string_view listPath, int index) const {
  auto* list = dynamic_cast<ui::List*>(Find(listPath).get());
  auto row = list ? std::dynamic_pointer_cast<ui::Component>(list->GetChildAt(index)) : nullptr;
  return UIView(row, label_ + "/" + std::string(listPath) + "[" + std::to_string(index) + "]");
}

UIView UIDriver::Screen(std::string_view name) {
  if (Tovu::Restaurant::UIMGR::Exists())
    for (const auto& s : Tovu::Restaurant::UIMGR::Instance().uilist())
      if (s->name == name) return UIView(s->view, std::string(name));
  return UIView(nullptr, std::string(name));
}

bool UIDriver::TapWorld(std::string_view objectName) {
  engine::Entity* e = engine::find::ByName(objectName);
  if (!e) {
    engine::log::Warning("cannot tap '" + std::string(objectName) + "': no such object in the scene", kTag);
    return false;
  }
  const float w = static_cast<float>(engine::app::ScreenWidth()), h = static_cast<float>(engine::app::ScreenHeight());
  const engine::Vector3 world = e->transform().position();
  // In sight and under no touchable UI element.
  const auto spot = [&](engine::Vector2& at) {
    const auto s = SpotOf(world);
    if (!s) return false;
    at = s->pixels;
    return ui::stage::HitTest(s->rootPoint) == nullptr;
  };
  engine::Vector2 at{w / 2, h / 2};
  if (!spot(at)) {
    // Out of sight or under the UI: the player first drags the view onto it.
    if (auto* cam = Tovu::Restaurant::CameraMGR::Instance()) cam->MoveTo(world, false, 0);
    if (!spot(at) && !engine::Camera::Main()) at = {w / 2, h / 2};
  }
  ui::stage::TouchMove(at.x, h - at.y);
  if (engine::gestures::Tap(at, e)) return true;
  engine::log::Warning("cannot tap '" + std::string(objectName) + "': the tap was not delivered", kTag);
  return false;
}

std::vector<std::string> UIDriver::StackNames() {
  std::vector<std::string> names;
  if (Tovu::Restaurant::UIMGR::Exists())
    for (const auto& s : Tovu::Restaurant::UIMGR::Instance().uilist()) names.push_back(s->name);
  return names;
}

}  // namespace test
