#include "restaurant/screens/resource_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/presentation_fixture.h"

namespace {

using namespace engine;
using Tovu::Obj;
using Tovu::Restaurant::FxType;
using Tovu::Restaurant::MESSAGE_ID;
using Tovu::Restaurant::UIMGR;
using Tovu::Restaurant::UIMode;
using Bar = Tovu::Restaurant::ResourceBar;

struct Other : Tovu::Restaurant::BaseUI {
  Other() {
    name = "MachineUI";
    BuildView(UIMGR::packgeName, "UI_FullScreen_Main");
  }
};

// Minimal chain, restaurant R1 (cash 100, next R2 at 20 prestige); each of the bar's four
// effects has two particle systems.
class ResourceBar : public hmtest::PresentationTest {
 protected:
  std::shared_ptr<Bar> Open() {
    MakeMainCamera();
    Tovu::Restaurant::EventManager::Instance()->Initialize();
    auto& models = Tovu::Restaurant::DyModelMGR::Instance();
    for (const char* id : {"Fx_ExplodeMoneyBig", "Fx_GatherMoney", "Fx_GatherDiamond", "Fx_ExplodeDiamond"})
      models.fxs[id] = Template::FromJson(id, Json::parse(R"({"name": "fx", "components": [{"type": "ParticleSystem"}],
                                                "children": [{"name": "sparks", "components": [{"type": "ParticleSystem"}]}]})"));
    UIMGR::Instance().Clear();
    auto bar = std::make_shared<Bar>();
    UIMGR::Instance().Push(bar, UIMode::HIDE);
    return bar;
  }
  static void Send(const char* event, Obj arg) {
    Tovu::Restaurant::EventManager::Instance()->SendEventMessage(event, std::vector<Obj>{std::move(arg)});
  }
  static int Plays(const Tovu::Restaurant::FxList& fx) {
    int n = 0;
    for (const auto& ps : fx) n += ps->playCount();
    return n;
  }
};

TEST_F(ResourceBar, FillsItselfFromTheWalletAndHostsItsFourEffects) {
  auto bar = Open();
  EXPECT_EQ(bar->name, "ResourceBarUI");
  ASSERT_TRUE(bar->view);
  EXPECT_EQ(bar->view->sortingOrder(), 100);
  EXPECT_EQ(bar->text_dollar->text(), "100.00");
  EXPECT_EQ(bar->text_diamond->text(), "0");
  EXPECT_EQ(bar->text_prestige->text(), "0/20");
  const std::string rating = Tovu::Restaurant::NumTool::FormatFixed(
      Tovu::Restaurant::DeptDataMGR::Instance().GetRatingProgress() * 0.5, 2);
  EXPECT_EQ(bar->text_rating->text(), rating) << "asked the departments for a fresh rating";
  for (const auto* fx : {&bar->explodeBigFx, &bar->gatherMoneyFx, &bar->gatherDiamondFx, &bar->explodeDiamondFx})
    EXPECT_EQ(fx->size(), 2u);
  EXPECT_NE(bar->fx_ui_gatherMoney->nativeEntity(), nullptr);
  EXPECT_TRUE(Logged(log::Level::Info, "RefreshPrestige:0"));

  Tovu::Restaurant::DataMGR::Instance().AddDollar(1500);
  Tovu::Restaurant::DataMGR::Instance().AddDiamond(7);
  EXPECT_EQ(bar->text_dollar->text(), "1.60K");
  EXPECT_EQ(bar->text_diamond->text(), "7");
  EXPECT_EQ(bar->GetPrestigeRect().x, 70);
  EXPECT_EQ(bar->GetPrestigeRect().width, 300);
  EXPECT_EQ(bar->GetRatingRect().x, 490);
}

TEST_F(ResourceBar, RatingAndPrestigeShowStarsAndTheShareOfTheNextRestaurant) {
  SetCell("RestaurantData", "unlock_prestige", "120", 1);
  auto bar = Open();
  Send(MESSAGE_ID::REFRESH_RATING, Obj(7.3f));
  EXPECT_EQ(bar->text_rating->text(), "3.65");
  EXPECT_NEAR(bar->ratingbar->value(), 73.0, 1e-4);

  struct Case {
    int32_t prestige;
    const char* text;
    double bar;
  } cases[] = {{30, "30/120", 25}, {150, "150/120", 125}, {0, "0/120", 0}};
  for (const auto& c : cases) {
    Send(MESSAGE_ID::REFRESH_PRESTIGE, Obj(c.prestige));
    EXPECT_EQ(bar->text_prestige->text(), c.text);
    EXPECT_DOUBLE_EQ(bar->prestige->value(), c.bar) << c.prestige;
  }
  Send(MESSAGE_ID::REFRESH_PRESTIGE, Obj(int32_t{60}));
  Tovu::Restaurant::RestarantDataMGR::Instance().curID = "R2";  // the last restaurant: no next one
  Send(MESSAGE_ID::REFRESH_PRESTIGE, Obj(int32_t{90}));
  EXPECT_EQ(bar->text_prestige->text(), "90/0");
  EXPECT_DOUBLE_EQ(bar->prestige->value(), 50.0) << "keeps its value";
}

TEST_F(ResourceBar, ATaskFinishedTwiceInQuickSuccessionPlaysT0Once) {
  auto bar = Open();
  Frame();
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage(MESSAGE_ID::TASK_FINISHED);
  RunFor(0.2f);
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage(MESSAGE_ID::TASK_FINISHED);
  RunFor(0.35f);  // 0.55 s after the first: one pass of 0.5 s is over
  EXPECT_FALSE(bar->t0->playing()) << "the second did not restart it";
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage(MESSAGE_ID::TASK_FINISHED);
  EXPECT_TRUE(bar->t0->playing());
}

TEST_F(ResourceBar, EffectActionsPlayTheirPairsAndOtherTypesNothing) {
  auto bar = Open();
  Send(MESSAGE_ID::FX_ACTION, Obj(FxType::FT_GATHER_MONEY));
  EXPECT_EQ(Plays(bar->explodeBigFx) + Plays(bar->gatherMoneyFx) + Plays(bar->gatherDiamondFx) +
                Plays(bar->explodeDiamondFx),
            0);
  Send(MESSAGE_ID::FX_ACTION, Obj(FxType::FT_EXPLODE_MONEY_BIG));
  EXPECT_EQ(Plays(bar->explodeBigFx), 2);
  EXPECT_EQ(Plays(bar->gatherMoneyFx), 2);
  EXPECT_EQ(Plays(bar->gatherDiamondFx), 0);
  Send(MESSAGE_ID::FX_ACTION, Obj(FxType::FT_GATHER_DIAMOND));
  EXPECT_EQ(Plays(bar->gatherDiamondFx), 2);
  EXPECT_EQ(Plays(bar->explodeDiamondFx), 2);
}

TEST_F(ResourceBar, StaysVisibleUnderAHidingScreenAndGoesWithTheNextClear) {
  auto bar = Open();
  UIMGR::Instance().Push(std::make_shared<Other>(), UIMode::HIDE);
  EXPECT_TRUE(bar->view->visible());
  UIMGR::Instance().Clear();
  EXPECT_TRUE(bar->view->isDisposed());
  Frame();
  auto fresh = std::make_shared<Bar>();  // the stack builds a new bar after a clear
  Tovu::Restaurant::DataMGR::Instance().AddDollar(5);
  EXPECT_EQ(fresh->text_dollar->text(), "105.00");
}

TEST_F(ResourceBar, EventsWithoutTheirArgumentAreIgnored) {
  auto bar = Open();
  const std::string rating = bar->text_rating->text();
  auto* bus = Tovu::Restaurant::EventManager::Instance();
  bus->SendEventMessage(MESSAGE_ID::REFRESH_DOLLAR);
  Send(MESSAGE_ID::REFRESH_DOLLAR, Obj(int32_t{5}));
  Send(MESSAGE_ID::REFRESH_RATING, Obj(3.0));
  Send(MESSAGE_ID::FX_ACTION, Obj(3));
  bus->SendEventMessage(MESSAGE_ID::REFRESH_PRESTIGE, std::vector<Obj>{});
  EXPECT_EQ(bar->text_dollar->text(), "100.00");
  EXPECT_EQ(bar->text_rating->text(), rating);
  EXPECT_EQ(CountLogged(log::Level::Warning, "ResourceBar: "), 5u);
  for (const char* event : {"REFRESH_DOLLAR", "REFRESH_RATING", "FX_ACTION", "REFRESH_PRESTIGE"})
    ExpectWarning(std::string("ResourceBar: ") + event + " without its argument");
}

}  // namespace
