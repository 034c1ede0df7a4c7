#include "framework/extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using namespace Tovu;
using engine::Entity;
using engine::Transform;


struct Box {
  int v = 0;
};
struct NoEquality {
  int v = 0;
};

class Extensions : public test::EngineTest {
 protected:
  void BuildTree() {
    root = Entity::Create("root");
    a = Child(root, "A");
    a1 = Child(a, "A1");
    b = Child(root, "B");
  }
  static Entity* Child(Entity* parent, const char* name) {
    Entity* e = Entity::Create(name);
    e->transform().SetParent(&parent->transform());
    return e;
  }
  TraverseAct Record() {
    return [this](Transform* node, Transform* parent) {
      visits.push_back(node->entity().name() + "<" + (parent ? parent->entity().name() : std::string("none")));
    };
  }
  Entity *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr;
  std::vector<std::string> visits;
};

TEST_F(Extensions, Dictionaries) {
  std::map<std::string, int> counts{{"a", 1}};
  EXPECT_EQ(DictionaryExtention::TryGetReturnValue(counts, "x", 7), 7);
  EXPECT_EQ(DictionaryExtention::TryGetReturnValue(counts, "x"), 0);
  EXPECT_EQ(counts.count("x"), 0u);  // nothing added

  DictionaryExtention::ForceGetValueOrAddDefault(counts, "b") += 5;
  EXPECT_EQ(DictionaryExtention::ForceGetValueOrAddDefault(counts, "b", 9), 5);
  EXPECT_EQ(DictionaryExtention::ForceGetValueOrAddDefault(counts, "c", 9), 9);
  EXPECT_EQ(DictionaryExtention::ForceGetValueOrAddDefault(counts, "d", [] { return 4; }), 4);
  EXPECT_EQ(DictionaryExtention::AddOrReplace(counts, "a", 2).at("a"), 2);

  // An absent default gives a new object; a second call returns the stored one.
  std::unordered_map<int, std::shared_ptr<Box>> boxes;
  auto& made = DictionaryExtention::ForceGetValueOrAddDefault(boxes, 1, std::shared_ptr<Box>());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DictionaryExtention::ForceGetValueOrAddDefault(boxes, 1).get(), made.get());
  // An absent creator stores the type's default.
  std::function<std::shared_ptr<Box>()> none;
  EXPECT_EQ(DictionaryExtention::ForceGetValueOrAddDefault(boxes, 2, none), nullptr);

  std::map<std::string, std::map<int, std::string>> nested;
  DictionaryExtention::AddToValueDict(nested, "k", 1, "first");
  DictionaryExtention::AddToValueDict(nested, "k", 1, "second");
  ASSERT_EQ(nested["k"].size(), 1u);
  EXPECT_EQ(nested["k"][1], "second");
  DictionaryExtention::RemoveValueFromValueDict(nested, "k", 1);
  DictionaryExtention::RemoveValueFromValueDict(nested, "missing", 1);
  EXPECT_EQ(nested.count("k"), 1u);  // the inner map stays
  EXPECT_TRUE(nested["k"].empty());

  int visited = 0;
  std::map<int, int> three{{1, 1}, {2, 2}, {3, 3}};
  DictionaryExtention::TraverseDict(three, [&](const int&, int&) { return ++visited < 2; });
  EXPECT_EQ(visited, 2);
}

TEST_F(Extensions, ListsStacksAndCollections) {
  std::vector<int> list;
  ListExtention::Add(list, 1, 2, 3);
  EXPECT_TRUE(ListExtention::AddNoDuplicate(list, 4));
  EXPECT_FALSE(ListExtention::AddNoDuplicate(list, 4));
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));

  std::stack<int> stack;
  EXPECT_EQ(StackExtention::SafePeek(stack, -1), -1);
  EXPECT_TRUE(stack.empty());
  stack.push(8);
  EXPECT_EQ(StackExtention::SafePeek(stack, -1), 8);
  EXPECT_EQ(stack.size(), 1u);

  const std::vector<int>* none = nullptr;
  const std::vector<int> empty;
  EXPECT_FALSE(ICollectionExtention::HasItem(none));
  EXPECT_FALSE(ICollectionExtention::HasItem(&empty));
  EXPECT_TRUE(ICollectionExtention::HasItem(list));
}

TEST_F(Extensions, SafeInvokeCallsOnlyPresentHandlers) {
  int sum = 0;
  std::function<void(int, int)> absent;
  ActionExtention::SafeInvoke(absent, 1, 2);
  ActionExtention::SafeInvoke(std::function<void(int, int)>([&](int a, int b) { sum += a + b; }), 1, 2);
  ActionExtention::SafeInvoke(Delegate<void(int)>([&](int a) { sum += a; }), 10);
  ActionExtention::SafeInvoke(Delegate<void()>());
  EXPECT_EQ(sum, 13);
}

