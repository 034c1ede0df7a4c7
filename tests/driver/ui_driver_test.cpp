/*
 * Presses, holds and reads a small screen through test::UIView and checks what comes back.
 * ShowScreen puts the screen on the shared UI root and counts the clicks of "go"; tests that only
 * read, or that keep their own counters, create the component themselves. A refused press returns
 * false and logs a warning with the path and the reason, so the tests check both. The package has
 * to be added before anything is created from it, and whether a press counts as covered depends on
 * what else is on the root.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "driver/ui_driver.h"
#include "platform/engine/camera.h"
#include "platform/ui/panel.h"
#include "platform/ui/toolkit.h"
#include "platform/ui_test_fixture.h"

namespace {

using engine::log::Level;

// The tests rely on these numbers: "go" spans x 10 to 110 and y 10 to 60, and "tab" starts at y
// 70. "inner" has no disabled flag of its own, but its parent "box" has. "onPage1" shows on page 1
// of c1, the page that "tab" links to.
constexpr const char* kScreen = R"(
  "Row": {"size": [200, 50], "children": [{"name": "title", "type": "text", "text": "{n=0}"}]},
  "S": {"size": [720, 1280], "opaque": false,
    "controllers": [{"name": "c1", "pages": 2}],
    "children": [
      {"name": "go", "type": "button", "xy": [10, 10], "size": [100, 50], "title": "Go",
       "children": [{"name": "title", "type": "text"}]},
      {"name": "tab", "type": "button", "xy": [10, 70], "size": [100, 50], "link": {"controller": "c1", "page": 1}},
      {"name": "hidden", "type": "button", "visible": false},
      {"name": "off", "type": "button", "enabled": false},
      {"name": "box", "type": "component", "xy": [0, 200], "size": [300, 300], "enabled": false,
       "controllers": [{"name": "c2", "pages": 3, "selected": 2}],
       "children": [{"name": "inner", "type": "button", "size": [10, 10]}]},
      {"name": "bar", "type": "progressbar", "value": 42},
      {"name": "list", "type": "list", "xy": [400, 0], "size": [200, 400], "items": [{"src": "Row"}, {"src": "Row"}]},
      {"name": "onPage1", "type": "button", "xy": [10, 130], "size": [10, 10], "display": {"controller": "c1", "pages": [1]}}]},
  "Cover": {"size": [720, 1280], "children": []})";

class UIToolkitDriver : public test::UIToolkitTest {
 protected:
  // The screen "S" on the root, counting the clicks of its "go".
  test::UIView ShowScreen() {
    AddTestPackage(kScreen);
    auto s = Create("S");
    ui::Root::Instance().AddChild(s);
    s->GetChild<ui::Button>("go")->onClick().Add([this] { ++clicks; });
    return test::UIView(s, "S");
  }
  // A member, because the listener added in ShowScreen still runs after that function has
  // returned. gtest builds a new fixture for each test, so the count starts at 0.
  int clicks = 0;
};

TEST_F(UIToolkitDriver, PressesOnlyWhatIsShownAndEnabled) {
  const test::UIView v = ShowScreen();
  EXPECT_TRUE(v.Click("go"));
  EXPECT_EQ(clicks, 1);
  const std::pair<const char*, const char*> refused[] = {{"nope", "does not exist"},
                                                         {"hidden", "is not shown"},
                                                         {"off", "is not enabled"},
                                                         {"box/inner", "is not enabled"},
                                                         {"onPage1", "is not shown"}};
  for (const auto& [path, why] : refused) {
    EXPECT_FALSE(v.Click(path)) << path;
    ExpectWarning(std::string("cannot press 'S/") + path + "': it " + why);
  }
  // One warning for each of the five refusals; the accepted press on "go" added none.
  EXPECT_EQ(CountLogged(Level::Warning, "cannot press 'S/"), 5u);
  EXPECT_TRUE(v.Click("tab"));  // the tab's page applies before its listeners
  EXPECT_EQ(v.Page("c1"), 1);
  // Refused in the table above while c1 was on its other page, accepted now that "tab" has moved
  // it to page 1.
  EXPECT_TRUE(v.Click("onPage1"));
}

// As a finger: some part of the button must be the topmost touchable element there.
TEST_F(UIToolkitDriver, PressesOnlyWhatNothingCoversUnlessToldToReachPast) {
  const test::UIView v = ShowScreen();

  // A patch over the button's left part and centre leaves its right part to the finger.
  auto patch = Create("Cover");
  // From x 10 the patch reaches x 70. The button's centre, x 60, is under it, but x 70 to 110
  // stays free, so a driver that tried the centre alone would fail here.
  patch->SetSize(60, 50);
  patch->SetXY(10, 10);
  ui::Root::Instance().AddChild(patch);
  EXPECT_TRUE(v.Reachable("go"));
  EXPECT_TRUE(v.Click("go"));
  patch->SetSize(100, 50);  // now over all of it
  EXPECT_FALSE(v.Reachable("go"));
  EXPECT_FALSE(v.Click("go"));
  ExpectWarning("cannot press 'S/go': it is covered");
  EXPECT_TRUE(v.ClickPastCover("go"));
  EXPECT_FALSE(v.ClickPastCover("off")) << "past a cover, still only what is shown and enabled";
  ExpectWarning("cannot press 'S/off': it is not enabled");
  patch->setOpaque(false);  // a cover that lets touches through
  EXPECT_TRUE(v.Click("go"));
  patch->setOpaque(true);
  // Opaque again and still over the whole button, but an untouchable element does not take the
  // press.
  patch->setTouchable(false);
  EXPECT_TRUE(v.Click("go"));
  // The four accepted presses: beside the patch, past it, through it while not opaque, and through
  // it while not touchable. The refused ones add nothing.
  EXPECT_EQ(clicks, 4);
}

// A world-space panel is pressed where it shows: a touchable screen element over that
// place covers it; out of sight (the player drags the view there first) nothing does.
TEST_F(UIToolkitDriver, AWorldPanelIsCoveredByTheScreenOverItsPlace) {
  AddTestPackage(kScreen);
  engine::Entity* cam = engine::Entity::Create("MainCamera");
  cam->setTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  engine::Entity* world = engine::Entity::Create("panel");
  world->transform().setPosition({0, 0, 10});
  auto* panel = world->AddComponent<ui::Panel>();
  panel->packageName = "T";
  panel->componentName = "S";
  panel->CreateUI();
  test::UIView v(panel->ui(), "panel");
  EXPECT_TRUE(v.Click("go"));
  auto cover = Create("Cover");
  ui::Root::Instance().AddChild(cover);
  EXPECT_FALSE(v.Click("go"));
  ExpectWarning("cannot press 'panel/go': it is covered");
  EXPECT_TRUE(v.ClickPastCover("go"));
  // The cover is still on the root, but with the panel on the other side of the camera there is no
  // place on the screen for it to cover, so a plain Click works.
  world->transform().setPosition({0, 0, -10});
  EXPECT_TRUE(v.Click("go"));
}

TEST_F(UIToolkitDriver, ReadsTextsPagesValuesRectsAndRows) {
  AddTestPackage(kScreen);
  auto s = Create("S");
  test::UIView v(s, "S");
  EXPECT_EQ(v.Text("go"), "Go");
  EXPECT_EQ(v.Text("go/title"), "Go");
  EXPECT_EQ(v.Text("bar"), "");
  EXPECT_EQ(v.Page("box/c2"), 2);
  // -1 stands for a missing controller, since 0 is a real page.
  EXPECT_EQ(v.Page("c9"), -1);
  EXPECT_DOUBLE_EQ(v.Value("bar"), 42);
  // An element without a value reads as NaN, which is unequal even to itself; hence isnan and not
  // a comparison.
  EXPECT_TRUE(std::isnan(v.Value("go")));
  EXPECT_TRUE(v.Visible("go"));
  EXPECT_FALSE(v.Visible("hidden"));
  EXPECT_FALSE(v.Enabled("box/inner"));
  const engine::Rect r = v.Rect("tab");
  EXPECT_FLOAT_EQ(r.y, 70);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_EQ(v.ListCount("list"), 2);
  EXPECT_EQ(v.ListCount("go"), -1);
  test::UIView row = v.Row("list", 1);
  ASSERT_TRUE(row.valid());
  // The new variable reaches the text with FlushVars, so the read below sees "7" at once.
  std::static_pointer_cast<ui::Component>(row.root())->GetChild<ui::TextField>("title")->SetVar("n", "7").FlushVars();
  EXPECT_EQ(row.Text("title"), "7");
  // Two rows, so 1 is the last index; one past it gives an invalid view.
  EXPECT_FALSE(v.Row("list", 2).valid());
  EXPECT_FALSE(test::UIView().valid());
  EXPECT_FALSE(test::UIView().Click("x"));
  // A default view has an empty name, which leaves nothing before the slash.
  ExpectWarning("cannot press '/x': it does not exist");
}

TEST_F(UIToolkitDriver, HoldKeepsThePressForItsFramesThenReleases) {
  AddTestPackage(kScreen);
  auto s = Create("S");
  ui::Root::Instance().AddChild(s);
  auto go = s->GetChild<ui::Button>("go");
  auto press = ui::LongPressGesture::Attach(*go);
  // Sits between the two holds below: 0.5 s passes it and starts the gesture, 0.05 s ends before
  // it.
  press->trigger = 0.1f;
  int begins = 0, ends = 0, clicks = 0;
  press->onBegin().Add([&] { ++begins; });
  press->onEnd().Add([&] { ++ends; });
  go->onClick().Add([&] { ++clicks; });
  test::UIView v(s, "S");
  const float start = engine::time::Now();
  EXPECT_TRUE(v.Hold("go", 0.5f));
  EXPECT_NEAR(engine::time::Now() - start, 0.5f, 1e-3f);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  // The long press used up the touch, so its release does not count as a click.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ui::stage::isTouchDown());
  EXPECT_TRUE(v.Hold("go", 0.05f));  // too short for the gesture: a click
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(v.Hold("off", 0.2f));
  ExpectWarning("cannot press 'S/off': it is not enabled");
}

}  // namespace
