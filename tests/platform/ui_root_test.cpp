/*
 * Drives the toolkit's root, stage, windows and panels the way a running game would. Touches come
 * in as screen pixels; the stage divides them by the root's content scale, finds the element under
 * the point and turns a begin and an end on it into a click that bubbles to the parents. The root
 * is one shared instance that is made anew after Restart(), so tests that depend on its size set
 * the content scale first. Changes made through the engine, such as a new screen size or a
 * destroyed entity, reach the toolkit in the next Frame().
 */
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/ui/toolkit.h"
#include "ui_test_fixture.h"

namespace {

using engine::log::Level;
using UIToolkitRoot = test::UIToolkitTest;
using UIToolkitWindow = test::UIToolkitTest;
using UIToolkitPanel = test::UIToolkitTest;

// Mode 0 takes the smaller of the two screen to design ratios, and the root's size is the screen
// divided by that factor. On 1080 x 2400 the ratios are 1.5 and 1.875, so mode 0 gives 720 x 1600,
// while mode 2 takes the height's ratio and gives 576 x 1280. The unknown mode 7 scales as mode 0
// does.
TEST_F(UIToolkitRoot, ContentScaleFitsTheDesignSizeByTheMatchMode) {
  struct Case {
    int screenW, screenH, mode;
    float scale, width, height;
  };
  const Case cases[] = {
      {720, 1280, 0, 1.0f, 720, 1280},   {1080, 1920, 0, 1.5f, 720, 1280}, {1440, 2560, 1, 2.0f, 720, 1280},
      {1080, 2400, 0, 1.5f, 720, 1600}, {1080, 2400, 2, 1.875f, 576, 1280}, {1080, 2400, 7, 1.5f, 720, 1600},
      {1600, 1280, 0, 1.0f, 1600, 1280},
  };
  ui::Root& root = ui::Root::Instance();
  for (const auto& c : cases) {
    root.SetScreenSize(c.screenW, c.screenH);
    root.SetContentScale(720, 1280, c.mode);
    EXPECT_FLOAT_EQ(root.contentScaleFactor(), c.scale) << c.screenW << "x" << c.screenH << " mode " << c.mode;
    EXPECT_FLOAT_EQ(root.width(), c.width) << c.screenW << "x" << c.screenH << " mode " << c.mode;
    EXPECT_FLOAT_EQ(root.height(), c.height) << c.screenW << "x" << c.screenH << " mode " << c.mode;
  }
  EXPECT_EQ(root.matchMode(), ui::ScreenMatchMode::MatchWidthOrHeight);  // the unknown mode 7
  // A design size with a zero side is refused whole: the 720 wide design and the factor 1.0 from
  // the last case, 1600 x 1280, stay in force.
  ExpectError("content scale needs a positive design size, not 0 x 640");
  root.SetContentScale(0, 640, 0);
  EXPECT_EQ(root.designWidth(), 720);
  EXPECT_FLOAT_EQ(root.contentScaleFactor(), 1.0f);
}

TEST_F(UIToolkitRoot, SizeChangesReachTheirListenersAndANewScreenSizeIsSeenNextFrame) {
  ui::Root& root = ui::Root::Instance();
  root.SetContentScale(720, 1280, 0);
  auto layer = std::make_shared<ui::Component>();
  layer->SetSize(root.width(), root.height());
  // Static, so the listener counts without capturing it; the reset below keeps a repeated run in
  // the same process from starting at an old count.
  static int calls = 0;
  calls = 0;
  const void* key = &calls;
  // The lambda shares ownership of the layer, so the layer stays valid for as long as the listener
  // is registered.
  root.onSizeChanged().Add(key, [layer](ui::EventContext&) {
    ++calls;
    layer->SetSize(ui::Root::Instance().width(), ui::Root::Instance().height());
  });
  // This changes only the engine's size. The root picks it up in the next frame, where the ratios
  // 1 and 1.125 keep the factor at 1 and the height grows to 1440.
  engine::app::SetScreenSize(720, 1440);
  EXPECT_FLOAT_EQ(root.height(), 1280);
  Frame();
  EXPECT_FLOAT_EQ(root.height(), 1440);
  EXPECT_FLOAT_EQ(layer->height(), 1440);
  EXPECT_EQ(calls, 1);
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(root.onSizeChanged().CountOf(key), 1u);
  EXPECT_TRUE(root.onSizeChanged().Remove(key));
  // Setting the size on the root itself works without a frame, so an unchanged count here shows
  // that the listener is gone.
  root.SetScreenSize(720, 1280);
  EXPECT_EQ(calls, 1);
}

TEST_F(UIToolkitRoot, TheRootComesWithItsStageCameraAndIsNewInEveryEngineRun) {
  // Has to come before the first Root::Instance(), because the stage camera is created along with
  // the root.
  EXPECT_EQ(ui::stage::StageCamera(), nullptr);
  ui::Root::Instance().AddChild(std::make_shared<ui::Component>());
  engine::Camera* stageCamera = ui::stage::StageCamera();
  ASSERT_TRUE(stageCamera);
  EXPECT_EQ(stageCamera->entity().name(), "Stage Camera");
  EXPECT_TRUE(stageCamera->orthographic);
  EXPECT_EQ(stageCamera->cullingMask, engine::layers::Mask(engine::layers::kUI));
  EXPECT_NE(engine::Camera::Main(), stageCamera);
  ui::SetDefaultFont("Font/impact");
  EXPECT_EQ(ui::DefaultFont(), "Font/impact");
  ui::TextField t;
  EXPECT_EQ(t.font(), "Font/impact");
  Restart();
  // Exists() must be asked before Instance(), which would create the new root and make the check
  // fail.
  EXPECT_FALSE(ui::Root::Exists());
  EXPECT_EQ(ui::Root::Instance().numChildren(), 0);
  EXPECT_EQ(ui::DefaultFont(), "");
  EXPECT_TRUE(ui::Package::Packages().empty());
  ASSERT_TRUE(ui::stage::StageCamera());
  // Destroying the camera's entity from outside must leave StageCamera() null, not pointing at a
  // dead camera.
  engine::DestroyNow(&ui::stage::StageCamera()->entity());
  EXPECT_EQ(ui::stage::StageCamera(), nullptr);
}

// Puts a non-opaque 720 x 1280 screen on the root. Its button covers x 100 to 300 and y 100 to
// 200, with a title of the same size on top, so a touch on the button lands on the title first.
// The untouchable text lies below it, at y 300 to 400.
class UIToolkitStage : public test::UIToolkitTest {
 protected:
  void SetUp() override {
    UIToolkitTest::SetUp();
    AddTestPackage(R"(
      "Screen": {"size": [720, 1280], "opaque": false, "children": [
        {"name": "go", "type": "button", "xy": [100, 100], "size": [200, 100],
         "children": [{"name": "title", "type": "text", "size": [200, 100]}]},
        {"name": "ghost", "type": "text", "xy": [100, 300], "size": [200, 100], "touchable": false}]},
      "Cover": {"size": [720, 1280], "children": [{"name": "x", "type": "button", "xy": [0, 0], "size": [10, 10]}]})");
    ui::Root::Instance().SetContentScale(720, 1280, 0);
    screen = Create("Screen");
    ui::Root::Instance().AddChild(screen);
    go = screen->GetChild<ui::Button>("go");
    go->onClick().Add([this] { ++clicks; });
  }
  std::shared_ptr<ui::Component> screen;
  std::shared_ptr<ui::Button> go;
  int clicks = 0;
};

TEST_F(UIToolkitStage, ATouchOnAnElementClicksItAndNonOpaqueAreasLetItThrough) {
  ui::stage::TouchBegin(150, 150);  // on the button's title: the click bubbles to it
  EXPECT_TRUE(ui::stage::isTouchDown());
  EXPECT_TRUE(ui::stage::IsTouchOverUI());
  ui::stage::TouchEnd();
  EXPECT_EQ(clicks, 1);
  ui::stage::TouchBegin(500, 500);  // the screen is not opaque: nothing there
  EXPECT_FALSE(ui::stage::IsTouchOverUI());
  ui::stage::TouchEnd();
  ui::stage::TouchBegin(150, 350);  // an untouchable text
  EXPECT_FALSE(ui::stage::IsTouchOverUI());
  ui::stage::TouchEnd();
  // A touch that slides off is no click.
  ui::stage::TouchBegin(150, 150);
  // (600, 900) is outside the button's area, so the end no longer falls on the element where the
  // touch began.
  ui::stage::TouchMove(600, 900);
  ui::stage::TouchEnd();
  EXPECT_EQ(clicks, 1);
  // Pixels are scaled into root units.
  ui::Root::Instance().SetScreenSize(1440, 2560);
  ui::stage::TouchBegin(300, 300);
  EXPECT_EQ(ui::stage::pointerPosition(), engine::Vector2(150, 150));
  ui::stage::TouchEnd();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UIToolkitStage, HigherSortingOrdersAndDisabledButtonsDecideWhatATouchHits) {
  auto cover = Create("Cover");
  cover->setSortingOrder(130);
  ui::Root::Instance().AddChild(cover);
  screen->setSortingOrder(101);
  ui::Root::Instance().AddChild(screen);  // added last, yet below the cover
  // The point misses the cover's own 10 x 10 button, so the cover itself is hit: a component is
  // opaque unless its package says otherwise.
  EXPECT_EQ(ui::stage::HitTest({150, 150}), cover);
  ui::stage::TouchBegin(150, 150);
  ui::stage::TouchEnd();
  EXPECT_EQ(clicks, 0);
  // A touch begun on the element itself reaches it (tests of covered elements).
  ui::stage::TouchBeginOn(go.get());
  ui::stage::TouchEnd();
  EXPECT_EQ(clicks, 1);
  cover->setOpaque(false);
  // The point now falls through the cover to the title, hence the look at its parent.
  EXPECT_EQ(ui::stage::HitTest({150, 150})->parent(), go.get());
  go->setEnabled(false);
  // Disabling the button also takes its title out of the hit test, and neither the screen nor the
  // cover is opaque.
  EXPECT_EQ(ui::stage::HitTest({150, 150}), nullptr);
}

TEST_F(UIToolkitStage, AnElementDisposedDuringItsTouchIsNotClicked) {
  // Disposing the screen takes the button with it between begin and end, so the release has to
  // cope with a target that is already disposed.
  go->onTouchBegin().Add([this] { screen->Dispose(); });
  ui::stage::TouchBegin(150, 150);
  ui::stage::TouchEnd();
  EXPECT_EQ(clicks, 0);
}

class UIToolkitGesture : public UIToolkitStage {};

TEST_F(UIToolkitGesture, ALongPressBeginsAfterItsTriggerAndTheReleaseIsNoClick) {
  auto press = ui::LongPressGesture::Attach(*go);
  // At 60 frames a second, 0.1 s is six frames: five make about 0.083 s and must not trigger yet.
  press->trigger = 0.1f;
  std::string log;
  press->onBegin().Add([&] { log += "begin "; });
  press->onEnd().Add([&] { log += "end "; });
  ui::stage::TouchBegin(150, 150);
  Frames(5);  // 5/60 s
  EXPECT_EQ(log, "");
  Frame();
  EXPECT_EQ(log, "begin ");
  EXPECT_TRUE(press->began());
  // Holding on for longer must not log a second begin.
  Frames(30);
  ui::stage::TouchEnd();
  EXPECT_EQ(log, "begin end ");
  EXPECT_EQ(clicks, 0);
  // A short press is a click.
  ui::stage::TouchBegin(150, 150);
  Frames(2);
  ui::stage::TouchEnd();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, "begin end ");
  // The host disposed mid-press ends the gesture without notifications.
  ui::stage::TouchBegin(150, 150);
  // Ten frames are past the trigger, so "begin " is logged once more before the host goes, and no
  // "end " may follow it.
  Frames(10);
  screen->Dispose();
  Frames(2);
  ui::stage::TouchEnd();
  EXPECT_EQ(log, "begin end begin ");
  EXPECT_TRUE(press->isDisposed());
}