TEST_F(Extensions, EqualityAndDefaults) {
  auto box = std::make_shared<Box>();
  EXPECT_TRUE(ObjectExtention::SafeEquals(Obj(), Obj()));
  EXPECT_FALSE(ObjectExtention::SafeEquals(Obj(), Obj(1)));
  EXPECT_FALSE(ObjectExtention::SafeEquals(Obj(1), Obj()));
  EXPECT_TRUE(ObjectExtention::SafeEquals(Obj(1), Obj(1)));
  EXPECT_TRUE(ObjectExtention::SafeEquals(box, box));
  EXPECT_FALSE(ObjectExtention::SafeEquals(box, std::make_shared<Box>()));  // identity
  EXPECT_TRUE(ObjectExtention::SafeEquals(std::shared_ptr<Box>(), std::shared_ptr<Box>()));
  EXPECT_TRUE(GenericExtention::SafeEqualsTryIEquatable(std::string("a"), std::string("a")));
  const NoEquality n{1};
  EXPECT_TRUE(GenericExtention::SafeEqualsTryIEquatable(n, n));
  EXPECT_FALSE(GenericExtention::SafeEqualsTryIEquatable(n, NoEquality{1}));

  EXPECT_TRUE(GenericExtention::IsDefaultValue(Obj()));
  EXPECT_FALSE(GenericExtention::IsDefaultValue(Obj(0)));
  EXPECT_TRUE(GenericExtention::IsDefaultValue(0));
  EXPECT_FALSE(GenericExtention::IsDefaultValue(5));
  EXPECT_TRUE(GenericExtention::IsDefaultValue(std::string()));
  EXPECT_TRUE(GenericExtention::IsDefaultValue(std::shared_ptr<Box>()));
  EXPECT_FALSE(GenericExtention::IsDefaultValue(box));
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "not IEquatable<T>"), 0u);

  ExpectError("not IEquatable<T>");
  EXPECT_FALSE(GenericExtention::IsDefaultValue(NoEquality{}));
  EXPECT_FALSE(GenericExtention::IsDefaultValue(NoEquality{}));
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "not IEquatable<T>"), 2u);  // on every call
}

TEST_F(Extensions, TheSharedTextBuilderStartsEmptyInEveryRun) {
  Tovu::detail::SharedStringBuilder() = "left over";
  Restart();
  EXPECT_EQ(StringExtention::ConcatOther("e"), "e");
}

TEST_F(Extensions, Texts) {
  const std::string empty, text = "x";
  EXPECT_TRUE(StringExtention::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
  EXPECT_TRUE(StringExtention::IsNullOrEmpty(&empty));
  EXPECT_FALSE(StringExtention::IsNullOrEmpty(&text));
  EXPECT_TRUE(StringExtention::IsNullOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(StringExtention::IsNullOrEmpty(""));
  EXPECT_FALSE(StringExtention::IsNullOrEmpty(text));

  EXPECT_EQ(StringExtention::ConcatOther("a", "b", std::string("c")), "abc");
  EXPECT_EQ(StringExtention::ConcatOther("d"), "d");  // the shared builder was emptied

  std::string sb = "x";
  StringBuilderExtention::Append(sb, "y", "z");
  StringBuilderExtention::Appends(sb, "!");
  EXPECT_EQ(sb, "xyz!");
  StringBuilderExtention::Clear(sb);
  EXPECT_EQ(sb, "");
}

TEST_F(Extensions, TreeWalksDepthFirstWithEachParent) {
  BuildTree();
  EXPECT_EQ(TransformExtention::RecurTraverse(&root->transform(), Record()), 4);
  EXPECT_EQ(visits, (std::vector<std::string>{"root<none", "A<root", "A1<A", "B<root"}));

  struct Case {
    bool includeRoot;
    int maxLevel;
    int calls;
  };
  const Case cases[] = {{true, -1, 4}, {true, 0, 1}, {true, 1, 3}, {false, -1, 3}, {false, 0, 0}, {false, 1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(TransformExtention::RecurTraverse(&root->transform(), Record(), c.includeRoot, c.maxLevel), c.calls)
        << c.includeRoot << " " << c.maxLevel;
  EXPECT_EQ(TransformExtention::RecurTraverse(nullptr, Record()), 0);
}

TEST_F(Extensions, ChildrenRemovedDuringATreeWalkEndItsLoop) {
  BuildTree();
  Entity* c = Child(root, "C");
  (void)c;
  // Visiting A frees B at once: the count read before is now one too many.
  const int calls = TransformExtention::RecurTraverse(&root->transform(), [&](Transform* node, Transform* parent) {
    Record()(node, parent);
    if (node->entity().name() == "A") engine::DestroyNow(b);
  });
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(visits, (std::vector<std::string>{"root<none", "A<root", "A1<A", "C<root"}));

  // A node that destroys itself is not walked further.
  visits.clear();
  EXPECT_EQ(TransformExtention::RecurTraverse(&a->transform(), [&](Transform* node, Transform* parent) {
              Record()(node, parent);
              engine::DestroyNow(&node->entity());
            }),
            1);
}

TEST_F(Extensions, SceneObjectWalkAndDestroySelf) {
  BuildTree();
  EXPECT_EQ(SceneNodeExtention::RecurTraverse(root, Record(), true, 1), 3);
  const engine::Ref<Entity> handle(b);
  EngineObjectExtention::DestroySelf(handle);
  EngineObjectExtention::DestroySelf(handle);  // already on its way
  EXPECT_TRUE(b->isDestroying());
  EXPECT_EQ(SceneNodeExtention::RecurTraverse(handle, Record()), -1);
  Frame();
  EXPECT_FALSE(handle);
  EXPECT_EQ(SceneNodeExtention::RecurTraverse(handle, Record()), -1);
  EngineObjectExtention::DestroySelf(handle);
  EngineObjectExtention::DestroySelf(engine::Ref<engine::Component>());
  EXPECT_EQ(TransformExtention::RecurTraverse(&root->transform(), Record()), 3);
}

}  // namespace
