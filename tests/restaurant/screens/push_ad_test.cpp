// The pushed offers' side items and their dialogs in the running game.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "restaurant/core/bus_recorder.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "restaurant/screens/screen_game.h"
#include "restaurant/screens/push_ad_dialogs.h"
#include "restaurant/screens/main_ui.h"
#include "restaurant/screens/push_ad_items.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/customer_data_mgr.h"

namespace {

namespace R = Tovu::Restaurant;
using test::UIDriver;
using Names = std::vector<std::string>;
const Names kPlaying{"ResourceBarUI", "MainUI"};

// Shared base for the offer tests. BootWithSideList must run first, because it fills the list that
// Item searches. An item fetched before the list is rebuilt stays alive through its shared
// pointer, but as a disposed object.
class OfferGame : public hmtest::ScreenGame {
 protected:
  // Boots with no offer on show; the main screen's side list shows the offers.
  void BootWithSideList() {
    ASSERT_TRUE(BootWithSave());
    auto main = R::UIMGR::Instance().GetUI<R::MainUI>("MainUI");
    ASSERT_TRUE(main && main->slidelist);
    side = main->slidelist;
    // Offers may already be on show after the boot; withdrawing them gives each test an empty list
    // to start from.
    for (auto& offer : R::PushAdDataMGR::Instance().datas)
      if (offer.enable) offer.Disable();
  }
  // Puts `type` on show, `ago` seconds ago.
  void Offer(R::PushADType type, float ago = 0) {
    // With the default of 0 no time passes, so several offers can be put on show in the same
    // frame. A positive value runs the whole game, and the other offers age too.
    R::PushAdDataMGR::Instance().GetData(type).Enable();
    if (ago > 0) RunFor(ago);
  }
  // The side item of `type`, or none.
  template <class T>
  std::shared_ptr<T> Item() const {
    // Matches by dynamic type and returns the first hit, or null once the list was rebuilt without
    // that kind.
    for (const auto& child : side->children())
      if (auto item = std::dynamic_pointer_cast<T>(child)) return item;
    return nullptr;
  }
  // Presses through the item itself rather than a screen path, so a test can also press an item
  // that has left the list and see it refused.
  static bool Tap(const std::shared_ptr<R::PushAdItem>& item) { return test::UIView(item).Click("button_acc"); }
  static bool OnShow(R::PushADType type) { return R::PushAdDataMGR::Instance().GetData(type).enable; }

  std::shared_ptr<ui::List> side;
};

// The empty classes only give the tests below their own suite names, as gtest takes the suite name
// from the fixture class.
class MainUIAccItem : public OfferGame {};
class MainUIExtraItem : public OfferGame {};
class MainUIVIPItem : public OfferGame {};
class AccelerateUI : public OfferGame {};
class ExtraUI : public OfferGame {};
class VipUI : public OfferGame {};

// An offer on show for 4 s of its 10: the bar reads 60 and falls by 0.5 every 0.05 s.
TEST_F(MainUIAccItem, ShowsTheDisplayTimeLeftAndATapOpensItsDialogAndWithdrawsIt) {
  BootWithSideList();
  Offer(R::PushADType::ACCELEARTE);
  auto item = Item<R::MainUIAccItem>();
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->trans_in->playing());
  RunFor(4.0f);
  // After 4 s, 6 of 10 s are left, which is 60 on a bar of 100. The tolerance of 0.6 allows for
  // one 0.05 s step, worth 0.5.
  EXPECT_NEAR(item->pb->value(), 60, 0.6);
  const double before = item->pb->value();
  RunFor(0.05f);
  EXPECT_NEAR(before - item->pb->value(), 0.5, 0.01);

  ASSERT_TRUE(Tap(item));
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "AccelerateUI"}));
  EXPECT_FALSE(UIDriver::Screen("MainUI").Visible(""));
  // The tap itself withdraws the offer, and the list is rebuilt inside the click, so no time needs
  // to run before these checks.
  EXPECT_FALSE(OnShow(R::PushADType::ACCELEARTE));
  EXPECT_TRUE(item->isDisposed()) << "the side list went on without it";
  EXPECT_FALSE(Item<R::MainUIAccItem>());
  EXPECT_FALSE(Tap(item));
  ExpectWarning("cannot press '/button_acc': it does not exist");
  EXPECT_EQ(EventCount("cv_ad_acc_02_click_push"), 1);
  RunFor(0.1f);
}

