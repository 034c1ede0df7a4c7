#include "restaurant/world/dy_ui_mgr.h"

#include <gtest/gtest.h>

#include "indicator_fixture.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "restaurant/world/ask_indicators.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/world/dept_timer_ui.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/earn_money_ui.h"
#include "restaurant/world/pick_ui.h"
#include "restaurant/world/ui_look_at_camera.h"

namespace {

using namespace engine;
using Tovu::Restaurant::CameraMGR;
using Tovu::Restaurant::DeptTimerUI;
using Tovu::Restaurant::DeptType;
using Tovu::Restaurant::EarnMoneyUI;
using Tovu::Restaurant::InSceneUIType;
using Tovu::Restaurant::PickUI;
using Tovu::Restaurant::UILookAtCamera;

class DyUIMGR : public hmtest::IndicatorTest {};

constexpr const char* kThreeCashiers = "(2,2,0);(4,2,0);(6,2,0)";

TEST_F(DyUIMGR, BuildsOnePanelPerServicePointOfTheCurrentScene) {
  SetCell("InSceneUIData", "pos_cashier", kThreeCashiers, 1);  // IS_EARNING
  SetCell("InSceneUIData", "pos_cashier", kThreeCashiers, 2);  // IS_DEPTTIMER
  Start()->Init();
  ASSERT_TRUE(mgr->root);
  EXPECT_EQ(mgr->root->name(), "dyUIRoot");
  EXPECT_EQ(mgr->cashierEarnings.size(), 3u);
  EXPECT_EQ(mgr->cashierDeptTimer.size(), 3u);
  EXPECT_EQ(mgr->sortingDeptTimer.size(), 2u);
  for (const auto& p : {mgr->tipsEarning, mgr->payEarning}) EXPECT_TRUE(p);
  for (const auto& p : {mgr->orderDeptTimer, mgr->payDeptTimer}) EXPECT_TRUE(p);
  EXPECT_TRUE(mgr->pickUpDine && mgr->pickUpDrive && mgr->tips);
  // 5 pop-ups, 7 timers, 2 markers and the tips button.
  EXPECT_EQ(mgr->root->transform().childCount(), 15);

  EXPECT_EQ(mgr->payEarning->transform().position(), Vector3(-6, 2, -1));
  EXPECT_EQ(mgr->cashierDeptTimer[2]->transform().position(), Vector3(6, 2, 0));
  EXPECT_EQ(mgr->sortingDeptTimer[1]->transform().position(), Vector3(-1, 2, 4));
  EXPECT_EQ(mgr->pickUpDrive->entity().name(), "UI_InScene_Pick");

  const Quaternion facing = Quaternion::LookRotation(CameraMGR::MainCamera()->transform().forward(), Vector3::Up());
  for (Transform* t : mgr->root->transform().children()) {
    EXPECT_EQ(t->localScale(), Vector3(0.05f, 0.05f, 0.05f)) << t->entity().name();
    EXPECT_LT(Quaternion::Angle(t->rotation(), facing), 0.01f) << t->entity().name();
    auto* panel = t->entity().GetComponent<ui::Panel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ui()) << "built at once: " << t->entity().name();
    EXPECT_EQ(panel->ui()->opaque(), &t->entity() == &mgr->tipsEarning->entity()) << "only the tips pop-up catches touches";
  }

  ASSERT_TRUE(scenes::LoadNowFromData("Next", Json::parse(R"({"objects": []})"), scenes::LoadMode::Single));
  Frame();
  EXPECT_TRUE(mgr->payEarning) << "the root survives scene loads";
}

