/*
 * Checks the rectangle computed for a guide's target widget in two coordinate spaces. A button
 * inside a shifted row is measured first with no mask screen on the stack, then again after a
 * hand-made mask has been pushed. The order matters, because the mask's presence on the stack is
 * what switches the result.
 */
#include "restaurant/screens/guide_target.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/camera.h"
#include "restaurant/core/ui_mgr.h"
#include "support/wired_test.h"

namespace {

namespace R = Tovu::Restaurant;
using GuideTargetRect = test::WiredTest;

// A mask screen whose graph "n0" lies 10 units down, at half scale.
struct Mask : R::BaseUI {
  Mask() {
    name = "GuideMaskUI";
    view = std::make_shared<ui::Component>();
    view->MakeFullScreen();
    auto n0 = std::make_shared<ui::Graph>();
    n0->setName("n0");
    n0->SetXY(0, 10);
    n0->SetScale(0.5f, 0.5f);
    view->AddChild(n0);
  }
};

TEST_F(GuideTargetRect, IsInTheMasksSpaceWhileTheMaskIsOnTheStackElseInTheRoots) {
  engine::Entity* cam = engine::Entity::Create("MainCamera");
  cam->setTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  R::UIMGR& stack = R::UIMGR::Instance();
  auto row = std::make_shared<ui::Component>();
  row->SetXY(20, 300);
  auto button = std::make_shared<ui::Button>();
  button->SetXY(400, 30);
  button->SetSize(100, 40);
  row->AddChild(button);
  ui::Root::Instance().AddChild(row);

  engine::Rect r = R::GuideTargetRect(*button);
  EXPECT_EQ(engine::Vector2(r.x, r.y), engine::Vector2(420, 330));
  EXPECT_EQ(engine::Vector2(r.width, r.height), engine::Vector2(100, 40));

  stack.Push(std::make_shared<Mask>(), R::UIMode::NONE);
  r = R::GuideTargetRect(*button);
  // The root position (420, 330) is taken into the space of "n0": x = 420 / 0.5 = 840 and y = (330
  // - 10) / 0.5 = 640. The size is not divided by the scale, or it would be 200 by 80.
  EXPECT_EQ(engine::Vector2(r.x, r.y), engine::Vector2(840, 640));
  EXPECT_EQ(engine::Vector2(r.width, r.height), engine::Vector2(100, 40)) << "the widget's own size";
  EXPECT_EQ(CountLogged(engine::log::Level::Error, ""), 0u) << "no GetUI line";
}

}  // namespace
