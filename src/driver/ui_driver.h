#pragma once
// Drives screens the way a player would, by paths of child names ("a/b"): the tests
// press through it, and so does the runner's player bot.
//
//   test::UIView bar(someComponent);
//   bar.Click("button_upgrade");          // false (with a warning) when it cannot be pressed
//   bar.ClickPastCover("button_exit");    // the same, through whatever lies over it
//   test::UIDriver::Text("MachineUI", "progBar/text_level");
//   test::UIDriver::StackNames();         // {"ResourceBarUI", "MainUI", "MachineUI"}
//   test::UIDriver::TapWorld("Toggle_M1");  // a finger on the grill in the scene
//
// A press needs the element to exist, to be shown together with every ancestor and to
// be enabled together with every ancestor, and, as for a finger, some part of it must
// be the topmost touchable element there: one covered whole by another screen, a guide
// mask or a sibling is refused ("it is covered"). An element of a world-space panel is
// covered by a touchable element of the screen over the panel's place. Only a test that
// must reach past a cover says so, with the PastCover calls. Screens are found on the
// screen stack without its "GetUI" error line. A refused press is news: every bool the
// driver answers must be looked at.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/toolkit.h"

namespace test {

class UIView {
 public:
  UIView() = default;
  explicit UIView(std::shared_ptr<ui::Component> root, std::string label = {});

  [[nodiscard]] bool valid() const { return root_ && !root_->isDisposed(); }
  const std::shared_ptr<ui::Component>& root() const { return root_; }
  // The element at `path` ("" for the root), or none.
  std::shared_ptr<ui::Object> Find(std::string_view path) const;

  // A tap: tab links first, then the click listeners, at once.
  [[nodiscard]] bool Click(std::string_view path) const;
  // A tap that no cover stops, for the few tests that must reach past one.
  [[nodiscard]] bool ClickPastCover(std::string_view path) const;
  // A press held for `seconds` of frames of `dt`, then released (long-press gestures
  // begin meanwhile; a press that began one is no click).
  [[nodiscard]] bool Hold(std::string_view path, float seconds, float dt = 1.0f / 60.0f) const;

  // The rendered text of a text field, or the title of a label or button; "" otherwise.
  std::string Text(std::string_view path) const;
  // The page of the controller at `path` ("c1", "staffs/c2"); -1 when there is none.
  int Page(std::string_view path) const;
  // The value of a progress bar or slider; NaN otherwise.
  double Value(std::string_view path) const;
  [[nodiscard]] bool Enabled(std::string_view path) const;  // with every ancestor
  [[nodiscard]] bool Visible(std::string_view path) const;  // shown, with every ancestor
  // Shown, enabled and not covered: what a finger can press now (no warning).
  [[nodiscard]] bool Reachable(std::string_view path) const;
  // Position in its parent and size; zeros when missing.
  engine::Rect Rect(std::string_view path) const;
  // Rows of a list; -1 when the path is no list.
  int ListCount(std::string_view path) const;
  // Row `index` of a list as a view of its own (invalid when missing).
  UIView Row(std::string_view listPath, int index) const;

 private:
  enum class Cover { Stops, Passed };
  // Why the element at `path` cannot be pressed now; "" when it can.
  std::string WhyNot(std::string_view path, Cover cover, std::shared_ptr<ui::Object>& element) const;
  // The same with a warning naming the element and the reason.
  [[nodiscard]] bool CanPress(std::string_view path, Cover cover, std::shared_ptr<ui::Object>& element) const;
  std::shared_ptr<ui::Component> root_;
  std::string label_;
};

// The same operations on the screens of the screen stack, by screen name.
class UIDriver {
 public:
  // The first screen of that name on the stack; invalid when there is none.
  static UIView Screen(std::string_view name);
  [[nodiscard]] static bool Click(std::string_view screen, std::string_view path) { return Screen(screen).Click(path); }
  [[nodiscard]] static bool ClickPastCover(std::string_view screen, std::string_view path) {
    return Screen(screen).ClickPastCover(path);
  }
  [[nodiscard]] static bool Hold(std::string_view screen, std::string_view path, float seconds) {
    return Screen(screen).Hold(path, seconds);
  }
  static std::string Text(std::string_view screen, std::string_view path) { return Screen(screen).Text(path); }
  static int Page(std::string_view screen, std::string_view path) { return Screen(screen).Page(path); }
  static double Value(std::string_view screen, std::string_view path) { return Screen(screen).Value(path); }
  [[nodiscard]] static bool Enabled(std::string_view screen, std::string_view path) {
    return Screen(screen).Enabled(path);
  }
  [[nodiscard]] static bool Visible(std::string_view screen, std::string_view path) {
    return Screen(screen).Visible(path);
  }
  [[nodiscard]] static bool Reachable(std::string_view screen, std::string_view path) {
    return Screen(screen).Reachable(path);
  }
  static engine::Rect Rect(std::string_view screen, std::string_view path) { return Screen(screen).Rect(path); }
  static int ListCount(std::string_view screen, std::string_view path) { return Screen(screen).ListCount(path); }
  static UIView Row(std::string_view screen, std::string_view list, int index) { return Screen(screen).Row(list, index); }
  // The stack's screen names, bottom first.
  static std::vector<std::string> StackNames();
  // A tap on the active scene object `objectName` where it shows on the screen, picked
  // as that object: the world's tap input (UxMGR) gets it as from a finger. When the
  // object is out of sight or under a touchable UI element, the view is first moved onto
  // it at once, as a player's drag would; an element still over it (an opaque screen)
  // then takes the tap, as on a device. False, with a warning, when there is no such
  // object or the tap was not delivered.
  [[nodiscard]] static bool TapWorld(std::string_view objectName);
};

}  // namespace test
