#pragma once
// The page that greets the player after time away: how long the game was closed and the
// money earned meanwhile (at most 600 minutes' worth), collected once as it is (x1),
// doubled (x2, while an advertisement is loaded, though none is shown) or tripled for
// diamonds (x3, only when the diamonds sufficed at opening). Then it leaves for the main
// screen: "out" at once after x1, one second after x2 or x3.
//
//   UIMGR::Instance().Push(std::make_shared<ReturnUI>(), UIMode::NONE);
//
// The first collect ends all three buttons, so one visit pays once. Until then the time
// away stays owed: a screen replaced uncollected (a pause, then a resume) or left open
// at a quit passes it on to the next one. The exit timer and "out" belong to the screen:
// destroyed earlier, it leaves its successor alone.
#include <memory>

#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class ReturnUI : public BaseUI {
 public:
  static constexpr const char* kName = "ReturnUI";
  static constexpr const char* kComponent = "UI_FullScreen_Return";
  static constexpr float kAutoExitSeconds = 1.0f;

  ReturnUI();
  void Init();
  void Show() override;

  // The time away and the amount.
  void Update();
  // x2 is pressable exactly while an advertisement is loaded.
  void UpdateAd();
  void OnBtnContinueClick();
  void OnBtnDoubleClick();
  void DoubleReward();
  void OnBtnTripleClick();
  void AutoExit();
  // Leaves for the main screen.
  void PopUI();

  bool collected = false;  // one of the three collects has paid
  engine::TimerHandle timer;      // the x2 gate, every second
  engine::TimerHandle exitTimer;  // the wait before "out" after x2 or x3

  std::shared_ptr<ui::Button> button_continue, button_double, button_triple;
  std::shared_ptr<ui::TextField> text_offlineTimer, text_offlineProfits;
  std::shared_ptr<ui::Controller> uiController1, uiController2;
  std::shared_ptr<ui::Transition> trans_out;
  FGUI_BINDINGS(ReturnUI, FGUI_FIELD(button_continue, ""), FGUI_FIELD(button_double, ""),
                FGUI_FIELD(button_triple, ""), FGUI_FIELD(text_offlineTimer, ""),
                FGUI_FIELD(text_offlineProfits, ""), FGUI_FIELD(uiController1, "c1"),
                FGUI_FIELD(uiController2, "c2"), FGUI_FIELD(trans_out, "out"))

 private:
  // True for the first collect only; it ends every collect button.
  bool TakeCollect();
  void ShowAmount(double amount);
};

}  // namespace Tovu::Restaurant
