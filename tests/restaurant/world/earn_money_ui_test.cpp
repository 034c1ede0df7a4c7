#include "restaurant/world/earn_money_ui.h"

#include <gtest/gtest.h>

#include "indicator_fixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "services/sound_mgr.h"

namespace {

using namespace engine;
using Tovu::Restaurant::FxControl;
using Tovu::Restaurant::InSceneUIType;
using Popup = Tovu::Restaurant::EarnMoneyUI;

class EarnMoneyUI : public hmtest::IndicatorTest {
 protected:
  // A pop-up panel with a coin effect of two systems and a live sound manager.
  Popup* MakePopup() {
    Start();
    Entity::Create("Sound")->AddComponent<Tovu::SoundMGR>();
    Entity* panel = mgr->CreateInSceneUI("UI_InScene_Earning", {0, 2, 0}, InSceneUIType::IS_EARNING, false);
    Entity* fx = Entity::Create("Fx_EarnMoney");
    fx->transform().SetParent(&panel->transform(), false);
    fx->AddComponent<ParticleSystem>();
    Entity* sparks = Entity::Create("sparks");
    sparks->transform().SetParent(&fx->transform(), false);
    sparks->AddComponent<ParticleSystem>();
    auto* popup = panel->GetComponent<Popup>();
    popup->fxControl = fx->AddComponent<FxControl>();
    return popup;
  }
  static int Earnings() {
    int n = 0;
    for (const auto& r : audio::Recording()) n += r.oneShot && r.clip == "earning";
    return n;
  }
};

TEST_F(EarnMoneyUI, ASalePlaysCoinsAndSoundAndShowsTheAmountForHalfASecond) {
  Popup* p = MakePopup();
  Frame();
  p->Show("1.500K");
  EXPECT_EQ(Page(p->entity()), 1);
  EXPECT_EQ(Text(p->entity(), "money"), "1.500K");
  EXPECT_TRUE(p->display->playing());
  EXPECT_EQ(Earnings(), 1);
  ASSERT_EQ(p->fxControl->psList.size(), 2u) << "the effect's systems and its children's";
  for (const auto& ps : p->fxControl->psList) EXPECT_EQ(ps->playCount(), 1);
  RunFor(0.45f);
  EXPECT_EQ(Page(p->entity()), 1);
  RunFor(0.1f);
  EXPECT_EQ(Page(p->entity()), 0);
}

TEST_F(EarnMoneyUI, TwoSalesApartShowTheSecondAmountAndTheFirstEndsThePage) {
  Popup* p = MakePopup();
  Frame();
  p->Show("10.00");
  RunFor(0.3f);
  p->Show("20.00");
  EXPECT_EQ(Text(p->entity(), "money"), "20.00");
  EXPECT_EQ(Earnings(), 2);
  RunFor(0.25f);  // 0.55 s after the first sale
  EXPECT_EQ(Page(p->entity()), 0) << "the older routine's page 0 comes first";
  RunFor(0.3f);
  EXPECT_EQ(Page(p->entity()), 0);
  for (const auto& ps : p->fxControl->psList) EXPECT_EQ(ps->playCount(), 2);
}

TEST_F(EarnMoneyUI, ASaleBeforeTheFirstFrameOrWithoutEffectStillShows) {
  Popup* p = MakePopup();
  p->fxControl = nullptr;
  p->Show("5.000");  // same frame as the panel's creation
  EXPECT_EQ(Text(p->entity(), "money"), "5.000");
  Frame();
  EXPECT_EQ(Earnings(), 0) << "the sound manager had no first frame yet";
  p->Show("6.000");
  EXPECT_EQ(Earnings(), 1);
}

TEST_F(EarnMoneyUI, APanelWithoutItsPartsIsReportedAndSkipsThem) {
  Start();
  Entity* odd = mgr->CreateInSceneUI("UI_InScene_Arrow", {0, 2, 0}, InSceneUIType::IS_EARNING, false);
  Entity* none = mgr->CreateInSceneUI("UI_Missing_Component", {0, 2, 0}, InSceneUIType::IS_EARNING, false);
  ExpectError("UI_Missing_Component");
  Frame();
  ExpectWarning("world panel UI_InScene_Arrow has no child money");
  ExpectWarning("world panel UI_InScene_Arrow has no controller c1");
  ExpectWarning("world panel UI_InScene_Arrow has no transition display");
  EXPECT_TRUE(Logged(log::Level::Warning, "world panel UI_Missing_Component has no UI"));
  odd->GetComponent<Popup>()->Show("1.000");
  none->GetComponent<Popup>()->Show("1.000");
  RunFor(1.0f);
}

}  // namespace
