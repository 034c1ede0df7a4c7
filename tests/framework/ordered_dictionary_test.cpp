#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/ordered_dictionary.h"

namespace {

using Tovu::Obj;
using Tovu::OrderedDictionary;

struct Node : Tovu::Object {
  explicit Node(int v = 0) : value(v) {}
  int value;
};

OrderedDictionary<int64_t, std::string> ThirtyTenTwenty() {
  OrderedDictionary<int64_t, std::string> d;
  EXPECT_EQ(d.Add(30, "thirty"), 0);
  EXPECT_EQ(d.Add(10, "ten"), 1);
  EXPECT_EQ(d.Add(20, "twenty"), 2);
  return d;
}

std::string Order(const OrderedDictionary<int64_t, std::string>& d) {
  std::string s;
  for (const auto& [k, v] : d) s += std::to_string(k) + "=" + v + " ";
  return s;
}

TEST(OrderedDictionary, KeepsInsertionOrderAndReachesEntriesByKeyAndPosition) {
  auto d = ThirtyTenTwenty();
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.At(0), "thirty");
  EXPECT_EQ(d.At(2), "twenty");
  EXPECT_EQ(d[10], "ten");
  EXPECT_EQ(d.IndexOfKey(10), 1);
  EXPECT_EQ(d.IndexOfKey(99), -1);
  EXPECT_EQ(Order(d), "30=thirty 10=ten 20=twenty ");
  EXPECT_THROW(d[99], Tovu::KeyNotFound);
  EXPECT_THROW(d.At(3), Tovu::ArgumentOutOfRange);
  EXPECT_THROW(d.At(-1), Tovu::ArgumentOutOfRange);

  std::string out;
  EXPECT_TRUE(d.TryGetValue(20, out));
  EXPECT_EQ(out, "twenty");
  EXPECT_FALSE(d.TryGetValue(21, out));
  EXPECT_EQ(d.TryGetReturnValue(21, "none"), "none");
  EXPECT_EQ(d.TryGetReturnValue(21), "");
  EXPECT_TRUE(d.ContainsKey(30));

  auto keys = d.Keys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<int64_t>{10, 20, 30}));
  EXPECT_EQ(d.Values().size(), 3u);
  EXPECT_FALSE(d.IsReadOnly() || d.IsFixedSize() || d.IsSynchronized());
  EXPECT_EQ(&d.SyncRoot(), &d.SyncRoot());
}

TEST(OrderedDictionary, RemovingMovesLaterEntriesUpAndWritingKeepsThePosition) {
  auto d = ThirtyTenTwenty();
  EXPECT_TRUE(d.Remove(10));
  EXPECT_EQ(Order(d), "30=thirty 20=twenty ");
  EXPECT_FALSE(d.Remove(10));
  EXPECT_EQ(d.Count(), 2);
  d.Set(30, "THIRTY");
  d.Set(40, "forty");
  EXPECT_EQ(Order(d), "30=THIRTY 20=twenty 40=forty ");
  EXPECT_EQ(d[30], "THIRTY");
  EXPECT_EQ(d.IndexOfKey(40), 2);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  EXPECT_FALSE(d.ContainsKey(30));
}

TEST(OrderedDictionary, GetValueByIndexGivesTheDefaultOutsideTheEntries) {
  auto d = ThirtyTenTwenty();
  EXPECT_EQ(d.GetValueByIndex(5, "d"), "d");
  EXPECT_EQ(d.GetValueByIndex(-1, "d"), "d");
  EXPECT_EQ(d.GetValueByIndex(1, "d"), "ten");
  EXPECT_EQ(d.GetValueByIndex(3), "");
  EXPECT_TRUE(d.IsIndexValid(2));
  EXPECT_FALSE(d.IsIndexValid(3));
}

TEST(OrderedDictionary, ADuplicateKeyThrowsAndChangesNothing) {
  auto d = ThirtyTenTwenty();
  EXPECT_THROW(d.Add(10, "again"), Tovu::DuplicateKey);
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d[10], "ten");
  EXPECT_EQ(d.MapEntries().size(), 3u);
  EXPECT_EQ(Order(d), "30=thirty 10=ten 20=twenty ");
}

TEST(OrderedDictionary, ANegativeCapacityIsRefused) {
  try {
    OrderedDictionary<int64_t, int> d(-1);
    FAIL();
  } catch (const Tovu::ArgumentOutOfRange& e) {
    EXPECT_EQ(e.paramName(), "capacity");
    EXPECT_STREQ(e.what(), "'capacity' must be non-negative");
  }
  OrderedDictionary<int64_t, int> sized(16);
  sized.Add(1, 1);
  EXPECT_EQ(sized.Count(), 1);
}