// Left alone, the offer runs out: the bar reaches 0 and the item goes with the rebuild.
TEST_F(MainUIExtraItem, RunsOutAfterItsDisplayTimeAndATapOpensTheBusDialog) {
  BootWithSideList();
  // At 9.9 s about 0.1 s is left, roughly 1 on the bar and so below 2; the 0.2 s run further down
  // then crosses the end.
  Offer(R::PushADType::EXTRACT, 9.9f);
  auto item = Item<R::MainUIExtraItem>();
  ASSERT_TRUE(item);
  EXPECT_LT(item->pb->value(), 2);
  RunFor(0.2f);
  EXPECT_FALSE(Item<R::MainUIExtraItem>());
  EXPECT_TRUE(item->isDisposed());

  // An offer that ran out can be put on show again. The item has to be looked up anew, since the
  // earlier one is disposed.
  Offer(R::PushADType::EXTRACT, 0.1f);
  ASSERT_TRUE(Tap(Item<R::MainUIExtraItem>()));
  EXPECT_EQ(Stack().back(), "ExtraUI");
  EXPECT_FALSE(Item<R::MainUIExtraItem>());
}

// The VIP waits until tapped; its dialog opens over the hidden main screen and the item
// is gone when the main screen comes back.
TEST_F(MainUIVIPItem, WaitsForATapThatOpensTheInvestorDialog) {
  BootWithSideList();
  Offer(R::PushADType::VIP);
  Offer(R::PushADType::ACCELEARTE);
  ASSERT_EQ(side->numChildren(), 2);
  // The VIP was enabled first and still sits above the later offer, so the order follows the kind
  // and not the time of enabling.
  EXPECT_TRUE(Item<R::MainUIAccItem>() == std::dynamic_pointer_cast<R::MainUIAccItem>(side->GetChildAt(1)))
      << "the VIP on top";
  // Longer than the 10 s after which a timed offer goes, so the VIP's item surviving shows that it
  // does not share that limit.
  RunFor(12.0f);
  auto item = Item<R::MainUIVIPItem>();
  ASSERT_TRUE(item) << "still on show";
  ASSERT_TRUE(Tap(item));
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", "VipUI"}));
  ASSERT_TRUE(UIDriver::Click("VipUI", "button_cancel"));
  EXPECT_EQ(Stack(), kPlaying);
  EXPECT_TRUE(UIDriver::Screen("MainUI").Visible(""));
  EXPECT_FALSE(Item<R::MainUIVIPItem>());
}

// Confirm grants the acceleration at once and closes the dialog; cancel grants nothing
// and leaves the offer withdrawn.
TEST_F(AccelerateUI, ConfirmGrantsTheAccelerationAndCancelGrantsNothing) {
  BootWithSideList();
  R::PushAdDataMGR& offers = R::PushAdDataMGR::Instance();
  Offer(R::PushADType::ACCELEARTE);
  ASSERT_TRUE(Tap(Item<R::MainUIAccItem>()));
  ASSERT_TRUE(UIDriver::Click("AccelerateUI", "button_cancel"));
  EXPECT_EQ(Stack(), kPlaying);
  EXPECT_EQ(offers.accTime, 0);
  EXPECT_EQ(EventCount("cv_ad_acc_05_reward_no_ad"), 0);
  EXPECT_FALSE(OnShow(R::PushADType::ACCELEARTE));
  EXPECT_FALSE(Item<R::MainUIAccItem>());

  // The cancelled offer stays withdrawn, so it must be enabled again before there is an item to
  // tap.
  Offer(R::PushADType::ACCELEARTE);
  ASSERT_TRUE(Tap(Item<R::MainUIAccItem>()));
  // Held from before the confirm, so that the second press below reaches for a button that is gone
  // and the reward is not logged twice.
  const test::UIView dialog = UIDriver::Screen("AccelerateUI");
  ASSERT_TRUE(dialog.Click("button_ad"));
  EXPECT_EQ(offers.accTime, R::PushAdDataMGR::kAccelerationSeconds);
  EXPECT_EQ(EventCount("cv_ad_acc_05_reward_no_ad"), 1);
  EXPECT_EQ(Stack(), kPlaying);
  EXPECT_TRUE(UIDriver::Screen("MainUI").Visible(""));
  EXPECT_FALSE(dialog.Click("button_ad"));
  ExpectWarning("cannot press 'AccelerateUI/button_ad': it does not exist");
  EXPECT_EQ(EventCount("cv_ad_acc_05_reward_no_ad"), 1);
  // The acceleration counts in whole seconds: 1.1 s crosses one of them, so exactly 1 is taken
  // off.
  RunFor(1.1f);
  EXPECT_EQ(offers.accTime, R::PushAdDataMGR::kAccelerationSeconds - 1) << "counting down";
}

