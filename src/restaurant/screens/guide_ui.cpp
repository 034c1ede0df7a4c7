/*
 * Builds the guide's overlays and places the pointers on a target rectangle. SetRect puts a
 * pointer there at once, while OnGuideUIMsg decodes a message through UpdateRect and slides the
 * mask or finger there on a per-frame timer. The mask lays its covers around the same rectangle on
 * both paths, so the open hole and the touchable area stay together. Each Init builds the view
 * first, because the sorting order is set on it.
 */
#include "restaurant/screens/guide_ui.h"

#include <algorithm>

#include "view/view_manager.h"
#include "platform/engine/engine.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
// The rectangle of an UPDATE message (its second argument); none for anything else.
const engine::Rect* UpdateRect(const std::vector<Obj>* args, bool& close) {
  // Written before any return, so the caller may read `close` whatever the message holds.
  close = false;
  const GuideUIMessage* m = args && !args->empty() ? (*args)[0].Ptr<GuideUIMessage>() : nullptr;
  if (!m) return nullptr;
  if (*m == GuideUIMessage::CLOSE) close = true;
  if (*m != GuideUIMessage::UPDATE || args->size() < 2) return nullptr;
  return (*args)[1].Ptr<engine::Rect>();
}

void PopViewManager() {
  if (FGUI::ViewManager::Exists()) FGUI::ViewManager::Instance()->Pop(true, true);
}

// A per-frame step that moves `element` in a straight line to `to` over `seconds`; true
// once it is there (or gone).
std::function<bool()> SlideStep(const std::shared_ptr<ui::Object>& element, engine::Vector2 to, float seconds) {
  // Place and time are taken when the step is made, so the slide's clock runs from the call and
  // not from the first frame.
  const engine::Vector2 from = element->xy();
  const float start = engine::time::Now();
  // The weak pointer lets the element be deleted during a slide; the next step then reports the
  // slide as done.
  return [element = std::weak_ptr<ui::Object>(element), from, to, start, seconds] {
    auto e = element.lock();
    if (!e) return true;
    // Capped at 1, so a late frame lands exactly on `to`; a duration of 0 or less gets there in
    // one step. From x 100 to 200 over 0.1 s, 0.05 s gives t = 0.5 and x = 150.
    const float t = seconds > 0 ? std::min(1.0f, (engine::time::Now() - start) / seconds) : 1.0f;
    e->SetXY(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    return t >= 1.0f;
  };
}

// The finger's place for a target: its centre, truncated to whole numbers.
engine::Vector2 Centre(const engine::Rect& r) {
  // The rectangle {288, 604, 144, 72} gives (360, 640); a centre at 12.5 becomes 12.
  return {static_cast<float>(static_cast<int>(r.x + r.width / 2)),
          static_cast<float>(static_cast<int>(r.y + r.height / 2))};
}
}  // namespace

// --- GuideUI ---

GuideUI::GuideUI(const std::string& text) { Init(text); }

void GuideUI::Init(const std::string& text) {
  name = kName;
  isGuide = true;
  BuildView(UIMGR::packgeName, kComponent);
  if (view) view->setSortingOrder(kSortingOrder);
  if (text_guide) text_guide->setText(text);
  if (button_next) button_next->onClick().Add([this] { OnNext(); });
}

void GuideUI::OnNext() {
  if (destroyed()) return;
  GuideDataMGR::Instance().OnNext();
}

// --- the pointers ---

void GuideSlidingUI::Slide(const std::shared_ptr<ui::Object>& element, engine::Vector2 to, float seconds) {
  // The earlier timer must go first, or two slides would move the element in turn. The new step
  // starts from wherever the old one left it.
  slide_.Dispose();
  slide_ = Every(0, [this, step = SlideStep(element, to, seconds)] {
    if (step()) slide_.Dispose();
  }, 0);
}

GuideMaskUI::GuideMaskUI() { Init(); }

void GuideMaskUI::Init() {
  name = kName;
  isGuide = true;
  BuildView(UIMGR::packgeName, kComponent);
  if (view) view->setSortingOrder(kSortingOrder);
}

