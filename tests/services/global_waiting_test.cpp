#include "services/global_waiting.h"

#include <gtest/gtest.h>

#include "platform/ui_test_fixture.h"

namespace {

class GlobalWaiting : public test::UIToolkitTest {};

TEST_F(GlobalWaiting, TurnsItsChildFiveDegreesEveryUiUpdateWithinAFullTurn) {
  AddTestPackage(R"("Waiting": {"children": [{"type": "image", "name": "n1"}]})");
  ui::Package::RegisterItemClass<Tovu::GlobalWaiting>("ui://T/Waiting");
  auto w = Create<Tovu::GlobalWaiting>("Waiting");
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->_obj);
  Frames(3);
  EXPECT_FLOAT_EQ(w->_obj->rotation(), 15.0f);
  w->_obj->setRotation(358.0f);
  Frame();
  EXPECT_FLOAT_EQ(w->_obj->rotation(), 3.0f);
}

}  // namespace
