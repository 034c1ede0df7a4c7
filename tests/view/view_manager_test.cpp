#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view_test_fixture.h"

// Suites are named after the classes.
class ViewCacheManager : public test::ViewTest {};
class ViewManager : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Start();
  }
};
class WindowManager : public ViewManager {};

namespace {

using engine::log::Level;
namespace fgui = Tovu::FGUI;
using Tovu::Obj;
using Log = std::vector<std::string>;

Log& TheLog() { return test::LoggingView::Log(); }
Log Take() {
  Log out = std::move(TheLog());
  TheLog().clear();
  return out;
}

struct A : test::LoggingView {
  A() { tag = "A"; }
};
struct B : test::LoggingView {
  B() { tag = "B"; }
};
struct C : test::LoggingView {
  C() { tag = "C"; }
};
struct Unskinned : test::LoggingView {};
struct Broken : test::LoggingView {};
struct Dialog : fgui::BaseWindow {};

// A view whose hide hook runs whatever the test puts there.
struct Hooked : test::LoggingView {
  inline static std::function<void(Hooked&)> onHide;
  Hooked() { tag = "H"; }
  void OnHide() override {
    LoggingView::OnHide();
    if (auto hook = onHide) hook(*this);
  }
};

template <class T>
std::shared_ptr<T> ViewOf(const std::shared_ptr<fgui::IViewContext>& context) {
  return context ? std::dynamic_pointer_cast<T>(context->View()) : nullptr;
}

void ExpectShown(const std::shared_ptr<fgui::BaseViewFGUI>& view, bool shown) {
  EXPECT_EQ(view->IsVisiBle(), shown);
  EXPECT_EQ(view->IsEnable(), shown);
  EXPECT_EQ(view->DisplayViewSp()->visible(), shown);
}

}  // namespace

// ---------------------------------------------------------------- ViewCacheManager

TEST_F(ViewCacheManager, CreatingASingleViewTwiceReturnsTheFirstWithAWarning) {
  Start();
  auto skin = Register<A>("Screen");
  auto first = Cache().CreateView<A>(skin, true);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsSingletion());
  EXPECT_TRUE(ViewOf<A>(first)->IsSingletion());
  EXPECT_EQ(Take(), (Log{"A hidden"})) << "constructed, then hidden";
  EXPECT_EQ(Cache().CreateView<A>(skin, true), first);
  EXPECT_EQ(CountLogged(Level::Warning, "FGUI/V|V|Screen Single had created, return Single"), 1u);
  ExpectWarning("FGUI/V|V|Screen Single had created, return Single");
  EXPECT_EQ(Cache().GetSingleContext<A>(), first) << "without a message";
  EXPECT_EQ(CountLogged(Level::Warning, "Single had created"), 1u);
  EXPECT_EQ(Cache().GetSingleView<A>(), ViewOf<A>(first));
  auto plain = Cache().CreateView<A>(false);
  EXPECT_NE(plain, first);
  EXPECT_EQ(Cache().GetViewContext(plain->UID()), plain);
  EXPECT_EQ(Cache().Skin2Views().at("FGUI/V|V|Screen").size(), 2u);
  EXPECT_EQ(Cache().GetSingle("FGUI/V|V|Screen"), first);
  EXPECT_FALSE(Cache().GetViewContext(12345));
}

TEST_F(ViewCacheManager, NoSkinOrNoDisplayObjectCreatesNothing) {
  Start();
  Register<Broken>("Nothing");
  ExpectError("Unskinned has no view skin");
  ExpectError("UI package 'V' has no component 'Nothing'");
  ExpectError("Create FGUI/V|V|Nothing failed");
  EXPECT_FALSE(Cache().CreateView<Unskinned>(true));
  EXPECT_FALSE(Cache().GetSingleView<Unskinned>());
  EXPECT_FALSE(Cache().CreateView<Broken>(false));
  EXPECT_FALSE(Cache().GetSingleContext<Broken>());
  EXPECT_EQ(Cache().Count(), 0u);
  EXPECT_TRUE(Cache().Skin2Views().empty());
}

