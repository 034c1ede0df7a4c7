/*
 * Takes one restaurant unlock through the running game from press to play: the build button
 * switches the current restaurant at once, a transition screen replaces the whole stack, the world
 * is swapped behind it, and the game resumes. The checks follow that order in time, so each one
 * relies on the state the step before it left.
 */
#include "restaurant/screens/new_scene_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/screens/expand_ui.h"
#include "restaurant/screens/screen_game.h"
#include "restaurant/world/employee_mgr.h"

namespace {

namespace R = Tovu::Restaurant;
using test::UIDriver;
using Names = std::vector<std::string>;

class NewSceneUI : public hmtest::ScreenGame {};

// With money and prestige given, the expansion screen's build unlocks R2; the screen fades
// in, the world is rebuilt for R2 behind it, it fades out and the game plays on in R2.
TEST_F(NewSceneUI, AnUnlockFromTheExpansionScreenFadesIntoTheNextRestaurant) {
  ASSERT_TRUE(BootWithSave());
  R::DataMGR& wallet = R::DataMGR::Instance();
  wallet.AddDollar(R::RestarantConfs::Instance().Find("R2")->cost);  // 30 prestige of 25
  OpenFromMain<R::ExpandUI>("button_expand");
  RunFor(0.3f);
  const test::UIView build = UIDriver::Row("ExpandUI", "scroll", 1);
  ASSERT_TRUE(build.Click("button_build"));
  // The view was taken before the first press, so this one addresses a row already destroyed; it
  // must return false and cannot unlock twice.
  EXPECT_FALSE(build.Click("button_build")) << "the row went with the screens";
  ExpectWarning("cannot press 'ExpandUI/scroll[1]/button_build': it does not exist");
  EXPECT_EQ(R::RestarantDataMGR::Instance().curID, "R2");
  EXPECT_EQ(Heard(R::GuideMessage::UNLOCK_RESTARANT), 1);
  EXPECT_EQ(EventCount("restarant_unlock_R2"), 1);

  ASSERT_EQ(Stack(), (Names{"NewSceneUI"}));
  auto screen = R::UIMGR::Instance().GetUI<R::NewSceneUI>("NewSceneUI");
  ASSERT_TRUE(screen);
  EXPECT_EQ(UIDriver::Text("NewSceneUI", "text_name"), "Harbour Grill");
  EXPECT_EQ(screen->text_ratio->plainText(), "Prices x6.0");
  EXPECT_TRUE(screen->FadeIn->playing());
  RunFor(0.2f);
  EXPECT_TRUE(engine::scenes::IsLoaded("SampleScene_Min")) << "R1 stays while the screen fades in";

  // The fade out starts only once the swap is complete, so the new scene, the old one's absence
  // and the new staff can be checked at this point.
  ASSERT_TRUE(StepUntil([&] { return screen->FadeOut->playing(); }, 300));
  EXPECT_FALSE(screen->FadeIn->playing());
  EXPECT_TRUE(engine::scenes::IsLoaded("SampleScene_Mid"));
  EXPECT_FALSE(engine::scenes::IsLoaded("SampleScene_Min"));
  EXPECT_EQ(R::EmployeeMGR::Instance().controls.size(), 4u) << "R2's staff";
  EXPECT_EQ(Stack(), (Names{"NewSceneUI"}));

  ASSERT_TRUE(StepUntil([] { return Stack() == Names{"ResourceBarUI", "MainUI"}; }, 60));
  EXPECT_TRUE(screen->view->isDisposed());
  // Counted only after play resumed, so the growth over the next 300 s must come from R2.
  const int64_t sales = wallet.sales;
  RunFor(300);
  EXPECT_GT(wallet.sales, sales);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
}

}  // namespace
