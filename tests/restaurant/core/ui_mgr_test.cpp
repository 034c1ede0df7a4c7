/*
 * Drives the screen stack with recording screens and checks the order in which it hides, shows and
 * destroys them. Screen writes a line to the fixture's log from Show, Hide and Destroy, and
 * ExpectLog compares that log and empties it, so a test reads as steps with the calls they caused.
 * StackTest makes a main camera before the stack, because creating the stack attaches the UI
 * camera to it. Later tests turn to the screen base class (bound view parts, the lifetime of
 * handlers, timers and routines), then to camera stacking and the view framework.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/ui_driver.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/scene_objects.h"
#include "restaurant/core/ui_framework.h"
#include "restaurant/core/ui_mgr.h"
#include "support/engine_fixture.h"
#include "view/view_manager.h"

using engine::log::Level;
using ScreenBase = Tovu::Restaurant::BaseUI;
using Tovu::Restaurant::UIMode;
using Driver = test::UIDriver;
using Stack = Tovu::Restaurant::UIMGR;

namespace {

// A screen that records what the stack does to it.
struct Screen : ScreenBase {
  // Borrowed pointer to the fixture's log: the screens of a test write into one sequence, so their
  // order relative to one another can be checked.
  std::vector<std::string>* log;
  Screen(std::string n, std::vector<std::string>* l, bool guide = false, const char* component = "UI_FullScreen_Updater")
      : log(l) {
    // The name is set before BuildView because the error line for a missing component begins with
    // it, as the screen "Broken" shows further down.
    name = std::move(n);
    isGuide = guide;
    BuildView(Tovu::Restaurant::UIMGR::packgeName, component);
  }
  // In these three overrides the base runs first, so an entry in the log means that the base call
  // has already returned.
  void Destroy() override {
    ScreenBase::Destroy();
    log->push_back("destroy " + name);
  }
  void Show() override {
    ScreenBase::Show();
    log->push_back("show " + name);
  }
  void Hide() override {
    ScreenBase::Hide();
    log->push_back("hide " + name);
  }
};

// The resource bar stays up: its Hide does nothing.
struct Bar : Screen {
  explicit Bar(std::vector<std::string>* l) : Screen("ResourceBarUI", l, false, "UI_FullScreen_ResBar") {}
  // Leaves out Screen::Hide on purpose: the view stays visible, yet the log still shows that the
  // stack made the call.
  void Hide() override { log->push_back("hide(kept) " + name); }
};

class StackTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // Has to exist before Stack::Instance(): creating the stack puts the UI camera on this
    // camera's stack, and without a main camera InitCameraStack logs an error.
    engine::Entity* cam = engine::Entity::Create("MainCamera");
    cam->setTag("MainCamera");
    mainCamera = cam->AddComponent<engine::Camera>();
    if (CreateStack()) Stack::Instance();  // the package comes with the stack
  }
  // Called from SetUp, when the object is fully constructed, so an override takes effect.
  // UIFrameWork returns false to start without a stack.
  virtual bool CreateStack() { return true; }
  std::shared_ptr<Screen> Make(const std::string& name, bool guide = false) {
    return std::make_shared<Screen>(name, &log, guide);
  }
  Stack& S() { return Stack::Instance(); }
  void ExpectLog(std::vector<std::string> expected) {
    EXPECT_EQ(log, expected);
    // Emptied after the comparison, so the next expectation covers just the calls made since this
    // one.
    log.clear();
  }
  engine::Camera* mainCamera = nullptr;
  std::vector<std::string> log;
};

}  // namespace

// These suite classes share their names with the classes under test, which is why the tested ones
// are reached through the aliases Stack and ScreenBase or by their full names.
class UIMGR : public StackTest {};
class BaseUI : public StackTest {};
class SceneObjects : public StackTest {};
class UIFrameWork : public StackTest {
  bool CreateStack() override { return false; }
};

TEST_F(UIMGR, CreatingTheStackSetsTheUIDefaultsOnce) {
  Stack& s = S();
  EXPECT_EQ(&Stack::Instance(), &s);
  ui::Root::Instance().SetScreenSize(1080, 1920);
  EXPECT_EQ(ui::DefaultFont(), "Font/impact");
  EXPECT_EQ(ui::Root::Instance().designWidth(), 720);
  EXPECT_EQ(ui::Root::Instance().designHeight(), 1280);
  // 1080 / 720 and 1920 / 1280 are both 1.5, so the factor is the same whichever side the scaling
  // follows.
  EXPECT_FLOAT_EQ(ui::Root::Instance().contentScaleFactor(), 1.5f);
  ASSERT_TRUE(ui::Package::GetByName(Stack::packgeName));
  EXPECT_EQ(ui::Package::GetByName("Hollowmere")->resourcePath(), "FGUI/Hollowmere");
  engine::Camera* stage = ui::stage::StageCamera();
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->renderType, engine::Camera::RenderType::Overlay);
  ASSERT_EQ(mainCamera->cameraStack.size(), 1u);
  EXPECT_EQ(mainCamera->cameraStack[0].get(), stage);
  // Being in the persistent scene, the UI camera survives a scene load. The UIFrameWork route,
  // tested near the end, does not put it there.
  EXPECT_EQ(stage->entity().scene(), engine::scenes::kPersistentScene);
  EXPECT_TRUE(s.uilist().empty());
}

TEST_F(UIMGR, PushingANameOnTheStackDestroysTheOlderScreenFirst) {
  auto bar = std::make_shared<Bar>(&log);
  S().Push(bar, UIMode::HIDE);
  auto main = Make("MainUI");
  S().Push(main, UIMode::NONE);
  auto first = Make("MachineUI");
  S().Push(first, UIMode::HIDE);
  // The two pushes before this one logged nothing: the bar had no screen below it to hide, and
  // NONE leaves the screen below alone.
  ExpectLog({"hide MainUI"});
  // The older one was the top: after it goes, the mode applies to the screen below it.
  S().Push(Make("MachineUI"), UIMode::HIDE);
  ExpectLog({"destroy MachineUI", "hide MainUI"});
  // first still holds the replaced screen, so its view can be examined after the stack has let it
  // go.
  EXPECT_TRUE(first->view->isDisposed());
  EXPECT_EQ(Driver::StackNames(), (std::vector<std::string>{"ResourceBarUI", "MainUI", "MachineUI"}));
  // The views are on the root in push order, the newest topmost.
  ASSERT_EQ(ui::Root::Instance().numChildren(), 3);
  EXPECT_EQ(ui::Root::Instance().GetChildAt(2), S().uilist().back()->view);
  // DESTROY takes the screen below off the stack.
  S().Push(Make("DeptUI"), UIMode::DESTROY);
  // One destroy and no hide: with DESTROY the screen below is removed instead of being hidden, and
  // MainUI under it is left as it was.
  ExpectLog({"destroy MachineUI"});
  EXPECT_EQ(Driver::StackNames(), (std::vector<std::string>{"ResourceBarUI", "MainUI", "DeptUI"}));
}

TEST_F(UIMGR, GuideOverlaysArePassedOverByHidePopAndShow) {
  S().Push(std::make_shared<Bar>(&log), UIMode::HIDE);
  auto main = Make("MainUI");
  S().Push(main, UIMode::NONE);
  auto mask = Make("GuideMaskUI", true);
  S().Push(mask, UIMode::NONE);
  log.clear();
  // The search for a screen to hide starts below the new one and passes GuideMaskUI, so MainUI is
  // hidden although it is not directly beneath.
  S().Push(Make("MachineUI"), UIMode::HIDE);
  ExpectLog({"hide MainUI"});
  EXPECT_FALSE(main->view->visible());
  EXPECT_TRUE(mask->view->visible());
  // MachineUI goes first, then the nearest ordinary screen below it is shown again. The mask lying
  // between them gets neither call.
  S().Pop();
  ExpectLog({"destroy MachineUI", "show MainUI"});
  EXPECT_TRUE(main->view->visible());
  EXPECT_EQ(Driver::StackNames(), (std::vector<std::string>{"ResourceBarUI", "MainUI", "GuideMaskUI"}));
  // Delete reaches an overlay that Pop never would.
  S().Delete("GuideMaskUI");
  ExpectLog({"destroy GuideMaskUI"});
  EXPECT_EQ(Driver::StackNames(), (std::vector<std::string>{"ResourceBarUI", "MainUI"}));
}

TEST_F(UIMGR, HidingDirectlyAboveTheResourceBarLeavesItVisible) {
  auto bar = std::make_shared<Bar>(&log);
  S().Push(bar, UIMode::HIDE);
  S().Push(Make("UpdaterUI"), UIMode::HIDE);
  // The stack does call Hide on the bar; the bar stays up because its own override leaves the view
  // alone, not because the stack skips it.
  ExpectLog({"hide(kept) ResourceBarUI"});
  EXPECT_TRUE(bar->view->visible());
}

TEST_F(UIMGR, PopAndShowLastOverOnlyOverlaysDoNothing) {
  S().Push(Make("GuideUI", true), UIMode::NONE);
  S().Push(Make("GuideMaskUI", true), UIMode::NONE);
  S().Pop();
  S().ShowLast();
  S().Delete("Nope");
  ExpectLog({});
  EXPECT_EQ(S().uilist().size(), 2u);
  // SafePop of a name that is not there still shows the topmost ordinary screen.
  S().Push(Make("MainUI"), UIMode::NONE);
  // Puts an overlay on top, so the show that follows has to pass it to reach MainUI.
  S().Push(Make("GuideFingerUI", true), UIMode::NONE);
  log.clear();
  S().SafePop("TaskUI");
  ExpectLog({"show MainUI"});
  // An empty stack: nothing at all.
  S().Clear();
  // Clear has just logged a destroy for the four screens on the stack; those lines must go before
  // the calls on the empty stack are checked.
  log.clear();
  S().Pop();
  S().SafePop("MainUI");
  S().ShowLast();
  ExpectLog({});
}

TEST_F(UIMGR, GetUIFindsTheFirstScreenOfANameOrLogs) {
  auto a = Make("MainUI");
  S().Push(a, UIMode::NONE);
  S().Push(Make("GuideUI", true), UIMode::NONE);
  EXPECT_EQ(S().GetUI("MainUI"), a);
  EXPECT_EQ(S().GetUI<Screen>("GuideUI")->name, "GuideUI");
  ExpectError("GetUI MachineUI");
  EXPECT_EQ(S().GetUI("MachineUI"), nullptr);
  // One failed lookup gives one line; the two successful lookups above add none.
  EXPECT_EQ(CountLogged(Level::Error, "GetUI MachineUI"), 1u);
}

TEST_F(UIMGR, ClearDestroysEveryScreenOnceBottomFirstAndEmptiesTheRoot) {
  // Comes before the screens are made, since Listening registers with the bus in its constructor.
  Tovu::Restaurant::EventManager::Instance()->Initialize();
  // A screen with a bus registration of its own, to show what happens to a handler whose screen
  // ended in the middle of a frame.
  struct Listening : Screen {
    Tovu::Restaurant::EventOwner owner;
    int heard = 0;
    Listening(std::vector<std::string>* l) : Screen("MainUI", l) {
      Tovu::Restaurant::EventManager::Instance()->RegisterEvent("REFRESH_TASK_LIST", owner, [this](auto*) { ++heard; });
    }
    void Destroy() override {
      Screen::Destroy();
      Tovu::Restaurant::EventManager::Instance()->UnRegisterEvent("REFRESH_TASK_LIST", owner);
    }
  };
  S().Push(std::make_shared<Bar>(&log), UIMode::HIDE);
  // Kept in a local pointer for two reasons: heard is read after Clear has dropped the stack's
  // reference, and the handler captures a raw this, so the object must still exist when the event
  // is sent in the same frame.
  auto main = std::make_shared<Listening>(&log);
  S().Push(main, UIMode::NONE);
  S().Push(Make("GuideUI", true), UIMode::NONE);
  ui::Root::Instance().AddChild(std::make_shared<ui::Component>());  // not a screen's view
  log.clear();
  S().Clear();
  ExpectLog({"destroy ResourceBarUI", "destroy MainUI", "destroy GuideUI"});
  EXPECT_TRUE(S().uilist().empty());
  // The plain component added above was not put there by the stack. A count of 0 shows that Clear
  // empties the root itself and does not merely take away the views of its screens.
  EXPECT_EQ(ui::Root::Instance().numChildren(), 0);
  EXPECT_TRUE(main->view->isDisposed());
  // The unregistration takes effect on the next frame; the screen is still safe to call.
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage("REFRESH_TASK_LIST");
  EXPECT_EQ(main->heard, 1);
  // One frame lets the pending removal happen; the next event then finds no handler and heard
  // stays at 1.
  Frame();
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage("REFRESH_TASK_LIST");
  EXPECT_EQ(main->heard, 1);
  S().Clear();
  ExpectLog({});  // nothing is destroyed twice
}

TEST_F(UIMGR, AScreenMayDestroyItselfInItsOwnClickAndInAGameEventItHandles) {
  Tovu::Restaurant::EventManager::Instance()->Initialize();
  // Ends itself from inside its own callbacks, the case in which the stack drops its reference
  // while one of the object's handlers is still running.
  struct Closing : Screen {
    Tovu::Restaurant::EventOwner owner;
    std::string after;
    // Keeps the text field reachable after the view is disposed, so that the handler can try to
    // write to it.
    std::shared_ptr<ui::TextField> timer;
    explicit Closing(std::vector<std::string>* l) : Screen("MainUI", l, false, "UI_FullScreen_Main") {
      timer = view->GetChild<ui::TextField>("text_timer");
      // Two listeners sit on one button. The first closes the screen and sets after to "MainUI
      // closed"; the second would make it "MainUI closed twice" if the button went on calling its
      // listeners.
      view->GetChild<ui::Button>("button_setting")->onClick().Add([this] {
        Stack::Instance().SafePop("MainUI");
        after = name + " closed";  // the object outlives its own handler
      });
      view->GetChild<ui::Button>("button_setting")->onClick().Add([this] { after += " twice"; });
      // The handler captures a raw this, so the registration must not outlast the screen; Destroy
      // withdraws it with the same owner.
      Tovu::Restaurant::EventManager::Instance()->RegisterEvent("UI_FADE_OUT", owner, [this](auto*) {
        Stack::Instance().Pop();
        after = name + " faded";
        timer->setText("x");  // a disposed view ignores it
      });
    }
    void Destroy() override {
      Screen::Destroy();
      Tovu::Restaurant::EventManager::Instance()->UnRegisterEvent("UI_FADE_OUT", owner);
    }
  };
  // Weak, so that the test does not itself keep the screen alive and can see when it is released.
  std::weak_ptr<Closing> watch;
  {
    // The local shared pointer ends with this block. From then on the screen lives by the
    // references that the stack and the framework hold.
    auto s = std::make_shared<Closing>(&log);
    watch = s;
    S().Push(s, UIMode::NONE);
  }
  EXPECT_TRUE(Driver::Click("MainUI", "button_setting"));
  // The stack has already let the screen go, but it must still exist right after the click. ASSERT
  // stops the test here if it does not, because the next line dereferences watch.lock().
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(watch.lock()->after, "MainUI closed");  // a disposed button runs no more listeners
  EXPECT_TRUE(S().uilist().empty());
  Frames(2);
  EXPECT_TRUE(watch.expired());  // released once nothing can reach it any more

  {
    auto s = std::make_shared<Closing>(&log);
    watch = s;
    S().Push(s, UIMode::NONE);
  }
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage("UI_FADE_OUT");
  EXPECT_EQ(watch.lock()->after, "MainUI faded");
  EXPECT_NE(watch.lock()->timer->text(), "x");
  EXPECT_TRUE(S().uilist().empty());
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage("UI_FADE_OUT");  // same frame: still registered
  Frames(2);
  EXPECT_TRUE(watch.expired());
  Tovu::Restaurant::EventManager::Instance()->SendEventMessage("UI_FADE_OUT");
  // Two entries for two screens, one closed by the click and one by the event. The event repeated
  // in the same frame met an empty stack, and the one sent after the release reached no handler.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy MainUI", "destroy MainUI"}));
}

TEST_F(UIMGR, TheSameScreenPushedAgainMovesToTheTopWithoutBeingDestroyed) {
  auto main = Make("MainUI");
  S().Push(main, UIMode::NONE);
  S().Push(Make("MachineUI"), UIMode::NONE);
  log.clear();
  // main is already on the stack, and being the same object decides the case: a different screen
  // named MainUI would cause this one to be destroyed, as happened with the two MachineUI screens
  // above.
  S().Push(main, UIMode::HIDE);
  // Once main has moved to the top, MachineUI is the screen directly below it, so the mode HIDE
  // falls on MachineUI.
  ExpectLog({"hide MachineUI"});
  EXPECT_EQ(Driver::StackNames(), (std::vector<std::string>{"MachineUI", "MainUI"}));
  EXPECT_FALSE(main->view->isDisposed());
  ExpectError("Push: no screen");
  // A null screen costs an error line and leaves the two screens on the stack.
  S().Push(nullptr, UIMode::HIDE);
  EXPECT_EQ(S().uilist().size(), 2u);
}

TEST_F(BaseUI, TheViewComesFromThePackageFullScreenAndFollowsShowHideDestroy) {
  ui::Root::Instance().SetScreenSize(720, 1440);
  auto s = Make("MainUI");
  ASSERT_TRUE(s->view);
  EXPECT_EQ(s->view->packageURL(), "ui://Hollowmere/UI_FullScreen_Updater");
  EXPECT_FLOAT_EQ(s->view->height(), ui::Root::Instance().height());
  s->Hide();
  EXPECT_FALSE(s->view->visible());
  s->Show();
  EXPECT_TRUE(s->view->visible());
  s->Destroy();
  EXPECT_TRUE(s->view->isDisposed());
  s->Destroy();  // a second dispose does nothing
  // Show on a destroyed screen is tolerated and does not bring its view back.
  s->Show();
  EXPECT_TRUE(s->view->isDisposed());
  // A component the package lacks: no view, one error line, and the screen still works.
  ExpectError("Broken: the UI package Hollowmere has no component UI_Missing; the screen stands without a view");
  auto broken = std::make_shared<Screen>("Broken", &log, false, "UI_Missing");
  // The view is null, so the push and pop that follow also cover a screen with nothing to add to
  // the root or take from it.
  EXPECT_EQ(broken->view, nullptr);
  S().Push(broken, UIMode::HIDE);
  S().Pop();
  EXPECT_TRUE(S().uilist().empty());
}

namespace {
// The updater's component, with the parts a screen of it binds: two children and a
// controller it has, one of each kind it lacks.
struct Bound : ScreenBase {
  std::shared_ptr<ui::ProgressBar> pb;
  std::shared_ptr<ui::TextField> text_version;
  std::shared_ptr<ui::Controller> c1;
  std::shared_ptr<ui::TextField> nope;
  std::shared_ptr<ui::Controller> pages;
  std::shared_ptr<ui::Transition> in;
  // An empty second argument stands for the field's own name: pb binds the child pb, while
  // text_version binds the child version. The pointer type of the field decides whether a child, a
  // controller or a transition is looked up.
  FGUI_BINDINGS(Bound, FGUI_FIELD(pb, ""), FGUI_FIELD(text_version, "version"), FGUI_FIELD(c1, ""), FGUI_FIELD(nope, ""),
                FGUI_FIELD(pages, "c9"), FGUI_FIELD(in, ""))
  Bound() {
    name = "Bound";
    // Called in the constructor body, when the fields it fills are already constructed. From a
    // base constructor they would not exist yet, and their own initialization would follow later.
    BuildView(Stack::packgeName, "UI_FullScreen_Updater");
  }
};

// The main screen's component, binding a transition of one of its children.
struct Nested : ScreenBase {
  std::shared_ptr<ui::Transition> breath, lost;
  // A dot leads through a child: button_manage.breath is the transition breath of the child
  // button_manage. If the child is missing, the error names the whole path and the field stays
  // null.
  FGUI_BINDINGS(Nested, FGUI_FIELD(breath, "button_manage.breath"), FGUI_FIELD(lost, "button_nope.breath"))
  Nested() {
    name = "Nested";
    BuildView(Stack::packgeName, "UI_FullScreen_Main");
  }
};

// Counts what it started, for as long as it runs.
struct Busy : ScreenBase {
  int events = 0, ticks = 0, onces = 0, steps = 0;
  Busy() {
    name = "Busy";
    // The callbacks here and the routine all use a raw this, so none may run once the object is
    // gone. Busy has no clean-up of its own and relies on the base class for that.
    On("PING", [this](const std::vector<Tovu::Obj>*) { ++events; });
    Every(0.1f, [this] { ++ticks; }, 0.0f);
    Once(0.5f, [this] { ++onces; });
    StartRoutine(Step(), "Busy");
  }
  // A coroutine without an end: it counts a step, waits for the next frame and starts over, so it
  // runs until something outside stops it.
  engine::Routine Step() {
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
    }
  }
};
}  // namespace

TEST_F(BaseUI, BuildingBindsTheDeclaredPartsAndNamesEachOneTheComponentLacks) {
  for (const char* missing : {"Bound: UI_FullScreen_Updater has no child nope",
                              "Bound: UI_FullScreen_Updater has no controller c9",
                              "Bound: UI_FullScreen_Updater has no transition in"})
    ExpectError(missing);
  auto s = std::make_shared<Bound>();
  // Missing parts do not stop the build: the view stands, and the fields whose parts exist are
  // filled.
  ASSERT_TRUE(s->view);
  EXPECT_EQ(s->pb, s->view->GetChild("pb"));
  EXPECT_EQ(s->text_version, s->view->GetChild("version"));
  EXPECT_EQ(s->c1, s->view->GetController("c1"));
  EXPECT_FALSE(s->nope || s->pages || s->in);
  // Three missing parts give three lines; the parts that were found add none.
  EXPECT_EQ(CountLogged(Level::Error, ""), 3u);

  ExpectError("Nested: UI_FullScreen_Main has no transition button_nope.breath");
  auto nested = std::make_shared<Nested>();
  EXPECT_EQ(nested->breath, nested->view->GetChild<ui::Component>("button_manage")->GetTransition("breath"));
  EXPECT_FALSE(nested->lost);
}

TEST_F(BaseUI, DestroyEndsEveryHandlerTimerAndRoutineTheScreenStarted) {
  auto* bus = Tovu::Restaurant::EventManager::Instance();
  bus->Initialize();
  auto s = std::make_shared<Busy>();
  EXPECT_EQ(s->steps, 1);  // a routine's first step runs at its start
  Frames(60);
  bus->SendEventMessage("PING");
  EXPECT_EQ(s->events, 1);
  // A lower bound, because the exact number depends on how the frame times fall against the 0.1 s
  // interval.
  EXPECT_GT(s->ticks, 5);
  EXPECT_EQ(s->onces, 1);
  // The counts at the moment of Destroy; they must be unchanged 60 frames later.
  const int ticks = s->ticks, steps = s->steps;
  s->Destroy();
  bus->SendEventMessage("PING");  // the removal from the bus waits for the next frame
  Frames(60);
  bus->SendEventMessage("PING");
  // Still 1, although one of the two events came while the registration was on the bus. A handler
  // added through On is therefore silenced by Destroy at once, unlike the direct RegisterEvent in
  // the Clear test, which was still heard in that frame.
  EXPECT_EQ(s->events, 1);
  EXPECT_EQ(s->ticks, ticks);
  EXPECT_EQ(s->steps, steps);
  EXPECT_FALSE(bus->HasListeners("PING"));

  // A screen dropped without Destroy stops as well: nothing of it runs after it is gone.
  auto dropped = std::make_shared<Busy>();
  std::weak_ptr<Busy> gone = dropped;
  // Drops the last strong pointer the test holds. That the weak pointer has expired by the end
  // shows that no timer, routine or handler was keeping the screen alive.
  dropped.reset();
  Frames(60);
  bus->SendEventMessage("PING");
  EXPECT_TRUE(gone.expired());
}

TEST_F(SceneObjects, InitCameraStackNeedsBothCamerasAndLeavesAFilledStackAlone) {
  // The stack's creation prepared the cameras once.
  engine::Camera* stage = ui::stage::StageCamera();
  // Puts another camera in place of the UI camera, so that leaving the stack alone can be told
  // apart from filling it again.
  mainCamera->cameraStack.clear();
  auto* other = engine::Entity::Create("Other")->AddComponent<engine::Camera>();
  mainCamera->cameraStack.emplace_back(other);
  Tovu::Restaurant::SceneObjects::InitCameraStack();
  ASSERT_EQ(mainCamera->cameraStack.size(), 1u);
  EXPECT_EQ(mainCamera->cameraStack[0].get(), other);
  // A destroyed camera in the stack counts as none.
  engine::DestroyNow(&other->entity());
  Tovu::Restaurant::SceneObjects::InitCameraStack();
  ASSERT_EQ(mainCamera->cameraStack.size(), 1u);
  EXPECT_EQ(mainCamera->cameraStack[0].get(), stage);
  Tovu::Restaurant::SceneObjects::InitCameraStack();
  EXPECT_EQ(mainCamera->cameraStack.size(), 1u);  // never twice

  // Without a main camera: the error line and no change.
  stage->renderType = engine::Camera::RenderType::Base;
  // The camera goes with its entity, so mainCamera must not be dereferenced from here on.
  engine::DestroyNow(&mainCamera->entity());
  ExpectError("InitCameraStack");
  Tovu::Restaurant::SceneObjects::InitCameraStack();
  EXPECT_EQ(stage->renderType, engine::Camera::RenderType::Base);
  EXPECT_EQ(CountLogged(Level::Error, "InitCameraStack"), 1u);
}

TEST_F(UIFrameWork, InitializeSetsTheFontAndTheOverlayCheckKeepsQuiet) {
  Tovu::Restaurant::UIFrameWork::Initialize();
  EXPECT_EQ(ui::DefaultFont(), "Font/impact");
  Tovu::Restaurant::UIFrameWork::Clear();
  ui::Root::Instance();  // the stage camera comes with the root
  engine::Camera* stage = ui::stage::StageCamera();
  Tovu::Restaurant::UIFrameWork::CheckCameraStackForOverlay();
  EXPECT_EQ(stage->renderType, engine::Camera::RenderType::Overlay);
  ASSERT_EQ(mainCamera->cameraStack.size(), 1u);
  EXPECT_NE(stage->entity().scene(), engine::scenes::kPersistentScene);  // not kept across loads
  // The same situation makes InitCameraStack log an error in the test above; this check has to
  // stay silent.
  engine::DestroyNow(&mainCamera->entity());
  Tovu::Restaurant::UIFrameWork::CheckCameraStackForOverlay();  // no line without cameras
  EXPECT_EQ(CountLogged(Level::Error, ""), 0u);
}

namespace {
// An empty view type that serves as a key: RegistViewSkin ties it to a component of the package,
// and Push finds the skin by the type. The registration therefore has to come before the push.
struct ResBarView : Tovu::FGUI::BaseViewFGUI {};
}  // namespace

TEST_F(UIFrameWork, InitializeStartsTheViewFrameworkAndClearDestroysItsViews) {
  Tovu::Restaurant::UIFrameWork::Initialize();
  ui::Root& root = ui::Root::Instance();
  EXPECT_EQ(root.designWidth(), 720) << "the shipped UI settings";
  ASSERT_EQ(root.numChildren(), 3);
  EXPECT_EQ(root.GetChildAt(1)->name(), "UI");
  Tovu::FGUI::ViewSkinLibrary::Instance()->RegistViewSkin<ResBarView>(
      std::make_shared<Tovu::FGUI::ViewSkinFGUI>("FGUI/Hollowmere", "Hollowmere", "UI_FullScreen_ResBar"));
  auto view = Tovu::FGUI::ViewManager::Instance()->Push<ResBarView>();
  ASSERT_TRUE(view);
  // The view hangs under child 1, the layer named UI, and not directly on the root. That is why
  // destroying it leaves the root's three children in place.
  EXPECT_EQ(view->DisplayViewSp()->parent(), root.GetChildAt(1).get());
  Tovu::Restaurant::UIFrameWork::Clear();
  EXPECT_EQ(Tovu::FGUI::ViewManager::Instance()->StackCount(), 0);
  EXPECT_TRUE(view->IsDisposed());
  EXPECT_EQ(root.numChildren(), 3) << "the layers stay";
}
