/*
 * Checks the wallet of dollars, diamonds and prestige: where its first amounts come from, how
 * additions are limited, and which messages it sends. A bus recorder is set up before the wallet
 * is first requested, so messages sent while it is being made are seen too. The first Instance
 * call of a run takes the amounts from a save file if there is one and otherwise from the current
 * restaurant's starting cash. Tests that need a save therefore write it first, and Restart when
 * they need another load.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bus_recorder.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "save_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using R::MESSAGE_ID;
// Inside this namespace the plain name means the fixture, so the class under test is written
// R::DataMGR throughout.
class DataMGR : public hmtest::MinimalChainTest {};

TEST_F(DataMGR, AFirstStartHoldsTheFirstRestaurantsCashAndSendsNothing) {
  hmtest::BusRecorder bus({MESSAGE_ID::REFRESH_DOLLAR, MESSAGE_ID::REFRESH_DIAMOND, MESSAGE_ID::REFRESH_PRESTIGE});
  const R::DataMGR& w = R::DataMGR::Instance();
  EXPECT_EQ(w.dollar, 100);
  EXPECT_EQ(w.diamond, 0);
  EXPECT_EQ(w.prestige, 0);
  EXPECT_TRUE(bus.events.empty());
}

TEST_F(DataMGR, AddsClampAtZeroAndAnnounceTheNewAmount) {
  hmtest::BusRecorder bus({MESSAGE_ID::REFRESH_DOLLAR, MESSAGE_ID::REFRESH_DIAMOND, MESSAGE_ID::REFRESH_PRESTIGE});
  R::DataMGR& w = R::DataMGR::Instance();
  w.dollar = 3;
  // 3 - 5 gives -2: the error reports the sum before it is raised to 0, and the message below
  // carries the raised amount.
  ExpectError("dollar<0: -2");
  w.AddDollar(-5);
  EXPECT_EQ(w.dollar, 0);
  // Dollars are announced as formatted text, so 1500 goes out as "1.50K", while diamonds and
  // prestige go out as plain integers.
  EXPECT_EQ(bus.Last<std::string>(MESSAGE_ID::REFRESH_DOLLAR), "0.00");
  w.AddDollar(1500);
  EXPECT_EQ(bus.Last<std::string>(MESSAGE_ID::REFRESH_DOLLAR), "1.50K");

  ExpectError("diamond<0: -4");
  w.AddDiamond(6);
  w.AddDiamond(-10);
  EXPECT_EQ(w.diamond, 0);
  EXPECT_EQ(bus.Last<int32_t>(MESSAGE_ID::REFRESH_DIAMOND), 0);

  w.prestige = 12;
  w.AddPrestige(0);  // changes nothing, still announces
  EXPECT_EQ(bus.Last<int32_t>(MESSAGE_ID::REFRESH_PRESTIGE), 12);
  ExpectError("prestige<0: -1");
  w.AddPrestige(-13);
  EXPECT_EQ(w.prestige, 0);
  // Two messages: one for the added 0, one for 12 - 13, which ends at 0.
  EXPECT_EQ(bus.Count(MESSAGE_ID::REFRESH_PRESTIGE), 2u);
}

TEST_F(DataMGR, AmountsNeverOverflowNorBecomeNonFinite) {
  R::DataMGR& w = R::DataMGR::Instance();
  // INT32_MAX - 1 + 5 does not fit in 32 bits, so the amount stops at INT32_MAX instead of
  // wrapping to a negative number.
  w.diamond = INT32_MAX - 1;
  w.AddDiamond(5);
  EXPECT_EQ(w.diamond, INT32_MAX);
  w.prestige = 10;
  w.AddPrestige(INT32_MAX);
  EXPECT_EQ(w.prestige, INT32_MAX);
  w.dollar = 50;
  ExpectError("AddDollar refused a non-finite amount");
  w.AddDollar(std::nan(""));
  w.AddDollar(INFINITY);
  EXPECT_EQ(w.dollar, 50);
  w.dollar = 1.7e308;
  // Both amounts are finite, but their sum exceeds the largest double. The old amount stays; it is
  // not set to a maximum.
  w.AddDollar(1.7e308);  // the sum would be infinite
  EXPECT_EQ(w.dollar, 1.7e308);
}

TEST_F(DataMGR, UpdateResourceSendsAllThreeInOrder) {
  hmtest::BusRecorder bus({MESSAGE_ID::REFRESH_DOLLAR, MESSAGE_ID::REFRESH_DIAMOND, MESSAGE_ID::REFRESH_PRESTIGE});
  R::DataMGR& w = R::DataMGR::Instance();
  w.diamond = 4;
  w.prestige = 9;
  w.UpdateResource();
  // Exactly three events also shows that the direct assignments above announce nothing.
  ASSERT_EQ(bus.events.size(), 3u);
  EXPECT_EQ(bus.events[0].name, MESSAGE_ID::REFRESH_DOLLAR);
  EXPECT_EQ(bus.events[0].args[0].As<std::string>(), "100.00");
  EXPECT_EQ(bus.events[1].args[0].As<int32_t>(), 4);
  EXPECT_EQ(bus.events[2].args[0].As<int32_t>(), 9);
}

TEST_F(DataMGR, ASaveRestoresTheWalletAndAnnouncesThePrestige) {
  auto record = hmtest::ValidRecord();
  record.data = {"1234567.891", 15, 30};
  // The save must be on disk before the first Instance call, which is when it is loaded.
  hmtest::WriteFile(hmtest::SaveFile(persistentPath()), record.ToJson());
  hmtest::BusRecorder bus({MESSAGE_ID::REFRESH_PRESTIGE});
  const R::DataMGR& w = R::DataMGR::Instance();
  EXPECT_EQ(w.dollar, 1234567.891);
  EXPECT_EQ(w.diamond, 15);
  EXPECT_EQ(w.prestige, 30);
  EXPECT_EQ(bus.Last<int32_t>(MESSAGE_ID::REFRESH_PRESTIGE), 30);
}

TEST_F(DataMGR, SavedMoneyTextsOfEveryFormRestore) {
  struct Case {
    const char* text;
    // A unit scales the number: "1.23M" is 1230000 and "2.5aa" is 2.5e15. An unknown unit such as
    // "q" logs an error and leaves the bare number, 7.
    double dollar;
  } cases[] = {{"1.23M", 1230000}, {"999.00", 999}, {"5", 5}, {"2.5aa", 2.5e15}, {"7q", 7}};
  ExpectError("toDouble parse unit failed: q");
  for (const auto& c : cases) {
    auto record = hmtest::ValidRecord();
    record.data.dollar = c.text;
    hmtest::WriteFile(hmtest::SaveFile(persistentPath()), record.ToJson());
    Restart();
    EXPECT_EQ(R::DataMGR::Instance().dollar, c.dollar) << c.text;
  }
}

TEST_F(DataMGR, ResetTakesTheNewRestaurantsCashAndKeepsTheRest) {
  R::DataMGR& w = R::DataMGR::Instance();
  w.dollar = 77777;
  w.diamond = 5;
  w.prestige = 25;
  // Reset looks up the starting cash of the restaurant that is current when it runs: 1000 for R2,
  // where R1 gave 100.
  R::RestarantDataMGR::Instance().curID = "R2";
  w.Reset();
  EXPECT_EQ(w.dollar, 1000);
  EXPECT_EQ(w.diamond, 5);
  EXPECT_EQ(w.prestige, 25);
}

TEST_F(DataMGR, BuyFoodAddsOneSaleOfTheUnlockedMachines) {
  R::DataMGR& w = R::DataMGR::Instance();
  EXPECT_EQ(w.BuyFood(), 0);  // no machines yet
  ExpectWarning("BuyFood: no machine manager to price the sale; it pays 0");
  EXPECT_FLOAT_EQ(w.GetMultiCustomerProb(), 1.2f);
  // The two prices differ so that the result tells which one was asked for: 40 means BuyFood
  // passes true.
  R::AskEconomy().machinePrice = [](bool withAdMulti) { return withAdMulti ? 40.0 : 20.0; };
  R::AskEconomy().multiCustomerProb = [] { return 1.5f; };
  // The sale pays 40 and raises the wallet from 100 to 140. The multi-customer factor of 1.5 is
  // not applied here, or the sale would pay 60.
  EXPECT_EQ(w.BuyFood(), 40);
  EXPECT_EQ(w.dollar, 140);
  EXPECT_FLOAT_EQ(w.GetMultiCustomerProb(), 1.5f);
}

}  // namespace