// Each opening draws the guests anew; the bus that the confirm sends brings that many.
TEST_F(ExtraUI, ShowsTheGuestsDrawnAndSendsABusWithThatMany) {
  BootWithSideList();
  Offer(R::PushADType::EXTRACT);
  ASSERT_TRUE(Tap(Item<R::MainUIExtraItem>()));
  ASSERT_TRUE(UIDriver::Click("ExtraUI", "button_cancel"));
  Offer(R::PushADType::EXTRACT);
  ASSERT_TRUE(Tap(Item<R::MainUIExtraItem>()));
  EXPECT_EQ(EventCount("cv_ad_bus_02_click_push"), 2);
  // Read after the second opening, because that opening replaced the number drawn for the
  // cancelled one.
  const int guests = R::PushAdDataMGR::Instance().GetExtraCustomerNum();
  ASSERT_GT(guests, 0);
  EXPECT_EQ(UIDriver::Text("ExtraUI", "text_profits"), "+" + std::to_string(guests) + " guests");

  // Compared as a difference, so buses already in the world do not matter.
  const size_t buses = R::BusDataMGR::Instance()->controls.size();
  ASSERT_TRUE(UIDriver::Click("ExtraUI", "button_ad"));
  EXPECT_EQ(Stack(), kPlaying);
  EXPECT_EQ(EventCount("cv_ad_bus_05_reward_no_ad"), 1);
  EXPECT_EQ(R::BusDataMGR::Instance()->controls.size(), buses + 1);
  std::set<std::string> riders;
  // The condition never holds, so the run lasts its full 3600 steps and would also catch guests
  // beyond the promised number. The set keeps an id once however many steps that guest is present,
  // and remembers guests who have since left.
  StepUntil(
      [&] {
        for (const auto& c : R::CustomerDataMGR::Instance()->controls)
          if (c && c->id.rfind("cutomer_bus_", 0) == 0) riders.insert(c->id);
        return false;
      },
      60 * 60);
  EXPECT_EQ(static_cast<int>(riders.size()), guests);
}

// The payout shown is the payout paid, once.
TEST_F(VipUI, PaysTheAmountItShowedOnce) {
  BootWithSideList();
  hmtest::BusRecorder fx({"FX_ACTION"});
  Offer(R::PushADType::VIP);
  ASSERT_TRUE(Tap(Item<R::MainUIVIPItem>()));
  EXPECT_EQ(EventCount("cv_ad_vip_02_click_push"), 1);
  // The label shows a rounded text, so the unrounded amount is kept for comparing with the money
  // paid.
  const double payout = R::PushAdDataMGR::Instance().vipProfits;
  ASSERT_GT(payout, 0);
  EXPECT_EQ(UIDriver::Text("VipUI", "text_profits"), R::NumTool::ToStr(payout, 1));
  const double money = Money();
  const test::UIView dialog = UIDriver::Screen("VipUI");
  ASSERT_TRUE(dialog.Click("button_ad"));
  EXPECT_DOUBLE_EQ(Money(), money + payout);
  EXPECT_EQ(fx.Count("FX_ACTION"), 1u);
  EXPECT_EQ(EventCount("cv_ad_vip_05_reward_no_ad"), 1);
  // After the payout neither button can be pressed again, and the balance checked below has risen
  // by one payout only.
  EXPECT_FALSE(dialog.Click("button_ad"));
  EXPECT_FALSE(dialog.Click("button_cancel"));
  ExpectWarning("cannot press 'VipUI/button_ad': it does not exist");
  ExpectWarning("cannot press 'VipUI/button_cancel': it does not exist");
  EXPECT_DOUBLE_EQ(Money(), money + payout);
  EXPECT_EQ(Stack(), kPlaying);
}

}  // namespace