void GuideMaskUI::SetRect(const engine::Rect& rect) {
  if (!mask) return;
  mask->SetSize(rect.width, rect.height);
  mask->SetXY(rect.x, rect.y);
  CoverAround(rect);
}

void GuideMaskUI::CoverAround(const engine::Rect& hole) {
  const GuideDataMGR& guides = GuideDataMGR::Instance();
  // Compared by address: the covers are laid only while the current guide is the very object held
  // in `firstData`. Otherwise they stay as they are.
  if (!view || !guides.firstData || guides.curData != guides.firstData.get()) return;
  const float W = view->width(), H = view->height();
  // The far edge is clamped with the near edge as its lower bound, so no cover gets a negative
  // size. In a view 720 wide, a hole at x -20 with width 100 gives left 0 and right 80.
  const float left = std::clamp(hole.x, 0.0f, W), right = std::clamp(hole.x + hole.width, left, W);
  const float top = std::clamp(hole.y, 0.0f, H), bottom = std::clamp(hole.y + hole.height, top, H);
  const auto lay = [](const std::shared_ptr<ui::Graph>& cover, float x, float y, float w, float h) {
    if (!cover) return;
    cover->SetXY(x, y);
    cover->SetSize(w, h);
    cover->setVisible(true);
  };
  // Top and bottom span the full width, and left and right fill only the band between them, so the
  // covers don't overlap. In a 720 x 1280 view, the hole {288, 604, 144, 72} leaves covers of 720
  // x 604 above and below it and of 288 x 72 on either side.
  lay(cover_top, 0, 0, W, top);
  lay(cover_bottom, 0, bottom, W, H - bottom);
  lay(cover_left, 0, top, left, bottom - top);
  lay(cover_right, right, top, W - right, bottom - top);
}

void GuideMaskUI::OnGuideUIMsg(const std::vector<Obj>* args) {
  bool close = false;
  const engine::Rect* rect = UpdateRect(args, close);
  if (close) PopViewManager();
  // A CLOSE message yields no rectangle, so the handler ends here and touches no part of the
  // screen after the pop.
  if (!rect || !mask) return;
  mask->SetSize(rect->width, rect->height);
  Slide(mask, {rect->x, rect->y}, 0.01f);
  // The covers go straight to the final place and don't follow the slide.
  CoverAround(*rect);
}

GuideFingerUI::GuideFingerUI() { Init(); }

void GuideFingerUI::Init() {
  name = kName;
  isGuide = true;
  BuildView(UIMGR::packgeName, kComponent);
  if (view) view->setSortingOrder(kSortingOrder);
}

void GuideFingerUI::SetRect(const engine::Rect& rect) {
  if (!n1) return;
  const engine::Vector2 at = Centre(rect);
  n1->SetXY(at.x, at.y);
}

void GuideFingerUI::OnGuideUIMsg(const std::vector<Obj>* args) {
  bool close = false;
  const engine::Rect* rect = UpdateRect(args, close);
  if (close) PopViewManager();
  if (!rect || !n1) return;
  Slide(n1, Centre(*rect), 0.1f);
}

GuideHighlightUI::GuideHighlightUI() { Init(); }

void GuideHighlightUI::Init() {
  name = kName;
  isGuide = true;
  BuildView(UIMGR::packgeName, kComponent);
  if (view) view->setSortingOrder(kSortingOrder);
}

void GuideHighlightUI::SetRect(const engine::Rect& rect) {
  if (!highlight) return;
  const float cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
  // Growth comes from the width alone, and the centre stays put: {288, 604, 144, 72} grows by 28.8
  // to 172.8 x 100.8, placed at (273.6, 589.6).
  const float grow = 0.2f * rect.width;
  const float w = rect.width + grow, h = rect.height + grow;
  highlight->SetSize(w, h);
  highlight->SetXY(cx - w / 2, cy - h / 2);
}

}  // namespace Tovu::Restaurant
