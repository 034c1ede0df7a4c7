#include <gtest/gtest.h>

#include "platform/ui/toolkit.h"
#include "ui_test_fixture.h"

namespace {

using engine::log::Level;
using UIToolkitButton = test::UIToolkitTest;
using UIToolkitController = test::UIToolkitTest;

constexpr const char* kTabs = R"(
  "Tabs": {"controllers": [{"name": "c2", "pages": ["profits", "cars"]}], "children": [
    {"name": "tab0", "type": "button", "mode": "radio", "link": {"controller": "c2", "page": 0}},
    {"name": "tab1", "type": "button", "mode": "radio", "link": {"controller": "c2", "page": 1}},
    {"name": "ok", "type": "button", "size": [50, 20], "title": "OK", "icon": "ui://T/pic",
     "children": [{"name": "title", "type": "text"}, {"name": "icon", "type": "loader"}]},
    {"name": "check", "type": "button", "mode": "check"}]})";

TEST_F(UIToolkitButton, ClicksRunTheListenersUnlessDisabled) {
  auto b = std::make_shared<ui::Button>();
  int n = 0;
  b->onClick().Add([&] { ++n; });
  ui::ListenerId second = b->onClick().Add([&](ui::EventContext& e) {
    EXPECT_EQ(e.sender, b.get());
    n += 10;
  });
  b->FireClick();
  EXPECT_EQ(n, 11);
  b->setEnabled(false);
  EXPECT_TRUE(b->grayed());
  b->FireClick();
  EXPECT_EQ(n, 11);
  b->setEnabled(true);
  EXPECT_FALSE(b->grayed());
  EXPECT_TRUE(b->onClick().Remove(second));
  b->FireClick();
  EXPECT_EQ(n, 12);
  b->onClick().Clear();
  b->FireClick();
  EXPECT_EQ(n, 12);
}

TEST_F(UIToolkitButton, ListenersRunOverASnapshotAndADisposedButtonStopsTheDispatch) {
  auto screen = std::make_shared<ui::Component>();
  auto b = std::make_shared<ui::Button>();
  screen->AddChild(b);
  std::vector<int> ran;
  ui::ListenerId third = 0;
  b->onClick().Add([&] {
    ran.push_back(1);
    b->onClick().Add([&] { ran.push_back(99); });  // first runs on the next click
    b->onClick().Remove(third);                     // not run any more, even now
  });
  b->onClick().Add([&] { ran.push_back(2); });
  third = b->onClick().Add([&] { ran.push_back(3); });
  b->FireClick();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  // A listener that disposes the screen and lets go of every handle to it.
  ran.clear();
  auto gone = std::make_shared<ui::Button>();
  std::weak_ptr<ui::Button> watch = gone;
  gone->onClick().Add([&] {
    ran.push_back(1);
    gone->Dispose();
    gone.reset();
  });
  gone->onClick().Add([&] { ran.push_back(2); });
  watch.lock()->FireClick();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_TRUE(watch.expired());
}

TEST_F(UIToolkitButton, ClicksBubbleToTheParents) {
  auto row = std::make_shared<ui::Component>();
  auto button = std::make_shared<ui::Button>();
  auto title = std::make_shared<ui::TextField>();
  row->AddChild(button);
  button->AddChild(title);
  std::string log;
  row->onClick().Add([&](ui::EventContext& e) { log += e.initiator == title.get() ? "row " : "?"; });
  button->onClick().Add([&] { log += "button "; });
  title->FireClick();
  EXPECT_EQ(log, "button row ");
  button->onClick().Add([](ui::EventContext& e) { e.StopPropagation(); });
  log.clear();
  title->FireClick();
  EXPECT_EQ(log, "button ");
  // A disabled button keeps the click from its children and parents.
  button->setEnabled(false);
  log.clear();
  title->FireClick();
  EXPECT_EQ(log, "");
}

TEST_F(UIToolkitButton, TabsSwitchTheirPageBeforeTheListenersRun) {
  AddTestPackage(kTabs, R"({"pic": {"size": [3, 3]}})");
  auto s = Create("Tabs");
  auto c2 = s->GetController("c2");
  auto tab1 = s->GetChild<ui::Button>("tab1");
  auto tab0 = s->GetChild<ui::Button>("tab0");
  int seen = -1;
  tab1->onClick().Add([&] { seen = c2->selectedIndex(); });
  EXPECT_TRUE(tab0->selected());
  tab1->FireClick();
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(tab1->selected());
  EXPECT_FALSE(tab0->selected());
  tab0->setSelected(true);
  EXPECT_EQ(c2->selectedIndex(), 0);

  auto check = s->GetChild<ui::Button>("check");
  check->FireClick();
  EXPECT_TRUE(check->selected());
  check->FireClick();
  EXPECT_FALSE(check->selected());
}

TEST_F(UIToolkitButton, TitleAndIconGoToTheTitleAndIconChildren) {
  AddTestPackage(kTabs, R"({"pic": {"size": [3, 3]}})");
  auto s = Create("Tabs");
  auto ok = s->GetChild<ui::Button>("ok");
  EXPECT_EQ(ok->title(), "OK");
  EXPECT_EQ(ok->GetChild<ui::TextField>("title")->text(), "OK");
  EXPECT_TRUE(ok->GetChild<ui::Loader>("icon")->isLoaded());
  ok->setTitle("Go");
  EXPECT_EQ(ok->GetChild<ui::TextField>("title")->text(), "Go");
  ui::Button bare;
  bare.setTitle("alone");
  EXPECT_EQ(bare.title(), "alone");
}

TEST_F(UIToolkitController, PagesChangeByIndexOrNameAndRefuseOthers) {
  auto owner = std::make_shared<ui::Component>();
  owner->setName("owner");
  auto c = std::make_shared<ui::Controller>("c1", std::vector<std::string>{"idle", "counting"});
  owner->AddController(c);
  int changes = 0;
  c->onChanged().Add([&] { ++changes; });
  EXPECT_EQ(c->pageCount(), 2);
  EXPECT_EQ(c->selectedIndex(), 0);
  c->setSelectedIndex(1);
  c->setSelectedIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(c->previousIndex(), 0);
  EXPECT_EQ(c->selectedPage(), "counting");
  c->setSelectedPage("idle");
  EXPECT_EQ(c->selectedIndex(), 0);
  EXPECT_EQ(c->GetPageIndex("nope"), -1);
  c->setSelectedIndex(2);
  c->setSelectedIndex(-1);
  EXPECT_EQ(c->selectedIndex(), 0);
  EXPECT_EQ(CountLogged(Level::Warning, "controller 'c1' of 'owner' has no page"), 2u);
  ExpectWarning("controller 'c1' of 'owner' has no page 2");
  ExpectWarning("controller 'c1' of 'owner' has no page -1");
  EXPECT_EQ(changes, 2);
  // The controller of a disposed component no longer changes.
  owner->Dispose();
  c->setSelectedIndex(1);
  EXPECT_EQ(c->selectedIndex(), 0);
  EXPECT_EQ(owner->GetController("c1"), c);
}

}  // namespace
