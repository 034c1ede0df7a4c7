/*
 * Checks the behaviour that UI elements share: the child tree and its lookups, sorting, size
 * relations, coordinate conversion, visibility and disposal. Most trees are put together by hand
 * from plain components of a known size, so each expected number follows from the setup above it;
 * a few tests load a JSON package instead. The later tests turn to ownership, with a graph that
 * destroys the entity it hosts and a loader that disposes the component it replaces.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/toolkit.h"
#include "ui_test_fixture.h"

namespace {

using UIToolkitObject = test::UIToolkitTest;

// Makes a bare component without any package, so these tests depend on nothing but the element
// classes.
std::shared_ptr<ui::Component> Box(const std::string& name, float w = 100, float h = 100) {
  auto c = std::make_shared<ui::Component>();
  c->setName(name);
  c->SetSize(w, h);
  return c;
}

TEST_F(UIToolkitObject, ChildrenByNameIndexAndPath) {
  auto root = Box("root");
  auto a = Box("a");
  auto b = Box("b");
  auto leaf = std::make_shared<ui::TextField>();
  leaf->setName("leaf");
  root->AddChild(a);
  root->AddChild(b);
  b->AddChild(leaf);
  EXPECT_EQ(root->numChildren(), 2);
  EXPECT_EQ(root->GetChildAt(1), b);
  // An index outside the children gives null on either side, so callers can probe without checking
  // the count first.
  EXPECT_EQ(root->GetChildAt(2), nullptr);
  EXPECT_EQ(root->GetChildAt(-1), nullptr);
  EXPECT_EQ(root->GetChild("b"), b);
  EXPECT_EQ(root->GetChild("leaf"), nullptr);  // direct children only
  EXPECT_EQ(root->GetChildByPath("b/leaf"), leaf);
  EXPECT_EQ(root->GetChildByPath("b.leaf"), leaf);
  // Covers empty path segments, a step below an element that has no children, a leaf sought under
  // the wrong parent and an unknown name. None of them may fall back to a partial match.
  for (const char* bad : {"", "b/", "/b", "b//leaf", "b/leaf/x", "a/leaf", "x"})
    EXPECT_EQ(root->GetChildByPath(bad), nullptr) << bad;
  EXPECT_EQ(leaf->parent(), b.get());
  EXPECT_TRUE(leaf->parentShared() == b);

  // Adding to another parent moves the child.
  a->AddChild(leaf);
  EXPECT_EQ(b->numChildren(), 0);
  EXPECT_EQ(leaf->parent(), a.get());
  // An element cannot be put inside itself.
  ExpectError("cannot be added inside itself");
  // `a` is already a child of `root`, so this would close a loop. The call must leave both sides
  // as they were: `root` without a parent and `a` with just its leaf.
  a->AddChild(root);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(a->numChildren(), 1);
}

TEST_F(UIToolkitObject, SortingOrderPlacesChildrenAboveLowerOrders) {
  auto root = Box("root");
  auto top = Box("top");
  // The order is set before the element has a parent, so AddChild itself has to find the right
  // place.
  top->setSortingOrder(150);
  auto mid = Box("mid");
  mid->setSortingOrder(101);
  auto plain = Box("plain");
  root->AddChild(top);
  root->AddChild(mid);
  root->AddChild(plain);
  // Index 0 is honoured here because the new child and "plain" share the default order.
  root->AddChildAt(Box("first"), 0);
  auto names = [&] {
    std::string s;
    for (auto& c : root->children()) s += c->name() + " ";
    return s;
  };
  EXPECT_EQ(names(), "first plain mid top ");
  // Changing the order of a child already in place moves it at once: 200 now passes the 150 of
  // "top".
  plain->setSortingOrder(200);
  EXPECT_EQ(names(), "first mid top plain ");
  auto late = Box("late");
  late->setSortingOrder(101);
  root->AddChild(late);  // after the others of its order
  EXPECT_EQ(names(), "first mid late top plain ");
}

TEST_F(UIToolkitObject, SizeRelationsFollowTheTargetsSizeChanges) {
  auto parent = Box("parent", 720, 1280);
  auto both = Box("both", 720, 1280);
  auto wide = Box("wide", 100, 50);
  auto fixed = Box("fixed", 10, 10);
  parent->AddChild(both);
  parent->AddChild(wide);
  parent->AddChild(fixed);
  both->AddRelation(parent.get(), ui::RelationType::Size);
  wide->AddRelation(parent.get(), ui::RelationType::Width);
  // A relation passes on the change in size, not the size itself. The parent grows by 80 and 20,
  // so `both` goes to 800 by 1300, while `wide` goes from 100 to 180 and keeps its height.
  parent->SetSize(800, 1300);
  EXPECT_FLOAT_EQ(both->width(), 800);
  EXPECT_FLOAT_EQ(both->height(), 1300);
  EXPECT_FLOAT_EQ(wide->width(), 180);
  EXPECT_FLOAT_EQ(wide->height(), 50);
  EXPECT_FLOAT_EQ(fixed->width(), 10);
  wide->RemoveRelation(parent.get(), ui::RelationType::Width);
  // The parent shrinks by 80 again; `both` follows, but `wide` stays at 180 because its relation
  // is gone.
  parent->SetSize(720, 1280);
  EXPECT_FLOAT_EQ(both->width(), 720);
  EXPECT_FLOAT_EQ(wide->width(), 180);
  // A freed dependent is simply dropped.
  both.reset();
  // Child 0 is `both`, and the test's own pointer to it was just reset, so this frees it with its
  // relation still set. The resize that follows must cope with that.
  parent->RemoveChildren(0, 1);
  parent->SetSize(100, 100);
  EXPECT_FLOAT_EQ(wide->width(), 180);
}

TEST_F(UIToolkitObject, PointsConvertBetweenTwoElementsSpaces) {
  auto root = Box("root", 720, 1280);
  auto row = Box("row", 600, 100);
  row->SetXY(20, 300);
  auto button = Box("button", 100, 40);
  button->SetXY(400, 30);
  auto overlay = Box("overlay", 720, 1280);
  overlay->SetXY(0, 10);
  overlay->SetScale(2, 2);
  root->AddChild(row);
  row->AddChild(button);
  root->AddChild(overlay);
  // Offsets add up along the parents: 20 + 400 and 300 + 30.
  EXPECT_EQ(button->LocalToGlobal({0, 0}), engine::Vector2(420, 330));
  // From global (420, 330), take off the overlay's position (0, 10) and divide by its scale of 2:
  // (210, 160).
  EXPECT_EQ(button->TransformPoint({0, 0}, overlay.get()), engine::Vector2(210, 160));
  EXPECT_EQ(overlay->TransformPoint({210, 160}, button.get()), engine::Vector2(0, 0));
  // A null target means the global space, so this equals LocalToGlobal of the same point.
  EXPECT_EQ(button->TransformPoint({5, 5}, nullptr), engine::Vector2(425, 335));
  const engine::Rect r = button->LocalRectToGlobal(engine::Rect{0, 0, 100, 40});
  EXPECT_FLOAT_EQ(r.x, 420);
  EXPECT_FLOAT_EQ(r.width, 100);
  // A rectangle into a scaled space: its corner moves, its size shrinks with the scale.
  const engine::Rect inOverlay = button->TransformRect(engine::Rect{0, 0, 100, 40}, overlay.get());
  EXPECT_EQ(engine::Vector2(inOverlay.x, inOverlay.y), engine::Vector2(210, 160));
  EXPECT_EQ(engine::Vector2(inOverlay.width, inOverlay.height), engine::Vector2(50, 20));
}

TEST_F(UIToolkitObject, CentreAndFullScreenUseTheParentAndTheRoot) {
  // Gives the root a known size of 720 by 1280, which MakeFullScreen then copies to the box.
  ui::Root::Instance().SetContentScale(720, 1280, 0);
  auto box = Box("box", 100, 50);
  box->MakeFullScreen();
  EXPECT_FLOAT_EQ(box->width(), 720);
  EXPECT_FLOAT_EQ(box->height(), 1280);
  auto small = Box("small", 100, 50);
  box->AddChild(small);
  // Half of the space left over on each axis: (720 - 100) / 2 = 310 and (1280 - 50) / 2 = 615.
  small->Center();
  EXPECT_FLOAT_EQ(small->x(), 310);
  EXPECT_FLOAT_EQ(small->y(), 615);
}

// Counts how often its Dispose override runs. A null counter is fine as long as Dispose is not
// called on the object, as in the ToString test.
struct Counted : ui::Component {
  int* disposed;
  explicit Counted(int* d) : disposed(d) {}
  void Dispose() override {
    ui::Component::Dispose();
    ++*disposed;
  }
};

TEST_F(UIToolkitObject, DisposeIsRecursiveIdempotentAndLeavesAnInertElement) {
  int rows = 0;
  auto screen = Box("screen");
  auto row = std::make_shared<Counted>(&rows);
  row->setName("row");
  auto text = std::make_shared<ui::TextField>();
  text->setName("text");
  text->setText("hello");
  row->AddChild(text);
  screen->AddChild(row);
  auto holder = Box("holder");
  holder->AddChild(screen);
  int clicks = 0;
  row->onClick().Add([&] { ++clicks; });

  // Only the screen is disposed directly. The row and its text must follow through the tree, and
  // the second call must not run the row's override again.
  screen->Dispose();
  screen->Dispose();
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_TRUE(row->isDisposed());
  EXPECT_TRUE(text->isDisposed());
  EXPECT_EQ(rows, 1);  // the override ran, once
  EXPECT_EQ(holder->numChildren(), 0);
  EXPECT_EQ(screen->parent(), nullptr);
  EXPECT_EQ(row->parent(), nullptr);

  // Every later call is a no-op; getters keep answering.
  text->setText("changed");
  EXPECT_EQ(text->text(), "hello");
  screen->SetSize(1, 1);
  screen->setVisible(false);
  // The setter was ignored, so the flag still holds its value from before the disposal.
  EXPECT_TRUE(screen->visible());
  row->FireClick();
  EXPECT_EQ(clicks, 0);
  auto late = Box("late");
  screen->AddChild(late);  // a disposed container disposes what it is given
  EXPECT_TRUE(late->isDisposed());
  EXPECT_EQ(screen->numChildren(), 0);
}

TEST_F(UIToolkitObject, AChildOutlivingItsParentKnowsNoParent) {
  auto child = Box("child");
  {
    auto parent = Box("parent");
    parent->AddChild(child);
  }
  EXPECT_EQ(child->parent(), nullptr);
  child->RemoveFromParent();
  child->Center();  // in the root, since it has no parent
  EXPECT_FALSE(child->onStage());
}

TEST_F(UIToolkitObject, VisibilityFollowsDisplayRulesGroupsAndAncestors) {
  // Controller c1 has pages 0 to 2 and starts on 0, where "onOne" is not shown.
  AddTestPackage(R"("S": {"controllers": [{"name": "c1", "pages": 3}], "children": [
      {"name": "g", "type": "group"},
      {"name": "onOne", "type": "text", "display": {"controller": "c1", "pages": [1, 2]}},
      {"name": "member", "type": "text", "group": "g"},
      {"name": "box", "type": "component", "children": [{"name": "deep", "type": "text"}]}]})");
  auto s = Create("S");
  auto onOne = s->GetChild("onOne");
  // visible() reports the element's own flag only; effectiveVisible() also applies the display
  // rule and the group.
  EXPECT_TRUE(onOne->visible());
  EXPECT_FALSE(onOne->effectiveVisible());
  s->GetController("c1")->setSelectedIndex(2);
  EXPECT_TRUE(onOne->effectiveVisible());
  auto member = s->GetChild("member");
  s->GetChild("g")->setVisible(false);
  EXPECT_FALSE(member->effectiveVisible());
  EXPECT_TRUE(member->group() != nullptr);
  auto deep = s->GetChildByPath("box/deep");
  EXPECT_TRUE(deep->IsVisibleInTree());
  s->GetChild("box")->setVisible(false);
  // effectiveVisible() does not look at ancestors, so hiding the box changes only
  // IsVisibleInTree().
  EXPECT_TRUE(deep->effectiveVisible());
  EXPECT_FALSE(deep->IsVisibleInTree());
}

TEST_F(UIToolkitObject, ToStringGivesTheClassesFullName) {
  EXPECT_EQ(ui::Button().ToString(), "ui::Button");
  EXPECT_EQ(Counted(nullptr).ToString(), "(anonymous namespace)::Counted");
}

TEST_F(UIToolkitObject, AGraphOwnsItsHostedEntity) {
  auto graph = std::make_shared<ui::Graph>();
  auto* fx = engine::Entity::Create("fx");
  graph->SetNativeEntity(fx);
  EXPECT_EQ(graph->nativeEntity(), fx);
  EXPECT_EQ(fx->scene(), engine::scenes::kPersistentScene);  // survives scene loads with the UI
  engine::Ref<engine::Entity> first(fx);
  auto* second = engine::Entity::Create("fx2");
  graph->SetNativeEntity(second);  // replaces (and destroys) the first
  // The checks on entities run a frame after the release, so they hold even if destruction is put
  // off to the end of a frame.
  Frame();
  EXPECT_FALSE(first);
  engine::Ref<engine::Entity> secondRef(second);
  graph->Dispose();
  Frame();
  EXPECT_FALSE(secondRef);
  // A disposed graph takes nothing: what it is given does not stay in the scene.
  engine::Ref<engine::Entity> third(engine::Entity::Create("fx3"));
  graph->SetNativeEntity(third.get());
  Frame();
  EXPECT_FALSE(third);
  // A graph freed without Dispose destroys its entity too.
  engine::Ref<engine::Entity> fourth(engine::Entity::Create("fx4"));
  // The graph is a temporary and is freed at the end of this statement, without a Dispose call.
  std::make_shared<ui::Graph>()->SetNativeEntity(fourth.get());
  Frame();
  EXPECT_FALSE(fourth);
}

TEST_F(UIToolkitObject, LoadersShowImagesAndComponentsOfAddedPackages) {
  AddTestPackage(R"("Icon": {"size": [20, 20], "children": [{"name": "x", "type": "graph"}]})", R"({"pic": {"size": [4, 4]}})");
  ui::Loader loader;
  loader.setUrl("ui://T/pic");
  ASSERT_TRUE(loader.isLoaded());
  EXPECT_EQ(loader.texture()->name(), "pic");
  loader.setUrl("ui://T/Icon");
  ASSERT_TRUE(loader.component());
  EXPECT_TRUE(loader.component()->GetChild("x"));
  // Keeps the shown component alive past the next setUrl, so that its disposal can be seen.
  auto content = loader.component();
  loader.setUrl("ui://T/none");  // a warning, not an error: icons are content
  EXPECT_FALSE(loader.isLoaded());
  EXPECT_TRUE(content->isDisposed());
  // The loader was given no name, hence the empty quotes in the message.
  ExpectWarning("loader '': nothing at 'ui://T/none'");
  loader.setUrl("");
  EXPECT_FALSE(loader.isLoaded());
}

}  // namespace