TEST_F(ViewCacheManager, DestroyingResetsDisposesAndUncaches) {
  Start();
  Register<A>("Screen");
  auto context = Cache().CreateView<A>(true);
  auto view = ViewOf<A>(context);
  view->Initialize();
  Take();
  Cache().DestroyView(context->UID());
  EXPECT_EQ(Take(), (Log{"A hidden", "A disabled"}));
  EXPECT_FALSE(view->IsInitialized());
  EXPECT_TRUE(view->IsDisposed());
  EXPECT_TRUE(view->DisplayViewSp()->isDisposed());
  EXPECT_FALSE(Cache().GetViewContext(context->UID()));
  EXPECT_FALSE(Cache().GetSingle("FGUI/V|V|Screen"));
  EXPECT_TRUE(Cache().Skin2Views().at("FGUI/V|V|Screen").empty()) << "the inner map stays";
  Cache().DestroyView(context->UID());  // no longer cached: nothing
  EXPECT_EQ(CountLogged(Level::Warning, ""), 0u);
}

TEST_F(ViewCacheManager, AStaleSingleViewLeavesTheNewSinglesEntryAlone) {
  Start();
  Register<A>("Screen");
  auto old = Stack().Push<A>();
  Cache().DestroyView(old);  // still on the stack
  auto fresh = Cache().GetSingleView<A>();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, old);
  Stack().Pop();  // destroys the stale view again: warnings only
  ExpectWarning("_isDisposed is true warning");
  ExpectWarning("_isInitialized is false warning");
  EXPECT_EQ(Cache().GetSingleView<A>(), fresh) << "still the one single view";
  EXPECT_EQ(Stack().Push<A>(), fresh);
  EXPECT_EQ(Cache().Count(), 1u);
}

TEST_F(ViewCacheManager, DestroyAllViewsSurvivesHooksThatDestroyOrCreateViews) {
  Start();
  Register<Hooked>("Screen");
  Register<B>("Panel");
  Register<C>("Dialog");
  auto hooked = Cache().GetSingleView<Hooked>();
  auto b = Cache().GetSingleView<B>();
  hooked->Initialize();
  b->Initialize();
  std::shared_ptr<C> made;
  // Destroys itself and the next view, and makes a new one, from its own hook.
  Hooked::onHide = [&](Hooked& self) {
    Hooked::onHide = nullptr;
    Cache().DestroyView(std::dynamic_pointer_cast<fgui::IView>(self.shared_from_this()));
    Cache().DestroyView(b);
    made = Cache().GetSingleView<C>();
  };
  const std::weak_ptr<Hooked> weak = hooked;
  hooked.reset();
  // The pass reaches b again after the hook destroyed it: warnings only.
  ExpectWarning("_isDisposed is true warning");
  ExpectWarning("_isInitialized is false warning");
  Cache().DestroyAllViews();
  EXPECT_TRUE(weak.expired()) << "let go once destroyed";
  EXPECT_TRUE(b->IsDisposed());
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->IsDisposed()) << "made during the pass: seen by the next one";
  EXPECT_EQ(Cache().Count(), 1u);
  EXPECT_EQ(Cache().GetSingleView<C>(), made);
  Cache().DestroyAllViews();
  EXPECT_EQ(Cache().Count(), 0u);
  EXPECT_TRUE(Cache().Skin2Views().empty());
}

TEST_F(ViewCacheManager, TheCachesExistBeforeInitializeAndASecondInitializeKeepsThem) {
  Cache().DestroyAllViews();  // before any Initialize
  EXPECT_EQ(Cache().Count(), 0u);
  Start();
  Register<A>("Screen");
  auto view = Cache().GetSingleView<A>();
  Cache().Initialize();
  ExpectWarning("ViewCacheManager initialised again; its caches are kept");
  EXPECT_EQ(Cache().GetSingleView<A>(), view);
  EXPECT_EQ(Cache().UILayer(), UILayer());
}