TEST_F(UIToolkitWindow, ShowPutsTheWindowOnTheRootAndTheFirstShowInitialises) {
  struct Win : ui::Window {
    int inits = 0, hides = 0;
    void OnInit() override {
      ++inits;
      // Centring in OnInit works because the window has already taken its pane's size: x is (720 -
      // 200) / 2 = 260.
      Center();
    }
    void OnHide() override { ++hides; }
  };
  ui::Root::Instance().SetContentScale(720, 1280, 0);
  auto w = std::make_shared<Win>();
  auto pane = std::make_shared<ui::Component>();
  pane->SetSize(200, 100);
  w->setContentPane(pane);
  EXPECT_FLOAT_EQ(w->width(), 200);
  EXPECT_FALSE(w->isShowing());
  w->Show();
  EXPECT_TRUE(w->isShowing());
  EXPECT_EQ(w->parent(), &ui::Root::Instance());
  EXPECT_FLOAT_EQ(w->x(), 260);
  w->Hide();
  EXPECT_FALSE(w->isShowing());
  w->Hide();  // not on screen: nothing
  // A second way to show the window; it must not run OnInit again.
  ui::Root::Instance().ShowWindow(w.get());
  EXPECT_EQ(w->inits, 1);
  EXPECT_EQ(w->hides, 1);
  // The window owns its pane: disposing it disposes the pane and also takes the window off the
  // root.
  w->Dispose();
  EXPECT_TRUE(pane->isDisposed());
  EXPECT_EQ(ui::Root::Instance().numChildren(), 0);
}

