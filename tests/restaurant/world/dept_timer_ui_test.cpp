#include "restaurant/world/dept_timer_ui.h"

#include <gtest/gtest.h>

#include <limits>

#include "indicator_fixture.h"

namespace {

using namespace engine;
using Tovu::Restaurant::InSceneUIType;
using Timer = Tovu::Restaurant::DeptTimerUI;

class DeptTimerUI : public hmtest::IndicatorTest {
 protected:
  Timer* MakeTimer() {
    Start();
    Entity* e = mgr->CreateInSceneUI("UI_InScene_DeptTimer", {0, 2, 0}, InSceneUIType::IS_DEPTTIMER, false);
    return e->GetComponent<Timer>();
  }
  double Bar(Timer* t) { return ViewOf(t->entity())->GetChild<ui::ProgressBar>("pb")->value(); }
};

TEST_F(DeptTimerUI, CountsDownWithOneDecimalAndAFillingBarThenHides) {
  Timer* t = MakeTimer();
  Frame(0.25f);
  t->Show(2.0f);
  EXPECT_EQ(Page(t->entity()), 1);
  Frame(0.25f);
  EXPECT_EQ(Text(t->entity(), "timer"), "2.0");
  EXPECT_DOUBLE_EQ(Bar(t), 0.0);
  Frames(3, 0.25f);
  EXPECT_EQ(Text(t->entity(), "timer"), "1.3");  // 1.25, halves away from zero
  EXPECT_DOUBLE_EQ(Bar(t), 37.5);
  Frames(4, 0.25f);
  EXPECT_FALSE(t->running());
  EXPECT_EQ(Page(t->entity()), 0);
}

TEST_F(DeptTimerUI, AShowWhileCountingRestartsAndResetEndsIt) {
  Timer* t = MakeTimer();
  Frame(0.5f);
  t->Show(2.0f);
  Frames(3, 0.5f);
  t->Show(3.0f);
  Frames(5, 0.5f);
  EXPECT_TRUE(t->running()) << "counts from the new time";
  EXPECT_EQ(Page(t->entity()), 1);
  t->Reset();
  EXPECT_EQ(Page(t->entity()), 0);
  EXPECT_FALSE(t->running());
  t->Reset();  // not running: nothing
}

TEST_F(DeptTimerUI, ATimeThatIsNotAboveZeroNeverLeavesThePanelUp) {
  Timer* t = MakeTimer();
  Frame();
  for (float v : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    t->Show(5.0f);
    t->Show(v);
    EXPECT_FALSE(t->running()) << v;
    EXPECT_EQ(Page(t->entity()), 0) << v;
  }
}

}  // namespace