TEST_F(DyUIMGR, EventsReachTheirPanelsAndOtherKindsShowNothing) {
  Start()->Init();
  Frame();
  mgr->DeptTimer(DeptType::DT_CASHIER, 3.0f, 1);
  mgr->DeptTimer(DeptType::DT_SORTING, 2.0f, 0);
  mgr->DeptTimer(DeptType::DT_ORDER, 1.0f, 0);
  mgr->DeptTimer(DeptType::DT_DINING, 5.0f, 0);
  EXPECT_TRUE(mgr->cashierDeptTimer[1]->running());
  EXPECT_FALSE(mgr->cashierDeptTimer[0]->running());
  EXPECT_TRUE(mgr->sortingDeptTimer[0]->running());
  EXPECT_TRUE(mgr->orderDeptTimer->running());
  EXPECT_FALSE(mgr->payDeptTimer->running()) << "DT_DINING has no timer";

  mgr->EarnMoney(DeptType::DT_PAY, 1500, 0);
  mgr->EarnMoney(DeptType::DT_CASHIER, 12, 0);
  mgr->EarnMoney(DeptType::DT_ORDER, 99, 0);
  mgr->EarnMoneyTips(7);
  EXPECT_EQ(Text(mgr->payEarning->entity(), "money"), "1.500K");
  EXPECT_EQ(Text(mgr->cashierEarnings[0]->entity(), "money"), "12.00");
  EXPECT_EQ(Text(mgr->cashierEarnings[1]->entity(), "money"), "");
  EXPECT_EQ(Text(mgr->tipsEarning->entity(), "money"), "7.000");

  mgr->PickUp(InSceneUIType::IS_PICKUP_DRIVETHRU);
  EXPECT_EQ(Page(mgr->pickUpDrive->entity()), 1);
  EXPECT_EQ(Page(mgr->pickUpDine->entity()), 0);
  mgr->PickUp(InSceneUIType::IS_EARNING);
  EXPECT_EQ(Page(mgr->pickUpDine->entity()), 0);
}

TEST_F(DyUIMGR, MissingPanelsAndIndexesBeyondThePointsAreReportedOnceAndSkipped) {
  SetCell("InSceneUIData", "scene", "Other", 3);  // no dining pick-up here
  Start()->Init();
  Frame();
  for (int i = 0; i < 3; ++i) {
    mgr->PickUp(InSceneUIType::IS_PICKUP_DINNING);
    mgr->EarnMoney(DeptType::DT_CASHIER, 10, 2);
    mgr->EarnMoney(DeptType::DT_CASHIER, 10, -1);
    mgr->DeptTimer(DeptType::DT_SORTING, 2, 7);
  }
  EXPECT_FALSE(mgr->pickUpDine);
  EXPECT_EQ(CountLogged(log::Level::Warning, "DyUIMGR: the scene has no dining pick-up"), 1u);
  EXPECT_EQ(CountLogged(log::Level::Warning, "DyUIMGR: the scene has no cashier earning 2"), 1u);
  EXPECT_EQ(CountLogged(log::Level::Warning, "DyUIMGR: the scene has no cashier earning -1"), 1u);
  EXPECT_EQ(CountLogged(log::Level::Warning, "DyUIMGR: the scene has no sorting timer 7"), 1u);
  for (const char* missing : {"dining pick-up", "cashier earning 2", "cashier earning -1", "sorting timer 7"})
    ExpectWarning(std::string("DyUIMGR: the scene has no ") + missing);
}

TEST_F(DyUIMGR, ResetDestroysEveryPanelAndInitBuildsAFreshSet) {
  Start()->Init();
  Frame();
  const Ref<Entity> oldRoot = mgr->root;
  mgr->Reset();
  mgr->EarnMoney(DeptType::DT_PAY, 5, 0);  // between Reset and Init: nothing
  mgr->DeptTimer(DeptType::DT_PAY, 5, 0);
  ExpectWarning("DyUIMGR: the scene has no pay earning");
  ExpectWarning("DyUIMGR: the scene has no pay timer");
  mgr->Init();
  Frame();
  EXPECT_FALSE(oldRoot) << "the old root and its panels are gone";
  ASSERT_TRUE(mgr->payEarning);
  EXPECT_EQ(mgr->root->transform().childCount(), 13);
  EXPECT_EQ(find::AllOfType<EarnMoneyUI>().size(), 4u);

  mgr->Init();  // again without Reset: rebuilt, not doubled
  Frame();
  ExpectWarning("DyUIMGR::Init again without Reset: panels rebuilt");
  EXPECT_EQ(find::AllOfType<EarnMoneyUI>().size(), 4u);
}

TEST_F(DyUIMGR, APanelCarriesTheBehaviourOfItsTypeOnly) {
  Start();
  struct Case {
    InSceneUIType type;
    bool earn, timer, pick;
  } cases[] = {{InSceneUIType::IS_NONE, false, false, false},
               {static_cast<InSceneUIType>(9), false, false, false},
               {InSceneUIType::IS_EARNING, true, false, false},
               {InSceneUIType::IS_DEPTTIMER, false, true, false},
               {InSceneUIType::IS_PICKUP_DINNING, false, false, true},
               {InSceneUIType::IS_PICKUP_DRIVETHRU, false, false, true}};
  for (const auto& c : cases) {
    Entity* e = mgr->CreateInSceneUI("UI_InScene_Arrow", {1, 2, 3}, c.type, false);
    EXPECT_EQ(e->name(), "UI_InScene_Arrow");
    EXPECT_EQ(e->components().size(), 1u + c.earn + c.timer + c.pick) << static_cast<int>(c.type);
    EXPECT_EQ(e->GetComponent<EarnMoneyUI>() != nullptr, c.earn);
    EXPECT_EQ(e->GetComponent<DeptTimerUI>() != nullptr, c.timer);
    EXPECT_EQ(e->GetComponent<PickUI>() != nullptr, c.pick);
    EXPECT_EQ(&e->transform().parent()->entity(), mgr->root.get()) << "under the root even before Init";
  }
}

