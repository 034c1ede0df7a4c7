#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/obj.h"
#include "framework/type_name.h"

namespace Tovu::testing_names {
struct Plain {};
template <class T>
struct Holder {};
}  // namespace Tovu::testing_names

namespace {

using Tovu::InvalidCast;
using Tovu::Obj;
using Tovu::TypeName;

enum class Mood : int { Calm = 0, Busy = 34 };

class Shape : public Tovu::Object {};
class Circle : public Shape {
 public:
  std::string ToString() const override { return "circle"; }
};
class Square : public Shape {};

struct NoEquality {
  int v = 0;
};

TEST(Obj, AbsentValues) {
  const Obj cases[] = {Obj(), Obj(nullptr), Obj(std::shared_ptr<Circle>())};
  for (const Obj& o : cases) {
    EXPECT_TRUE(o.IsEmpty());
    EXPECT_FALSE(o);
    EXPECT_EQ(o, Obj());
    EXPECT_EQ(o.TypeFullName(), "");
    EXPECT_EQ(o.As<std::shared_ptr<Circle>>(), nullptr);  // an absent reference stays absent
    EXPECT_THROW(o.As<int>(), InvalidCast);
  }
}

TEST(Obj, BoxedValuesKeepTheirExactType) {
  struct Case {
    Obj value;
    std::string typeName;
    std::string text;
  };
  const Case cases[] = {
      {Obj(42), "int32", "42"},
      {Obj(int64_t{7}), "int64", "7"},
      {Obj(1.5f), "float", "1.500000"},
      {Obj("REFRESH_DOLLAR"), "std::string", "REFRESH_DOLLAR"},
      {Obj(true), "bool", "True"},
      {Obj(Mood::Busy), TypeName<Mood>::Full(), "34"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.value.IsBoxed());
    EXPECT_EQ(c.value.TypeFullName(), c.typeName);
    EXPECT_EQ(c.value.ToString(), c.text);
  }
  EXPECT_EQ(Obj(42).As<int>(), 42);
  EXPECT_EQ(Obj("abc").As<std::string>(), "abc");
  EXPECT_FLOAT_EQ(Obj(1.5f).As<float>(), 1.5f);

  // An enumeration is never read as its number.
  const Obj mood(Mood::Busy);
  EXPECT_TRUE(mood.Is<Mood>());
  EXPECT_FALSE(mood.Is<int>());
  EXPECT_EQ(mood.As<Mood>(), Mood::Busy);
  EXPECT_THROW(mood.As<int>(), InvalidCast);
  EXPECT_THROW(Obj(1.5f).As<double>(), InvalidCast);
  EXPECT_THROW(Obj(42).As<std::shared_ptr<Shape>>(), InvalidCast);
  int out = 0;
  EXPECT_FALSE(Obj(int64_t{3}).TryGet(out));
  EXPECT_TRUE(Obj(3).TryGet(out));
  EXPECT_EQ(out, 3);
}

TEST(Obj, BoxedValuesCompareByTypeAndValue) {
  EXPECT_EQ(Obj(3), Obj(3));
  EXPECT_NE(Obj(3), Obj(4));
  EXPECT_NE(Obj(3), Obj(int64_t{3}));
  EXPECT_NE(Obj(34), Obj(Mood::Busy));
  EXPECT_EQ(Obj(std::string("a")), Obj("a"));
  EXPECT_NE(Obj(3), Obj());
  // Without == only copies of one box are equal.
  const Obj box(NoEquality{1});
  const Obj copy = box;
  EXPECT_EQ(box, copy);
  EXPECT_NE(box, Obj(NoEquality{1}));
}

TEST(Obj, ReferencesCompareByIdentityAndCastDynamically) {
  auto circle = std::make_shared<Circle>();
  const Obj a(circle);
  EXPECT_TRUE(a.IsReference());
  EXPECT_EQ(a, Obj(circle));
  EXPECT_NE(a, Obj(std::make_shared<Circle>()));
  EXPECT_EQ(a.As<std::shared_ptr<Shape>>(), circle);
  EXPECT_TRUE(a.Is<std::shared_ptr<Shape>>());
  EXPECT_FALSE(a.Is<std::shared_ptr<Square>>());
  EXPECT_THROW(a.As<std::shared_ptr<Square>>(), InvalidCast);
  EXPECT_THROW(a.As<int>(), InvalidCast);
  EXPECT_EQ(a.TypeFullName(), TypeName<Circle>::Full());
  EXPECT_EQ(a.ToString(), "circle");
  EXPECT_EQ(Obj(std::make_shared<Square>()).ToString(), TypeName<Square>::Full());
}

TEST(TypeName, FullAndSimpleNames) {
  using Tovu::testing_names::Holder;
  using Tovu::testing_names::Plain;
  EXPECT_EQ(TypeName<Plain>::Full(), "Tovu::testing_names::Plain");
  EXPECT_EQ(TypeName<Plain>::Simple(), "Plain");
  EXPECT_EQ(TypeName<Holder<Plain>>::Full(), "Tovu::testing_names::Holder<Tovu::testing_names::Plain>");
  EXPECT_EQ(TypeName<Holder<Plain>>::Simple(), "Holder<Tovu::testing_names::Plain>");
  EXPECT_EQ(TypeName<int>::Full(), "int32");
  EXPECT_EQ(TypeName<std::string>::Simple(), "string");
  // The dynamic type through a base reference.
  const Shape& shape = Circle();
  EXPECT_EQ(Tovu::TypeNameOf(shape), TypeName<Circle>::Full());
}

}  // namespace
