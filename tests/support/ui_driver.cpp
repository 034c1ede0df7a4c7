#include "support/ui_driver.h"

#include <cmath>
#include <limits>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/world/camera_mgr.h"

namespace test {

namespace {
constexpr const char* kTag = "ui-driver";

bool EnabledInTree(const ui::Object& o) {
  for (const ui::Object* e = &o; e; e = e->parent())
    if (!e->enabled()) return false;
  return true;
}
}  // namespace

UIView::UIView(std::shared_ptr<ui::Component> root, std::string label) : root_(std::move(root)), label_(std::move(label)) {}

std::shared_ptr<ui::Object> UIView::Find(std::string_view path) const {
  if (!root_) return nullptr;
  if (path.empty()) return root_;
  return root_->GetChildByPath(path);
}

bool UIView::CanPress(std::string_view path, std::shared_ptr<ui::Object>& element) const {
  const std::string where = label_ + "/" + std::string(path);
  element = Find(path);
  std::string why;
  if (!element || element->isDisposed())
    why = "does not exist";
  else if (!element->IsVisibleInTree())
    why = "is not shown";
  else if (!EnabledInTree(*element))
    why = "is not enabled";
  else if (hitTest) {
    const ui::Vector2 centre = element->LocalToGlobal(ui::Vector2{element->width() / 2, element->height() / 2});
    bool reached = false;
    for (auto hit = ui::stage::HitTest(centre); hit && !reached; hit = hit->parentShared()) reached = hit == element;
    if (!reached) why = "is covered";
  }
  if (why.empty()) return true;
  engine::log::Warning("cannot press '" + where + "': it " + why, kTag);
  return false;
}

bool UIView::Click(std::string_view path) const {
  std::shared_ptr<ui::Object> element;
  if (!CanPress(path, element)) return false;
  element->FireClick();
  return true;
}

bool UIView::Hold(std::string_view path, float seconds, float dt) const {
  std::shared_ptr<ui::Object> element;
  if (!CanPress(path, element)) return false;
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
  // Gesture pixels count from the bottom-left corner, the UI's from the top-left.
  const auto spot = [&](engine::Vector2& at) {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return false;
    const engine::Vector3 p = cam->WorldToScreenPoint(world);
    if (!(p.z > 0 && p.x > 0 && p.x < w && p.y > 0 && p.y < h)) return false;
    at = {p.x, p.y};
    const float scale = ui::Root::Instance().contentScaleFactor();
    return ui::stage::HitTest(ui::Vector2{p.x / scale, (h - p.y) / scale}) == nullptr;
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
