#include "view/life_cycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/exceptions.h"
#include "support/engine_fixture.h"

// Suites are named after the classes.
class LifeCycleObject : public test::EngineTest {};
class LifeCycleDisplayObject : public test::EngineTest {};

namespace {

using engine::log::Level;
namespace fgui = Tovu::FGUI;
using Log = std::vector<std::string>;

// Records its hooks into `log` as "<tag> <hook>".
template <class Base>
struct Recorder : Base {
  Log* log = nullptr;
  std::string tag;
  Recorder(Log* l, std::string t) : log(l), tag(std::move(t)) {}
  void Put(const std::string& what) { log->push_back(tag + " " + what); }
  void InnerSetEnable(bool v) override {
    Put(v ? "inner-enable" : "inner-disable");
    if constexpr (std::is_base_of_v<fgui::LifeCycleHierarchyDisplayObjct, Base>)
      Base::InnerSetEnable(v);
  }
  void OnInitialized() override { Put("initialized"); }
  void OnEnable() override { Put("enabled"); }
  void OnDisable() override { Put("disabled"); }
  void InnerDispose() override {
    Put("inner-dispose");
    Base::InnerDispose();
  }
};

template <class Base>
struct DisplayRecorder : Recorder<Base> {
  using Recorder<Base>::Recorder;
  void InnerSetVisibility(bool v) override {
    this->Put(v ? "inner-show" : "inner-hide");
    if constexpr (std::is_base_of_v<fgui::LifeCycleHierarchyDisplayObjct, Base>)
      Base::InnerSetVisibility(v);
  }
  void OnShown() override { this->Put("shown"); }
  void OnHide() override { this->Put("hidden"); }
};

using Plain = Recorder<fgui::LifeCycleObject>;
using Display = DisplayRecorder<fgui::LifeCycleDisplayObject>;
using Node = DisplayRecorder<fgui::LifeCycleHierarchyDisplayObjct>;

// A subclass that supplies neither InnerSetEnable nor InnerSetVisibility.
struct Bare : fgui::LifeCycleDisplayObject {};

std::shared_ptr<Node> MakeNode(Log* log, const std::string& tag) {
  auto n = std::make_shared<Node>(log, tag);
  n->Construct();
  return n;
}

}  // namespace

// A parent "p" with the children "a" and "b", all constructed.
class LifeCycleHierarchyDisplayObjct : public test::EngineTest {
 protected:
  Log log;
  std::shared_ptr<Node> p, a, b;
  void SetUp() override {
    test::EngineTest::SetUp();
    p = MakeNode(&log, "p");
    a = MakeNode(&log, "a");
    b = MakeNode(&log, "b");
    p->AddChild(a);
    p->AddChild(b);
  }
};

TEST_F(LifeCycleObject, InitializeRunsItsCallbacksAndHooksInOrderOnce) {
  Log log;
  auto o = std::make_shared<Plain>(&log, "o");
  EXPECT_EQ(o->UID(), -1);
  o->Construct();
  const int64_t first = o->UID();
  EXPECT_GE(first, 1);
  o->ActBeforeInitialize = [&](fgui::LifeCycleObject& self) {
    EXPECT_EQ(&self, o.get());
    EXPECT_TRUE(self.IsInitialized()) << "marked before the callbacks run";
    log.push_back("before");
  };
  o->ActAfterInitialize = [&](fgui::LifeCycleObject&) { log.push_back("after"); };
  o->Initialize();
  EXPECT_EQ(log, (Log{"before", "o inner-enable", "o enabled", "o initialized", "after"}));
  log.clear();
  o->Initialize();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(CountLogged(Level::Warning, "_isInitialized is true warning"), 1u);
  ExpectWarning("_isInitialized is true warning");
  o->Construct();
  EXPECT_NE(o->UID(), first) << "Construct has no guard: each call draws another identifier";
}