TEST_F(UIToolkitPanel, APanelShowsAComponentOnItsEntityUntilTheEntityGoes) {
  AddTestPackage(R"("Tips": {"size": [140, 140], "opaque": false, "children": [{"name": "button_tips", "type": "button"}]})");
  auto* e = engine::Entity::Create("tips");
  auto* panel = e->AddComponent<ui::Panel>();
  panel->packageName = "T";
  panel->componentName = "Tips";
  // Set before any view exists, so the panel has to remember the value and let it override the
  // package's false when CreateUI() builds the view.
  panel->SetOpaque(true);
  panel->SetScale(0.05f);
  EXPECT_FLOAT_EQ(e->transform().localScale().y, 0.05f);
  panel->CreateUI();
  auto view = panel->ui();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->opaque());
  EXPECT_TRUE(view->GetChild<ui::Button>("button_tips"));
  // Calling it again keeps the existing view instead of building a second one.
  panel->CreateUI();
  EXPECT_EQ(panel->ui(), view);
  panel->SetOpaque(false);
  EXPECT_FALSE(view->opaque());
  EXPECT_FALSE(view->onStage());
  // The entity goes during the next frame. The local view pointer keeps the component's memory
  // alive, so its state can still be read afterwards.
  engine::Destroy(e);
  Frame();
  EXPECT_TRUE(view->isDisposed());

  // Built on its first frame otherwise; a missing package logs one line.
  auto* late = engine::Entity::Create("late")->AddComponent<ui::Panel>();
  late->packageName = "T";
  late->componentName = "Tips";
  auto* broken = engine::Entity::Create("broken")->AddComponent<ui::Panel>();
  broken->packageName = "Nope";
  broken->componentName = "Tips";
  ExpectError("UI panel 'broken': package 'Nope' is not added");
  Frame();
  EXPECT_TRUE(late->ui());
  EXPECT_FALSE(broken->ui());
  EXPECT_EQ(CountLogged(Level::Error, "UI panel"), 1u);
}

}  // namespace
