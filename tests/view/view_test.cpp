#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "view/fgui_skin_helper.h"
#include "view_test_fixture.h"

// Suites are named after the classes.
class ViewContext : public test::ViewTest {};
class BaseView : public test::ViewTest {};
class BaseWindow : public test::ViewTest {};

namespace {

using engine::log::Level;
namespace fgui = Tovu::FGUI;
using Tovu::Obj;
using Helper = fgui::FGUISkinHelper;

// A child view over the "counter" panel.
struct CounterView : test::LoggingView {
  std::shared_ptr<ui::TextField> num;
  CounterView() { tag = "counter"; }
  FGUI_BINDINGS_FROM(CounterView, fgui::BaseViewFGUI, FGUI_FIELD(num, ""))
};

struct ScreenView : test::LoggingView {
  std::shared_ptr<ui::TextField> title;
  std::shared_ptr<CounterView> counter;
  ScreenView() { tag = "screen"; }
  FGUI_BINDINGS(ScreenView, FGUI_FIELD(title, ""), FGUI_FIELD(counter, ""))
};

struct DialogWindow : fgui::BaseWindow {
  std::shared_ptr<ui::TextField> title;
  FGUI_BINDINGS(DialogWindow, FGUI_FIELD(title, ""))
};

}  // namespace

TEST_F(ViewContext, EveryContextDrawsItsOwnIdentifierAndATypedOneSharesItsDisplay) {
  fgui::ViewContext<> a, b;
  EXPECT_GE(a.UID(), 1);
  EXPECT_EQ(b.UID(), a.UID() + 1);
  EXPECT_EQ(a.UIDGenerator()->UID(), a.UID());
  EXPECT_FALSE(a.IsSingletion());
  EXPECT_FALSE(a.DisplayViewObj());

  fgui::ViewContext<ui::Component> typed;
  auto panel = std::make_shared<ui::Component>();
  typed.DisplayViewSpecific(panel);
  EXPECT_EQ(Helper::ElementOf(typed.DisplayViewObj()), panel);
  auto other = std::make_shared<ui::Component>();
  typed.DisplayViewObj(Helper::ElementValue(other));
  EXPECT_EQ(typed.DisplayViewSpecific(), other) << "one value through either face";
  EXPECT_EQ(typed.DHDisplayView().get(),
            static_cast<Tovu::DataHolder<>*>(typed.DHDisplayViewSpecific().get()));
  EXPECT_THROW(typed.DisplayViewObj(Obj(3)), Tovu::InvalidCast);
  typed.DisplayViewObj(Obj());
  EXPECT_FALSE(typed.DisplayViewSpecific());
}

TEST_F(BaseView, AViewWithoutAContextHasNoIdentifierAndNoDisplay) {
  auto view = std::make_shared<ScreenView>();
  EXPECT_EQ(view->UID(), -1);
  EXPECT_FALSE(view->UIDGenerator());
  EXPECT_FALSE(view->DisplayViewObj());
  EXPECT_FALSE(view->DisplayViewSp());
  EXPECT_FALSE(view->FindHierarchyByUID(5));
  EXPECT_EQ(view->FindHierarchyByUID(Tovu::SimpleUID::FitAlways_UID),
            std::dynamic_pointer_cast<fgui::IHierarchy>(view));
  ExpectWarning("FitAlwaysUID fit invalid :-1 uid2 : -227");
  view->Construct();  // nothing to bind, nothing to put on a layer
  view->Initialize();
  view->Dispose();
  EXPECT_EQ(test::LoggingView::Log(),
            (std::vector<std::string>{"screen shown", "screen enabled", "screen initialized"}));
}