// ---------------------------------------------------------------- ViewManager

TEST_F(ViewManager, PushHidesTheTopAndPopDestroysItAndShowsTheOneBelow) {
  Register<A>("Screen");
  Register<B>("Panel");
  auto a = Stack().Push<A>(Obj(1));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetInitializeData(), Obj(1));
  EXPECT_EQ(Take(), (Log{"A hidden", "A shown", "A enabled", "A initialized"}));
  auto b = Stack().Push<B>();
  EXPECT_EQ(Take(),
            (Log{"B hidden", "A hidden", "A disabled", "B shown", "B enabled", "B initialized"}));
  EXPECT_EQ(Stack().StackCount(), 2);
  ExpectShown(a, false);
  ExpectShown(b, true);
  Stack().Pop();
  EXPECT_EQ(Take(), (Log{"B hidden", "B disabled", "A shown", "A enabled"}));
  EXPECT_TRUE(b->IsDisposed());
  EXPECT_FALSE(Cache().GetViewContext(b->UID()));
  ExpectShown(a, true);
  EXPECT_EQ(Stack().StackCount(), 1);
  EXPECT_EQ(Stack().Peek(), std::dynamic_pointer_cast<fgui::IView>(a));

  // With isHideLast false the view below stays up.
  auto again = Stack().Push<B>(Obj(), false);
  ASSERT_TRUE(again);
  EXPECT_NE(again, b) << "a destroyed single view is made again";
  ExpectShown(a, true);
  Stack().Pop();
  Stack().Pop();
  Take();
  Stack().Pop();  // empty: nothing
  EXPECT_TRUE(TheLog().empty());
}

TEST_F(ViewManager, PushWithDestroyLastPopsTheTopFirst) {
  Register<A>("Screen");
  Register<B>("Panel");
  Register<C>("Dialog");
  auto a = Stack().Push<A>();
  auto c = Stack().Push<C>();
  auto b = Stack().Push<B>(Obj(), true, true);
  EXPECT_TRUE(c->IsDisposed());
  ExpectShown(a, true);  // shown by the pop, and left up under B
  ExpectShown(b, true);
  EXPECT_EQ(Stack().StackCount(), 2);
}

TEST_F(ViewManager, PushingTheSameTypeTwiceOrAfterAKeepingPopLeavesItHidden) {
  Register<A>("Screen");
  Register<B>("Panel");
  auto a = Stack().Push<A>();
  EXPECT_EQ(Stack().Push<A>(), a);
  EXPECT_EQ(Stack().StackCount(), 2) << "the same view twice";
  EXPECT_EQ(CountLogged(Level::Warning, "_isInitialized is true warning"), 1u);
  ExpectWarning("_isInitialized is true warning");
  ExpectShown(a, false);
  Stack().DestroyAllViews();
  EXPECT_EQ(Stack().StackCount(), 0);
  EXPECT_EQ(Cache().Count(), 0u);

  a = Stack().Push<A>();
  auto b = Stack().Push<B>();
  Stack().Pop(false, false);
  EXPECT_TRUE(b->IsInitialized());
  EXPECT_TRUE(Cache().GetViewContext(b->UID()));
  ExpectShown(b, false);
  ExpectShown(a, true);
  EXPECT_EQ(Stack().Push<B>(), b);
  ExpectShown(a, false);
  ExpectShown(b, false);  // its Initialize only warned
  EXPECT_EQ(CountLogged(Level::Warning, "_isInitialized is true warning"), 2u);

  Stack().Pop(true, false);
  EXPECT_FALSE(b->IsInitialized());
  EXPECT_EQ(Stack().Push<B>(), b);
  ExpectShown(b, true);  // reset, so initialised again
}