TEST(OrderedDictionary, ReferenceKeysMayNotBeAbsentAndAComparerDecidesEquality) {
  OrderedDictionary<std::shared_ptr<Node>, int> d;
  auto a = std::make_shared<Node>(1);
  d.Add(a, 1);
  std::shared_ptr<Node> none;
  EXPECT_THROW(d.Add(none, 2), Tovu::ArgumentNull);
  EXPECT_THROW(d.Remove(none), Tovu::ArgumentNull);
  EXPECT_THROW(d.IndexOfKey(none), Tovu::ArgumentNull);
  EXPECT_EQ(d.IndexOfKey(std::make_shared<Node>(1)), -1);  // identity, not value

  Tovu::KeyComparer<std::string> noCase;
  noCase.equals = [](const std::string& x, const std::string& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](char p, char q) { return std::tolower(p) == std::tolower(q); });
  };
  noCase.hash = [](const std::string& s) {
    std::string lower(s);
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    return std::hash<std::string>{}(lower);
  };
  OrderedDictionary<std::string, int> names(0, noCase);
  names.Add("Cashier", 1);
  EXPECT_TRUE(names.ContainsKey("CASHIER"));
  EXPECT_EQ(names.IndexOfKey("cashier"), 0);
  EXPECT_THROW(names.Add("cashier", 2), Tovu::DuplicateKey);
  EXPECT_TRUE(names.Remove("cAsHiEr"));
  EXPECT_EQ(names.Count(), 0);
}

TEST(OrderedDictionary, TheUntypedFaceChecksKeyAndValueTypes) {
  OrderedDictionary<int64_t, std::shared_ptr<Node>> refs;
  auto n = std::make_shared<Node>(5);
  EXPECT_EQ(refs.AddObj(Obj(int64_t{7}), Obj(n)), 0);
  EXPECT_EQ(refs.AddObj(Obj(int64_t{8}), Obj()), 1);  // an absent reference value is fine
  EXPECT_EQ(refs.GetObj(Obj(int64_t{7})), Obj(n));
  EXPECT_TRUE(refs.GetObj(Obj(int64_t{8})).IsEmpty());
  EXPECT_TRUE(refs.ContainsObj(Obj(int64_t{8})));
  try {
    refs.AddObj(Obj(7), Obj(n));  // an int32 is not an int64
    FAIL();
  } catch (const Tovu::ArgumentError& e) {
    EXPECT_EQ(e.paramName(), "key");
    EXPECT_EQ(std::string(e.what()), "'key' must be of type int64");
  }
  EXPECT_THROW(refs.AddObj(Obj(), Obj(n)), Tovu::ArgumentNull);
  try {
    refs.SetObj(Obj(int64_t{9}), Obj(std::string("node")));
    FAIL();
  } catch (const Tovu::ArgumentError& e) {
    EXPECT_EQ(e.paramName(), "value");
    EXPECT_EQ(std::string(e.what()), "'value' must be of type std::shared_ptr<(anonymous namespace)::Node>");
  }
  EXPECT_TRUE(refs.RemoveObj(Obj(int64_t{8})));
  EXPECT_EQ(refs.ObjKeys().size(), 1u);
  EXPECT_EQ(refs.ObjValues()[0], Obj(n));

  OrderedDictionary<int64_t, int> plain;
  try {
    plain.AddObj(Obj(int64_t{1}), Obj());
    FAIL();
  } catch (const Tovu::ArgumentNull& e) {
    EXPECT_EQ(e.paramName(), "value");
  }
  EXPECT_EQ(plain.Count(), 0);
  plain.AddObj(Obj(int64_t{1}), Obj(3));
  EXPECT_EQ(plain.GetObj(Obj(int64_t{1})).As<int>(), 3);
}

TEST(OrderedDictionary, PairsAndCopiesFollowTheirOrders) {
  auto d = ThirtyTenTwenty();
  EXPECT_TRUE(d.ContainsPair({10, "ten"}));
  EXPECT_FALSE(d.ContainsPair({10, "TEN"}));
  EXPECT_TRUE(d.RemovePair({10, "whatever"}));  // the key goes, whatever the value
  EXPECT_FALSE(d.ContainsKey(10));
  d.AddPair({5, "five"});
  EXPECT_EQ(d.IndexOfKey(5), 2);

  std::vector<Obj> boxed(4);
  d.CopyToUntyped(boxed, 1);
  EXPECT_TRUE(boxed[0].IsEmpty());
  EXPECT_EQ((boxed[1].As<std::pair<int64_t, std::string>>().first), 30);
  EXPECT_EQ((boxed[3].As<std::pair<int64_t, std::string>>().second), "five");
  std::vector<std::pair<int64_t, std::string>> pairs(3);
  d.CopyTo(pairs, 0);
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs.front().first, 5);
  EXPECT_THROW(d.CopyTo(pairs, 1), Tovu::ArgumentError);
  EXPECT_THROW(d.CopyToUntyped(boxed, -1), Tovu::ArgumentOutOfRange);

  auto copy = d;
  copy.Set(30, "changed");
  EXPECT_EQ(d[30], "thirty");
  EXPECT_EQ(copy.IndexOfKey(5), 2);
}

}  // namespace
