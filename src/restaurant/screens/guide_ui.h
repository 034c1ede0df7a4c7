#pragma once
// The guide's four overlays, above every ordinary screen: the dialog GuideUI (a step's
// text and its button) and the pointers at one target, the mask GuideMaskUI, the finger
// GuideFingerUI and the highlight frame GuideHighlightUI. All four are guide overlays
// (isGuide), which the stack never takes for "the screen below", and none of them can be
// hidden: it is on the stack or deleted. Only the guide pushes and deletes them.
//
//   UIMGR::Instance().Push(std::make_shared<GuideFingerUI>(), UIMode::NONE);
//   UIMGR::Instance().GetUI<GuideFingerUI>("GuideFingerUI")->SetRect({288, 604, 144, 72});
//
// Rectangles are in the UI root's coordinates (the mask's "n0" space).
#include <memory>
#include <string>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/math.h"
#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"
#include "restaurant/progress/guide_screens.h"

namespace Tovu::Restaurant {

// What OnGuideUIMsg asks of a pointer: UPDATE (with a rectangle) or CLOSE.
enum class GuideUIMessage : int32_t { NONE = 0, UPDATE = 1, CLOSE = 2 };

class GuideUI : public BaseUI {
 public:
  static constexpr const char* kName = "GuideUI";
  static constexpr const char* kComponent = "UI_FullScreen_Guide";
  static constexpr int kSortingOrder = 150;

  explicit GuideUI(const std::string& text = {});
  void Init(const std::string& text);
  // The button: the current guide row decides (close, then move on).
  void OnNext();
  void Hide() override {}

  std::shared_ptr<ui::Button> button_next;
  std::shared_ptr<ui::TextField> text_guide;
  FGUI_BINDINGS(GuideUI, FGUI_FIELD(button_next, ""), FGUI_FIELD(text_guide, ""))
};

// A pointer that can slide one of its parts to a new place.
class GuideSlidingUI : public GuidePointerUI {
 protected:
  // Moves `element` to `to` over `seconds` of game clock, replacing an earlier slide.
  void Slide(const std::shared_ptr<ui::Object>& element, engine::Vector2 to, float seconds);

 private:
  engine::TimerHandle slide_;
};

// While the first guide lays it, the mask placed on a target takes every touch around
// it (its four covers), so only the target answers while the step waits for it: an exit
// of the screen below can't leave a step that no tap could reach again. A mask without a
// target yet covers nothing. The other guides' masks only point.
class GuideMaskUI : public GuideSlidingUI {
 public:
  static constexpr const char* kName = "GuideMaskUI";
  static constexpr const char* kComponent = "UI_FullScreen_GuideMask";
  static constexpr int kSortingOrder = 130;

  GuideMaskUI();
  void Init();
  // The hole `mask` takes the target's place and size.
  void SetRect(const engine::Rect& rect) override;
  // UPDATE: `mask` to the rectangle (second argument), sliding over 0.01 s; CLOSE: pops
  // the view framework's top view. Bound to no event of the game.
  void OnGuideUIMsg(const std::vector<Obj>* args);
  void Hide() override {}

  std::shared_ptr<ui::Graph> n0;  // the space of the pointers' rectangles
  std::shared_ptr<ui::Graph> mask;
  std::shared_ptr<ui::Graph> cover_top, cover_bottom, cover_left, cover_right;
  FGUI_BINDINGS(GuideMaskUI, FGUI_FIELD(n0, ""), FGUI_FIELD(mask, ""), FGUI_FIELD(cover_top, ""),
                FGUI_FIELD(cover_bottom, ""), FGUI_FIELD(cover_left, ""), FGUI_FIELD(cover_right, ""))

 private:
  // Lays the covers around `hole` during the first guide.
  void CoverAround(const engine::Rect& hole);
};

class GuideFingerUI : public GuideSlidingUI {
 public:
  static constexpr const char* kName = "GuideFingerUI";
  static constexpr const char* kComponent = "UI_FullScreen_GuideFinger";
  static constexpr int kSortingOrder = 120;

  GuideFingerUI();
  void Init();
  // `n1` to the target's centre, each coordinate truncated to a whole number.
  void SetRect(const engine::Rect& rect) override;
  // UPDATE: `n1` slides to the rectangle's centre over 0.1 s; CLOSE as the mask's.
  void OnGuideUIMsg(const std::vector<Obj>* args);
  void Hide() override {}

  std::shared_ptr<ui::Component> n1;
  FGUI_BINDINGS(GuideFingerUI, FGUI_FIELD(n1, ""))
};

class GuideHighlightUI : public GuidePointerUI {
 public:
  static constexpr const char* kName = "GuideHighlightUI";
  static constexpr const char* kComponent = "UI_FullScreen_GuideHighlight";
  static constexpr int kSortingOrder = 110;

  GuideHighlightUI();
  void Init();
  // `highlight` centred on the target, grown by a fifth of its width on both axes.
  void SetRect(const engine::Rect& rect) override;
  void Hide() override {}

  std::shared_ptr<ui::Component> bg, highlight;
  FGUI_BINDINGS(GuideHighlightUI, FGUI_FIELD(bg, ""), FGUI_FIELD(highlight, ""))
};

}  // namespace Tovu::Restaurant