TEST_F(ViewManager, ATypeThatCannotBeBuiltIsNeverPushedAndLeavesTheStackAsItWas) {
  Register<A>("Screen");
  Register<Broken>("Nothing");
  auto a = Stack().Push<A>();
  Take();
  ExpectError("Unskinned has no view skin");
  ExpectError("UI package 'V' has no component 'Nothing'");
  ExpectError("Create FGUI/V|V|Nothing failed");
  EXPECT_FALSE(Stack().Push<Unskinned>());
  EXPECT_FALSE(Stack().Push<Broken>(Obj(), true, true));
  EXPECT_EQ(Stack().StackCount(), 1);
  ExpectShown(a, true);
  EXPECT_TRUE(TheLog().empty()) << "the top view was not touched";
}

TEST_F(ViewManager, APopDuringAPushsHideIsSafe) {
  Register<Hooked>("Screen");
  Register<B>("Panel");
  auto hooked = Stack().Push<Hooked>();
  Hooked::onHide = [&](Hooked&) {
    Hooked::onHide = nullptr;
    Stack().Pop();
  };
  const std::weak_ptr<Hooked> weak = hooked;
  hooked.reset();
  auto b = Stack().Push<B>();
  ASSERT_TRUE(b);
  EXPECT_TRUE(weak.expired()) << "popped and destroyed from its own hide";
  EXPECT_EQ(Stack().StackCount(), 1);
  EXPECT_EQ(Stack().Peek(), std::dynamic_pointer_cast<fgui::IView>(b));
  ExpectShown(b, true);
}

TEST_F(ViewManager, AClearOfTheUIRootBetweenTwoPushesPutsTheNextViewOnANewLayer) {
  Register<A>("Screen");
  Register<B>("Panel");
  auto a = Stack().Push<A>();
  const auto oldLayer = UILayer();
  ui::Root::Instance().RemoveChildren(0, -1, true);  // the screen stack's Clear
  EXPECT_TRUE(a->DisplayViewSp()->isDisposed());
  auto b = Stack().Push<B>();
  ASSERT_TRUE(b);
  EXPECT_EQ(a->IsVisiBle(), false) << "a disposed component takes the hide quietly";
  auto layer = UILayer();
  EXPECT_NE(layer, oldLayer);
  EXPECT_EQ(b->DisplayViewSp()->parent(), layer.get());
  EXPECT_TRUE(b->DisplayViewSp()->IsVisibleInTree());
  Stack().Pop();
  ExpectShown(b, false);
  EXPECT_EQ(a->IsVisiBle(), true);
}

// ---------------------------------------------------------------- WindowManager

TEST_F(WindowManager, WindowsAreNeverSingleAndDestroyAllWindowsLeavesOtherViews) {
  Register<Dialog>("Dialog");
  Register<A>("Screen");
  auto a = Stack().Push<A>();
  auto w1 = Windows().CreateWindow<Dialog>();
  auto w2 = Windows().CreateWindow<Dialog>();
  ASSERT_TRUE(w1 && w2);
  EXPECT_NE(w1->UID(), w2->UID());
  EXPECT_FALSE(w1->IsSingletion());
  EXPECT_EQ(Windows().GetWindow(w1->UID()), w1);
  EXPECT_EQ(Windows().GetWindow(w2->UID()), w2);
  EXPECT_FALSE(Windows().GetWindow(a->UID())) << "not a window";
  EXPECT_EQ(ui::Root::Instance().numChildren(), 5) << "three layers and two windows";

  Windows().DestroyWindow(w1->UID());
  EXPECT_TRUE(w1->IsDisposed());
  EXPECT_FALSE(w1->DisplayWindow()->isShowing());
  Windows().DestroyAllWindows();
  EXPECT_TRUE(w2->IsDisposed());
  EXPECT_FALSE(Windows().GetWindow(w2->UID()));
  EXPECT_EQ(Cache().Count(), 1u);
  EXPECT_FALSE(a->IsDisposed());
  EXPECT_EQ(ui::Root::Instance().numChildren(), 3);

  ExpectError("Tovu::FGUI::BaseWindow has no view skin");
  EXPECT_FALSE(Windows().CreateWindow<fgui::BaseWindow>());
}