TEST_F(BaseView, ATopLevelViewSitsCentredOnTheUILayerAndFollowsItsSize) {
  Start();
  Register<ScreenView>("Screen");
  auto context = Cache().CreateView<ScreenView>(false);
  ASSERT_TRUE(context);
  auto view = std::dynamic_pointer_cast<ScreenView>(context->View());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->UID(), context->UID());
  EXPECT_EQ(view->GetViewContextBinded(), context);
  auto component = ComponentOf(view);
  ASSERT_TRUE(component);
  EXPECT_EQ(component->parent(), UILayer().get());
  EXPECT_EQ(UILayer()->GetChildAt(UILayer()->numChildren() - 1), component) << "the last child";
  EXPECT_FLOAT_EQ(component->x(), std::trunc((UILayer()->width() - 400) / 2));
  EXPECT_FLOAT_EQ(component->y(), std::trunc((UILayer()->height() - 300) / 2));
  EXPECT_FALSE(component->visible()) << "made hidden";

  const float w = component->width(), h = component->height();
  const float rootW = ui::Root::Instance().width(), rootH = ui::Root::Instance().height();
  ui::Root::Instance().SetScreenSize(720, 2560);  // a taller screen: the root grows by its height
  EXPECT_FLOAT_EQ(component->width() - w, ui::Root::Instance().width() - rootW);
  EXPECT_FLOAT_EQ(component->height() - h, ui::Root::Instance().height() - rootH);
  EXPECT_GT(component->height(), h);

  auto second = Cache().CreateView<ScreenView>(false);
  EXPECT_NE(second->UID(), view->UID());
}

TEST_F(BaseView, AParentPassesVisibilityAndEnableToItsComponentAndChildViews) {
  Start();
  Register<ScreenView>("Screen");
  auto view = Stack().Push<ScreenView>();
  ASSERT_TRUE(view && view->counter);
  auto counter = view->counter;
  EXPECT_EQ(counter->Parent(), std::dynamic_pointer_cast<fgui::IHierarchy>(view));
  EXPECT_TRUE(counter->IsInitialized()) << "initialised with its parent";
  EXPECT_EQ(ComponentOf(counter), ComponentOf(view)->GetChild("counter"))
      << "it stays inside its parent";
  EXPECT_TRUE(counter->num);
  EXPECT_TRUE(ComponentOf(view)->visible());

  view->SetVisibilityAndSetEnable(false);
  EXPECT_FALSE(ComponentOf(view)->visible());
  EXPECT_FALSE(ComponentOf(counter)->visible());
  EXPECT_FALSE(ComponentOf(view)->enabled());
  EXPECT_FALSE(ComponentOf(counter)->enabled());
  EXPECT_EQ(counter->IsVisiBle(), false);
  view->SetEnable(true);
  EXPECT_TRUE(ComponentOf(counter)->enabled());
  EXPECT_EQ(counter->IsEnable(), true);

  Stack().Pop();
  EXPECT_TRUE(counter->IsDisposed());
  EXPECT_TRUE(ComponentOf(view)->isDisposed());
}

TEST_F(BaseWindow, AWindowIsOnScreenAfterCreationAndHideAndShowMoveIt) {
  Start();
  Register<DialogWindow>("Dialog");
  auto window = Windows().CreateWindow<DialogWindow>(Obj(7));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->GetInitializeData(), Obj(7));
  auto display = window->DisplayWindow();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->displayName(), "BaseDisplayWindow");
  EXPECT_TRUE(display->isShowing());
  EXPECT_EQ(display->parent(), &ui::Root::Instance()) << "on the root, not the UI layer";
  EXPECT_TRUE(display->visible());
  ASSERT_TRUE(display->contentPane());
  EXPECT_TRUE(display->contentPane()->visible());
  EXPECT_EQ(window->title, display->contentPane()->GetChild("title"))
      << "bound under the content pane";
  EXPECT_FLOAT_EQ(display->x(), std::trunc((ui::Root::Instance().width() - 300) / 2))
      << "centred when first shown";

  window->Hide();
  EXPECT_FALSE(display->isShowing());
  EXPECT_FALSE(display->visible());
  window->Show();
  EXPECT_TRUE(display->isShowing());
  window->Hide();
  window->Hide();  // already hidden: nothing
  EXPECT_FALSE(display->isShowing());

  // Off screen by other means: Hide only clears the flags.
  window->Show();
  display->HideImmediately();
  window->Hide();
  EXPECT_FALSE(display->visible());
  EXPECT_EQ(window->IsVisiBle(), false);

  auto shown = Windows().CreateWindowAndShow<DialogWindow>();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->DisplayWindow()->isShowing());
  const int64_t uid = shown->UID();
  shown->Destroy();
  EXPECT_FALSE(shown->DisplayWindow()->isShowing());
  EXPECT_TRUE(shown->IsDisposed());
  EXPECT_FALSE(Windows().GetWindow(uid));
}
