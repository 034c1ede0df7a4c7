#include "restaurant/core/screen_registry.h"

#include <gtest/gtest.h>

#include "view/fgui_skin_helper.h"
#include "platform/engine/camera.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/screens.h"
#include "support/world_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
class ScreenRegistry : public test::WorldFixture {};

// Every registered screen, built as the game builds it in a restaurant made from the
// shipped content: its component is in the package and every part it binds is there, and
// so is every part the rows of its lists bind, so nothing is logged above information.
TEST_F(ScreenRegistry, EveryRegisteredScreenBuildsWithEveryPartItBinds) {
  BuildRestaurant();
  engine::Entity* cam = engine::Entity::Create("MainCamera");
  cam->setTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  R::UIMGR::Instance();  // adds the package
  R::RegisterScreens();
  const auto& screens = R::ScreenRegistry::Instance().entries();
  ASSERT_FALSE(screens.empty());
  int rows = 0;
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
    // The rows its lists hold bind their parts too.
    for (const auto& child : screen->view->children()) {
      auto* list = dynamic_cast<ui::List*>(child.get());
      for (int i = 0; list && i < list->numChildren(); ++i) {
        auto* row = dynamic_cast<Tovu::FGUI::IBindable*>(list->GetChildAt(i).get());
        if (!row) continue;
        for (const auto& m : row->GetBindingTable().members()) {
          if (m.attribute) {
            EXPECT_FALSE(Tovu::FGUI::FGUISkinHelper::GetValue(m.name, *row).IsEmpty()) << m.name;
          }
        }
        ++rows;
      }
    }
    screen->Destroy();
  }
  EXPECT_GT(rows, 0);
  EXPECT_EQ(CountLogged(engine::log::Level::Error, ""), 0u);
  EXPECT_EQ(CountLogged(engine::log::Level::Warning, ""), 0u);
}

}  // namespace
