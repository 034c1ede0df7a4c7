#include "restaurant/core/screen_registry.h"

#include <gtest/gtest.h>

#include "framework/view/fgui_skin_helper.h"
#include "platform/engine/camera.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/screens.h"
#include "support/world_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
class ScreenRegistry : public test::WorldFixture {};

// Every registered screen, built as the game builds it in a restaurant made from the
// shipped content: its component is in the package and every part it binds is there, so
// nothing is logged above information.
TEST_F(ScreenRegistry, EveryRegisteredScreenBuildsWithEveryPartItBinds) {
  BuildRestaurant();
  engine::Entity* cam = engine::Entity::Create("MainCamera");
  cam->setTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  R::UIMGR::Instance();  // adds the package
  R::RegisterScreens();
  const auto& screens = R::ScreenRegistry::Instance().entries();
  ASSERT_FALSE(screens.empty());
  for (const auto& entry : screens) {
    SCOPED_TRACE(entry.name);
    std::shared_ptr<R::BaseUI> screen = entry.build();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->name, entry.name);
    ASSERT_TRUE(screen->view);
    int bound = 0;
    for (const auto& m : screen->GetBindingTable().members()) {
      if (!m.attribute) continue;
      EXPECT_FALSE(Tovu::FGUI::FGUISkinHelper::GetValue(m.name, *screen).IsEmpty()) << m.name;
      ++bound;
    }
    EXPECT_GT(bound, 0);
    screen->Destroy();
  }
  EXPECT_EQ(CountLogged(engine::log::Level::Error, ""), 0u);
  EXPECT_EQ(CountLogged(engine::log::Level::Warning, ""), 0u);
}

}  // namespace