TEST_F(LifeCycleObject, MisuseOnlyWarnsAndResetAllowsASecondRound) {
  Log log;
  auto o = std::make_shared<Plain>(&log, "o");
  ExpectWarning("_isInitialized is false warning");
  ExpectWarning("_isDisposed is true warning");
  o->Construct();
  o->Reset();
  EXPECT_EQ(CountLogged(Level::Warning, "_isInitialized is false warning"), 1u)
      << "reset before initialise";
  ClearLog();

  // Initialize, Dispose, Reset, Initialize, Dispose: no warning.
  int disposing = 0;
  o->ActBeforeDispose = [&](fgui::LifeCycleObject& self) {
    EXPECT_TRUE(self.IsDisposed());
    ++disposing;
  };
  o->Initialize();
  o->Dispose();
  EXPECT_TRUE(o->IsInitialized()) << "disposing keeps the object initialised";
  o->Reset();
  EXPECT_FALSE(o->IsDisposed());
  EXPECT_FALSE(o->IsInitialized());
  EXPECT_EQ(o->IsEnable(), false);
  o->Initialize();
  o->Dispose();
  EXPECT_EQ(disposing, 2);
  EXPECT_EQ(CountLogged(Level::Warning, ""), 0u);
  o->Dispose();
  EXPECT_EQ(CountLogged(Level::Warning, "_isDisposed is true warning"), 1u);
  EXPECT_EQ(disposing, 2);

  // Never initialised: Dispose, then Reset warns and the object stays disposed.
  auto fresh = std::make_shared<Plain>(&log, "f");
  fresh->Construct();
  fresh->Dispose();
  fresh->Reset();
  EXPECT_EQ(CountLogged(Level::Warning, "_isInitialized is false warning"), 1u);
  EXPECT_TRUE(fresh->IsDisposed());
}

TEST_F(LifeCycleObject, EnableIsTriStateAndTheBaseCannotEnable) {
  Log log;
  Plain o(&log, "o");  // life-cycle objects need no shared owner
  EXPECT_FALSE(o.IsEnable().has_value());
  o.SetEnable(false);
  EXPECT_EQ(log, (Log{"o inner-disable", "o disabled"})) << "the first change always runs";
  o.SetEnable(false);
  o.SetEnable(true);
  EXPECT_EQ(log, (Log{"o inner-disable", "o disabled", "o inner-enable", "o enabled"}));

  Bare bare;
  EXPECT_EQ(bare.ClassName(), "Bare");
  EXPECT_THROW(bare.SetEnable(true), Tovu::NotImplemented);
  EXPECT_THROW(bare.SetVisibility(true), Tovu::NotImplemented);
}

TEST_F(LifeCycleDisplayObject, VisibilityIsTriStateAndTheAutoFlagsDriveInitializeAndReset) {
  Log log;
  auto d = std::make_shared<Display>(&log, "d");
  d->Construct();
  EXPECT_TRUE(d->IsAutoSetVisible());
  EXPECT_TRUE(d->IsAutoSetEnable());
  d->SetVisibility(false);
  EXPECT_EQ(log, (Log{"d inner-hide", "d hidden"})) << "hidden though never shown";
  d->SetVisibility(false);
  EXPECT_EQ(log.size(), 2u);
  log.clear();
  d->Initialize();
  EXPECT_EQ(log, (Log{"d inner-show", "d shown", "d inner-enable", "d enabled", "d initialized"}));
  log.clear();
  d->Reset();
  EXPECT_EQ(log, (Log{"d inner-hide", "d hidden", "d inner-disable", "d disabled"}));
  log.clear();
  d->SetVisibilityAndSetEnable(true);
  EXPECT_EQ(log, (Log{"d inner-show", "d shown", "d inner-enable", "d enabled"}));

  auto quiet = std::make_shared<Display>(&log, "q");
  quiet->Construct();
  quiet->IsAutoSetVisible(false);
  log.clear();
  quiet->Initialize();
  EXPECT_FALSE(quiet->IsVisiBle().has_value());
  EXPECT_EQ(log, (Log{"q inner-enable", "q enabled", "q initialized"}));
}

TEST_F(LifeCycleHierarchyDisplayObjct, CallsPassDownParentFirstOnInitializeChildrenFirstOnReset) {
  EXPECT_EQ(a->Parent(), std::dynamic_pointer_cast<fgui::IHierarchy>(p));
  ASSERT_EQ(p->ChildCount(), 2);
  EXPECT_EQ(p->GetChildByIndex(1), std::dynamic_pointer_cast<fgui::IHierarchy>(b));
  EXPECT_FALSE(p->GetChildByIndex(5));
  EXPECT_FALSE(p->GetChildByIndex(-1));

  p->Initialize();
  EXPECT_EQ(log,
            (Log{"p inner-show", "a inner-show", "a shown", "b inner-show", "b shown", "p shown",
                 "p inner-enable", "a inner-enable", "a enabled", "b inner-enable", "b enabled",
                 "p enabled", "a initialized", "b initialized", "p initialized"}));
  log.clear();
  p->Reset();
  EXPECT_EQ(log, (Log{"a inner-hide", "a hidden", "a inner-disable", "a disabled", "b inner-hide",
                      "b hidden", "b inner-disable", "b disabled", "p inner-hide", "p hidden",
                      "p inner-disable", "p disabled"}));
  EXPECT_FALSE(a->IsInitialized());
  log.clear();
  p->Dispose();
  EXPECT_EQ(log, (Log{"p inner-dispose", "a inner-dispose", "b inner-dispose"}));
}