TEST_F(DyUIMGR, APickUpMarkerReplaysItsDisplayOnEveryShow) {
  Start()->Init();
  Frame();
  auto view = ViewOf(mgr->pickUpDine->entity());
  auto display = view->GetTransition("display");  // 0.4 s
  mgr->PickUp(InSceneUIType::IS_PICKUP_DINNING);
  RunFor(0.3f);
  mgr->PickUp(InSceneUIType::IS_PICKUP_DINNING);
  RunFor(0.3f);
  EXPECT_TRUE(display->playing()) << "restarted from its start";
  EXPECT_EQ(Page(mgr->pickUpDine->entity()), 1);
  RunFor(0.2f);
  EXPECT_FALSE(display->playing());
  EXPECT_EQ(Page(mgr->pickUpDine->entity()), 1) << "nothing turns the marker back";
}

TEST_F(DyUIMGR, LookAtCameraKeepsFacingTheViewDirection) {
  Start();
  Entity* arrow = mgr->CreateInSceneUI("UI_InScene_Arrow", {0, 2, 0}, InSceneUIType::IS_NONE, false);
  arrow->AddComponent<UILookAtCamera>();
  Camera* cam = CameraMGR::MainCamera();
  cam->transform().setEulerAngles({60, 30, 0});
  Frame();
  EXPECT_LT(Vector3::Distance(arrow->transform().forward(), cam->transform().forward()), 1e-4f);
}

TEST_F(DyUIMGR, MoneyPopUpsCarryTheCoinEffectOrShowWithoutIt) {
  Start()->Init();
  EXPECT_FALSE(mgr->payEarning->fxControl);
  EXPECT_EQ(CountLogged(log::Level::Warning, "DyUIMGR: no coin effect"), 1u) << "said once for all pop-ups";
  ExpectWarning("DyUIMGR: no coin effect (FT_EARN_MONEY); pop-ups show without it");
  mgr->EarnMoney(DeptType::DT_PAY, 3, 0);  // shows without it

  Tovu::Restaurant::DyModelMGR::Instance().fxs["Fx_EarnMoney"] = Template::FromJson(
      "coins", Json::parse(R"({"name": "coins", "position": [0, 5, 0], "components": [{"type": "ParticleSystem"}]})"));
  mgr->Reset();
  mgr->Init();
  Frame();
  auto* fx = mgr->cashierEarnings[1]->fxControl.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(&fx->transform().parent()->entity(), &mgr->cashierEarnings[1]->entity());
  EXPECT_EQ(fx->transform().localPosition(), Vector3(0, 0, 0));
  mgr->EarnMoney(DeptType::DT_CASHIER, 3, 1);
  ASSERT_EQ(fx->psList.size(), 1u);
  EXPECT_EQ(fx->psList[0]->playCount(), 1);
}

TEST_F(DyUIMGR, AnswersTheAgentsAndThePanelsThroughTheirTable) {
  Start()->Init();
  Frame();
  auto& indicators = Tovu::Restaurant::AskIndicators();
  indicators.deptTimer(DeptType::DT_CASHIER, 2, 1);
  indicators.earnMoney(DeptType::DT_CASHIER, 12, 1);
  indicators.pickUp(InSceneUIType::IS_PICKUP_DINNING);
  indicators.earnMoneyTips(7);
  EXPECT_TRUE(mgr->cashierDeptTimer[1]->running());
  EXPECT_EQ(Text(mgr->cashierEarnings[1]->entity(), "money"), "12.00");
  EXPECT_EQ(Page(mgr->pickUpDine->entity()), 1);
  EXPECT_EQ(Text(mgr->tipsEarning->entity(), "money"), "7.000");

  Destroy(&mgr->entity());
  Frame();
  indicators.deptTimer(DeptType::DT_ORDER, 2, 0);  // no manager: nothing, no crash
  indicators.earnMoneyTips(1);
}

}  // namespace