TEST_F(LifeCycleHierarchyDisplayObjct, FindsItselfAChildOrAGrandchildTwoLevelsDeep) {
  auto grand = MakeNode(&log, "g");
  auto deep = MakeNode(&log, "deep");
  a->AddChild(grand);
  grand->AddChild(deep);
  const auto self = std::dynamic_pointer_cast<fgui::IHierarchy>(p);
  EXPECT_EQ(p->FindHierarchyByUID(Tovu::SimpleUID::FitAlways_UID), self);
  EXPECT_EQ(p->FindHierarchyByUID(p->UID()), self);
  EXPECT_EQ(p->FindHierarchyByUID(b->UID()), std::dynamic_pointer_cast<fgui::IHierarchy>(b));
  EXPECT_EQ(p->FindHierarchyByUID(grand->UID()), std::dynamic_pointer_cast<fgui::IHierarchy>(grand))
      << "under the first child, though the second has no such child";
  EXPECT_FALSE(p->FindHierarchyByUID(deep->UID())) << "two levels only";
  EXPECT_FALSE(p->GetChildByUID(grand->UID())) << "direct children only";
}

TEST_F(LifeCycleHierarchyDisplayObjct, ADuplicateKeyThrowsBeforeTheParentIsSet) {
  auto unconstructed = std::make_shared<Node>(&log, "u1");  // uid -1
  auto unconstructed2 = std::make_shared<Node>(&log, "u2");
  p->AddChild(unconstructed);
  EXPECT_THROW(p->AddChild(unconstructed2), Tovu::DuplicateKey);
  EXPECT_FALSE(unconstructed2->Parent()) << "the parent stays unset";
  EXPECT_THROW(p->AddChild(nullptr), Tovu::ArgumentNull);
  EXPECT_EQ(p->ChildCount(), 3);
}

TEST_F(LifeCycleHierarchyDisplayObjct, WalksByPositionSoHooksMayAddAndRemoveChildren) {
  auto late = MakeNode(&log, "late");
  auto later = MakeNode(&log, "later");
  std::vector<std::string> seen;
  p->TraverseChildren(
      fgui::IHierarchy::ChildFunc([&](const std::shared_ptr<fgui::IHierarchy>& child) {
        seen.push_back(std::dynamic_pointer_cast<Node>(child)->tag);
        if (child == std::dynamic_pointer_cast<fgui::IHierarchy>(a)) {
          p->ODicUID2Obj().Remove(b->UID());
          p->AddChild(late);
        }
        if (child == std::dynamic_pointer_cast<fgui::IHierarchy>(late)) p->AddChild(later);
        return true;
      }));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "late", "later"}))
      << "the removed child is skipped, every child added during the walk is visited";

  // The action form walks the same way: a child added by an earlier child's hook is
  // initialised in the same pass.
  auto grown = MakeNode(&log, "grown");
  a->ActAfterInitialize = [&](fgui::LifeCycleObject&) { p->AddChild(grown); };
  p->Initialize();
  EXPECT_TRUE(grown->IsInitialized());
  seen.clear();
  p->TraverseChildren(
      fgui::IHierarchy::ChildFunc([&](const std::shared_ptr<fgui::IHierarchy>& child) {
        seen.push_back(std::dynamic_pointer_cast<Node>(child)->tag);
        return false;  // stops after the first
      }));
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));

  // A child that empties its parent's children from its own hook.
  a->ActBeforeDispose = [&](fgui::LifeCycleObject&) { p->ODicUID2Obj().Clear(); };
  p->Dispose();
  EXPECT_TRUE(a->IsDisposed());
  EXPECT_FALSE(late->IsDisposed()) << "removed before the walk reached it";

  ExpectError("act == null");
  p->TraverseChildren(fgui::IHierarchy::ChildFunc{});
  p->TraverseChildren(fgui::LifeCycleHierarchyDisplayObjct::DisplayAct{});
  EXPECT_EQ(CountLogged(Level::Error, "act == null"), 2u);
}
