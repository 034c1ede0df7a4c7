/*
 * Checks how UI packages are read, refused and turned into live elements. A test writes package
 * text as a resource, adds it by path and then creates components by name or by URL. Faults within
 * one package are expected when it is added, while references into other packages are only
 * followed when a component is built, so limits on depth and size are tested at both points.
 * Refused input must leave no package behind and log a single error line, which is why many tests
 * clear and count the log. The last tests cover program classes tied to an item's URL and
 * dependencies between packages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/toolkit.h"
#include "support/hostile_data.h"
#include "ui_test_fixture.h"

namespace {

using engine::log::Level;
class UIToolkitPackage : public test::Refusals<test::UIToolkitTest> {
 protected:
  // Adding the package at `path` fails with one error line, one that holds `line`.
  void ExpectAddRefused(const std::string& path, const std::string& line) {
    // AddPackage returns null on refusal; the lambda turns that into the accepted-or-not answer
    // that ExpectRefused takes.
    ExpectRefused([&] { return ui::Package::AddPackage(path) != nullptr; }, line);
  }
};

// "Row" is used twice, once by its short name with a title of its own and once by full URL without
// one, so both ways of referring to it are exercised. The last two children have no name on
// purpose.
constexpr const char* kSample = R"(
  "Row": {"type": "button", "size": [100, 40], "children": [
    {"name": "title", "type": "text", "text": "row"}]},
  "Screen": {"size": [720, 1280],
    "controllers": [{"name": "c1", "pages": ["a", "b", "c"], "selected": 1}],
    "transitions": [{"name": "in", "duration": 0.2}],
    "children": [
      {"name": "ok", "src": "Row", "xy": [10, 20], "title": "OK"},
      {"name": "panel", "type": "component", "size": [200, 100], "children": [
        {"name": "label", "type": "text", "text": "{n=3} left"},
        {"name": "inner", "src": "ui://T/Row"}]},
      {"type": "graph"},
      {"type": "image", "image": "pic"}]})";

TEST_F(UIToolkitPackage, AddingIsIdempotentAndItemsHaveURLs) {
  auto pkg = AddTestPackage(kSample, R"({"pic": {"size": [8, 9]}})");
  ASSERT_TRUE(pkg);
  // Adding the same path again hands back the package already loaded and makes no second entry in
  // the list.
  EXPECT_EQ(ui::Package::AddPackage("FGUI/T"), pkg);
  EXPECT_EQ(ui::Package::Packages().size(), 1u);
  EXPECT_EQ(ui::Package::GetByName("T"), pkg);
  EXPECT_EQ(ui::Package::GetItemURL("T", "Screen"), "ui://T/Screen");
  // Either part being unknown gives an empty URL rather than one that leads nowhere.
  EXPECT_EQ(ui::Package::GetItemURL("T", "Nope"), "");
  EXPECT_EQ(ui::Package::GetItemURL("Nope", "Screen"), "");
  const ui::PackageItem* pic = ui::Package::GetItemByURL("ui://T/pic");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->type, ui::ItemType::Image);
  EXPECT_FLOAT_EQ(pic->size.y, 9);
  // In turn: no item part, an empty package name, an empty item name, a wrong scheme and one part
  // too many.
  for (const char* bad : {"ui://T", "ui:///Screen", "ui://T/", "http://T/Screen", "ui://T/a/b"})
    EXPECT_EQ(ui::Package::GetItemByURL(bad), nullptr) << bad;
}

TEST_F(UIToolkitPackage, BuildsChildrenControllersTransitionsAndInstances) {
  AddTestPackage(kSample, R"({"pic": {"size": [8, 9]}})");
  // The same component is built twice, by name and by URL, and both results must pass every check
  // below.
  for (auto screen : {Create("Screen"), std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObjectFromURL("ui://T/Screen"))}) {
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->packageURL(), "ui://T/Screen");
    EXPECT_FLOAT_EQ(screen->width(), 720);
    ASSERT_EQ(screen->numChildren(), 4);
    auto ok = screen->GetChild<ui::Button>("ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->title(), "OK");
    // The position comes from the instance in "Screen", while the width of 100 comes from the
    // definition of "Row".
    EXPECT_FLOAT_EQ(ok->x(), 10);
    EXPECT_FLOAT_EQ(ok->width(), 100);
    // The text is "{n=3} left" in the package; until n is given a value, the 3 written in the
    // braces is shown.
    EXPECT_EQ(screen->GetChildByPath<ui::TextField>("panel/label")->text(), "3 left");
    // This instance sets no title, so the text from "Row" itself remains.
    EXPECT_EQ(screen->GetChildByPath<ui::Button>("panel.inner")->title(), "row");
    EXPECT_EQ(screen->GetChildAt(2)->name(), "n2");  // unnamed elements are numbered
    auto image = screen->GetChild<ui::Image>("n3");
    ASSERT_TRUE(image && image->texture());
    // The element gives no size and takes that of its picture, 8 by 9.
    EXPECT_FLOAT_EQ(image->width(), 8);
    ASSERT_TRUE(screen->GetController("c1"));
    // The package selects index 1, which is the second of the pages "a", "b" and "c".
    EXPECT_EQ(screen->GetController("c1")->selectedIndex(), 1);
    EXPECT_EQ(screen->GetController("c1")->selectedPage(), "b");
    ASSERT_TRUE(screen->GetTransition("in"));
    EXPECT_FLOAT_EQ(screen->GetTransition("in")->duration(), 0.2f);
  }
}

TEST_F(UIToolkitPackage, MissingPackagesAndComponentsLogOneLineAndYieldNothing) {
  // "pic" exists but is an image, so asking for it as a component must fail just as an unknown
  // name does.
  AddTestPackage(kSample, R"({"pic": {}})");
  struct Case {
    std::function<std::shared_ptr<ui::Object>()> create;
    const char* line;
  };
  const Case cases[] = {
      {[] { return ui::Package::CreateObject("Nope", "Screen"); }, "UI package 'Nope' is not added"},
      {[] { return ui::Package::CreateObject("T", "Nope"); }, "has no component 'Nope'"},
      {[] { return ui::Package::CreateObject("T", "pic"); }, "has no component 'pic'"},
      {[] { return ui::Package::CreateObjectFromURL("T/Screen"); }, "is not a UI URL"},
  };
  for (const auto& c : cases) {
    ExpectError(c.line);
    // Clearing the log for each case keeps the lines of earlier cases out of the counts below.
    ClearLog();
    EXPECT_EQ(c.create(), nullptr) << c.line;
    EXPECT_EQ(CountLogged(Level::Error, ""), 1u) << c.line;
    EXPECT_EQ(CountLogged(Level::Error, c.line), 1u) << c.line;
  }
}

TEST_F(UIToolkitPackage, ABrokenPackageLogsOneLineNamingItsFirstProblemAndIsNotAdded) {
  // One component wrapped 40 times gives 41 levels, well past the limit of 32.
  std::string deep = R"({"type": "component"})";
  for (int i = 0; i < 40; ++i) deep = R"({"type": "component", "children": [)" + deep + "]}";
  struct Case {
    std::string text;  // the whole file
    const char* line;
  };
  // Wraps the components in a valid header, so that a case fails for its components and not for
  // the header.
  auto pkg = [](const std::string& components) {
    return R"({"$type": "UIPackage", "name": "B", "components": {)" + components + "}}";
  };
  // Each case pairs a file with part of the message it must cause. The first few have faults in
  // the header; the rest have one in a component, such as a bad type, a missing target, a cycle
  // (direct, or through a second component and a container) or a page out of range. A new check in
  // the reader needs a case here.
  const Case cases[] = {
      {R"({"$type": "Scene", "name": "B"})", "is not a UI package"},
      {R"({"$type": "UIPackage"})", "needs a name"},
      {R"({"$type": "UIPackage", "name": "a/b"})", "needs a name"},
      {R"({"$type": "UIPackage", "name": "B", "components": []})", "components: must be an object"},
      {pkg(R"("A": {"type": "widget"})"), "unknown component type 'widget'"},
      {pkg(R"("A": {"children": [{"type": "buton"}]})"), "unknown type \"buton\""},
      {pkg(R"("A": {"children": [{"name": "x"}]})"), "needs a type or a src"},
      {pkg(R"("A": {"children": [{"src": "Nope"}]})"), "no component named 'Nope'"},
      {pkg(R"("A": {"children": [{"src": "A"}]})"), "contains itself"},
      {pkg(R"("A": {"children": [{"src": "B"}]}, "B": {"children": [{"type": "component", "children": [{"src": "A"}]}]})"),
       "contains itself"},
      {pkg(R"("A": {"children": [{"src": "B", "children": []}]}, "B": {})"), "an instance cannot set children"},
      {pkg(R"("A": {"children": [{"type": "text", "display": {"controller": "c9", "pages": [0]}}]})"),
       "display needs a controller of the component"},
      {pkg(R"("A": {"controllers": [{"name": "c1", "pages": 2}], "children": [{"type": "button", "link": {"controller": "c1", "page": 2}}]})"),
       "controller 'c1' has no page 2"},
      {pkg(R"("A": {"controllers": [{"name": "c1", "pages": 0}]})"), "needs 1 to"},
      {pkg(R"("A": {"controllers": [{"name": "c1", "pages": 1}, {"name": "c1", "pages": 1}]})"), "defined twice"},
      {pkg(R"("A": {"transitions": [{"name": "in", "items": [{"time": 0, "target": "ghost", "visible": true}]}]})"),
       "no child named 'ghost'"},
      {pkg(R"("A": {"children": [{"type": "text", "group": "g"}]})"), "no group named 'g'"},
      {pkg(R"("A": {"children": [{"type": "image", "image": "nope"}]})"), "no image named 'nope'"},
      {pkg(R"("A": {"children": [{"type": "text", "relations": ["diagonal"]}]})"), "unknown relation"},
      {pkg(R"("A": {"children": [{"type": "text", "xy": [1]}]})"), "bad xy"},
      {pkg(R"("A": {"children": [)" + deep + "]}"), "nested deeper than 32"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own path, because adding a path that is already loaded returns the loaded
    // package without reading the text.
    const std::string path = "FGUI/Broken" + std::to_string(n++);
    WriteResource(path, c.text);
    ExpectAddRefused(path, c.line);
  }
  // A refused package must not stay behind half registered.
  EXPECT_TRUE(ui::Package::Packages().empty());
  ExpectError("not found");
  EXPECT_EQ(ui::Package::AddPackage("FGUI/Missing"), nullptr);
  ExpectError("../");
  // A path that climbs out with "../" gets an error of its own, not the "not found" of a missing
  // file.
  EXPECT_EQ(ui::Package::AddPackage("../etc/passwd"), nullptr);
}

TEST_F(UIToolkitPackage, HostilePackagesAreRefusedWithOneShortErrorLine) {
  auto pkg = [](const std::string& name, const std::string& components) {
    return R"({"$type": "UIPackage", "name": ")" + name + R"(", "components": {)" + components + "}}";
  };
  // c0 holds ten instances of c1, c1 ten of c2, ...: a hundred million objects.
  std::string chain;
  for (int i = 0; i < 8; ++i)
    chain += "\"c" + std::to_string(i) + R"(": {"children": [)" +
             test::Repeated(R"({"src": "c)" + std::to_string(i + 1) + R"("})", 10) + "]}, ";
  // The chain ends in an empty component. Counting upwards, c8 is 1 object, c7 is 1 + 10 = 11, c6
  // is 111, c5 is 1111 and c4 is 11111, the first to pass 10000. That is why the expected message
  // names c4 and not c0.
  chain += R"("c8": {})";
  struct Case {
    std::string text;
    const char* line;
  };
  const Case cases[] = {
      {pkg("D", R"("A": {"children": [{"type": )" + test::NestedArrays(100000) + "}]}"), "nested deeper than 256"},
      {pkg("W", R"("A": {"children": [{"type": [)" + test::Repeated("1", 10000) + "]}]}"), "unknown type an array"},
      {pkg("N", R"("A": {"children": [{"name": ")" + std::string(100000, 'n') + R"(", "type": "buton"}]})"),
       "unknown type \"buton\""},
      {pkg("E", chain), "components.c4: it expands past 10000 objects"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = "FGUI/Hostile" + std::to_string(n++);
    WriteResource(path, c.text);
    ExpectAddRefused(path, c.line);
    // The log must stay short even when the input is not: one case has a name of 100000
    // characters, which may not be copied whole into a message.
    for (const auto& l : LogLines()) EXPECT_LT(l.text.size(), 300u) << c.line;
  }

  // Instances across packages are counted as they are built.
  WriteResource("FGUI/P", pkg("P", R"("a0": {"children": [)" + test::Repeated(R"({"src": "ui://Q/b1"})", 10) +
                                       R"(]}, "a2": {"children": [)" + test::Repeated(R"({"src": "ui://Q/b3"})", 10) +
                                       "]}"));
  WriteResource("FGUI/Q", pkg("Q", R"("b1": {"children": [)" + test::Repeated(R"({"src": "ui://P/a2"})", 10) +
                                       R"(]}, "b3": {"children": [)" + test::Repeated(R"({"type": "graph"})", 10) +
                                       "]}"));
  // P refers to Q before Q is added, and this still succeeds, because references to other packages
  // are not followed at this point.
  ASSERT_TRUE(ui::Package::AddPackage("FGUI/P"));
  ASSERT_TRUE(ui::Package::AddPackage("FGUI/Q"));
  // The root, ten of b3 and ten graphs in each: 1 + 10 + 100 = 111.
  EXPECT_TRUE(ui::Package::CreateObject("P", "a2")) << "a hundred and eleven objects build";
  ClearLog();
  ExpectError("'ui://P/a0' expands past 10000 objects");
  // Each a2 is 111 objects, so b1 is 1 + 10 x 111 = 1111 and a0 is 1 + 10 x 1111 = 11111. Neither
  // package shows this by itself, so only the count kept during the build can stop it.
  EXPECT_EQ(ui::Package::CreateObject("P", "a0"), nullptr);
  EXPECT_EQ(CountLogged(Level::Error, ""), 1u);
}

// Levels of a built element: 1 for one without children.
int Levels(const ui::Object& o) {
  int deepest = 0;
  if (auto* c = dynamic_cast<const ui::Component*>(&o))
    for (const auto& child : c->children()) deepest = std::max(deepest, Levels(*child));
  return 1 + deepest;
}

// The components of package `name` for a nesting of `depth` elements from the root of "c1":
// each link of the chain "c1", "c2", ... holds the next as an instance (within `hop`
// containers), the last holds a text leaf, or containers alone make it all.
std::string Nesting(const std::string& name, int depth, int hop, bool instances, const std::string& other = "") {
  // Puts `inner` inside the given number of containers, one level each; zero returns it unchanged.
  auto nested = [](int containers, const std::string& inner) {
    std::string s = inner;
    for (int i = 0; i < containers; ++i) s = R"({"type": "component", "children": [)" + s + "]}";
    return s;
  };
  const std::string leaf = R"({"name": "leaf", "type": "text"})";
  std::string out = R"({"$type": "UIPackage", "name": ")" + name + R"(", "components": {)";
  // The root and the leaf take two levels and containers fill the rest, so `depth` must be at
  // least 2.
  if (!instances) return out + R"("c1": {"children": [)" + nested(depth - 2, leaf) + "]}}}";
  // A link's root and its containers make hop + 1 levels, the last link's root and leaf 2.
  const int links = (depth - 2) / (hop + 1) + 1;
  // With a depth of 33 and a hop of 2 there are 31 / 3 + 1 = 11 links. The first ten use 3 levels
  // each, which leaves 3 for the last: its root, one container and the leaf. The rounding down in
  // `links` means at least 2 levels are left, so the container count below cannot go negative.
  int left = depth - (links - 1) * (hop + 1);  // for the last link: its root, containers, the leaf
  for (int i = 1; i <= links; ++i) {
    const bool last = i == links;
    // Links alternate between this package and `other` when one is given.
    const std::string next = other.empty() || i % 2 == 0 ? "c" + std::to_string(i + 1)
                                                         : "ui://" + other + "/c" + std::to_string(i + 1);
    // With `other` given, odd links cross over and even ones stay: c1 of P leads to c2 of Q, that
    // to c3 of Q, and that back to c4 of P. Both packages must therefore define the whole chain,
    // though each build uses only part of either.
    const std::string body = last ? nested(left - 2, leaf) : nested(hop, R"({"src": ")" + next + R"("})");
    out += (i > 1 ? ", " : "") + std::string(R"(")") + "c" + std::to_string(i) + R"(": {"children": [)" + body + "]}";
  }
  return out + "}}";
}

TEST_F(UIToolkitPackage, NestingCountsOneWayWhenCheckedAndBuiltThroughInstancesToo) {
  struct Case {
    const char* what;
    int hop;
    bool instances;
    std::vector<int> depths;  // a file nesting 200 containers is past the JSON reader's limit
  };
  // 32 is the deepest nesting allowed and 33 the first refused, so an off-by-one in any way of
  // counting shows up. 200 makes sure that going far past the limit ends in the same plain
  // refusal.
  const Case cases[] = {
      {"containers", 0, false, {32, 33}},
      {"a chain of instances", 0, true, {32, 33, 200}},
      {"instances inside containers", 2, true, {32, 33, 200}},
  };
  int n = 0;
  for (const Case& c : cases)
    for (int depth : c.depths) {
      const std::string name = "N" + std::to_string(n++);
      WriteResource("FGUI/" + name, Nesting(name, depth, c.hop, c.instances));
      const std::string what = std::string(c.what) + ", " + std::to_string(depth);
      if (depth > 32) {
        ExpectAddRefused("FGUI/" + name, "nested deeper than 32");
        continue;
      }
      ASSERT_TRUE(ui::Package::AddPackage("FGUI/" + name)) << what;
      auto built = ui::Package::CreateObject(name, "c1");
      ASSERT_TRUE(built) << what;
      // Comparing the levels shows that nothing was cut off to make the component fit.
      EXPECT_EQ(Levels(*built), depth) << what << ": built whole, the leaf too";
    }

  // Across packages the build counts, as the check counts within one.
  for (int depth : {32, 33, 200}) {
    const std::string p = "P" + std::to_string(depth), q = "Q" + std::to_string(depth);
    WriteResource("FGUI/" + p, Nesting(p, depth, 0, true, q));
    WriteResource("FGUI/" + q, Nesting(q, depth, 0, true, p));
    // Both are added even at a depth of 200: within one package the chain runs for two links at
    // most before it leaves, so the check on adding finds nothing too deep.
    ASSERT_TRUE(ui::Package::AddPackage("FGUI/" + p)) << depth;
    ASSERT_TRUE(ui::Package::AddPackage("FGUI/" + q)) << depth;
    ClearLog();
    auto built = ui::Package::CreateObject(p, "c1");
    if (depth <= 32) {
      ASSERT_TRUE(built);
      EXPECT_EQ(Levels(*built), depth);
      continue;
    }
    ExpectError("'ui://" + p + "/c1' nests deeper than 32; not built");
    // Past the limit the result is null, not a tree with its lower levels missing.
    EXPECT_FALSE(built) << depth;
    EXPECT_EQ(CountLogged(Level::Error, ""), 1u) << depth;
  }
}

TEST_F(UIToolkitPackage, AFolderIsOnePackageWithItsItemsFromEveryFile) {
  // The file named "package" carries the header and the package's name; the other files are parts
  // that only add items.
  WriteResource("FGUI/F/package", R"({"$type": "UIPackage", "name": "F"})");
  WriteResource("FGUI/F/shared", R"({"$type": "UIPackagePart", "images": {"pic": {"size": [8, 9]}},
                                     "components": {"Row": {"type": "button", "size": [100, 40]}}})");
  // "Row" and "pic" are defined in the other part, so names have to be looked up across the whole
  // folder and not file by file.
  WriteResource("FGUI/F/screen", R"({"$type": "UIPackagePart", "components": {"Screen": {"children": [
                                     {"name": "row", "src": "Row"}, {"name": "pic", "type": "image", "image": "pic"}]}}})");
  // The folder's path stands for the package, and adding it again must return the same one.
  auto pkg = ui::Package::AddPackage("FGUI/F");
  ASSERT_TRUE(pkg);
  EXPECT_EQ(pkg->name(), "F");
  EXPECT_EQ(pkg->resourcePath(), "FGUI/F");
  // The image, "Row" and "Screen", counted over both parts.
  EXPECT_EQ(pkg->items().size(), 3u);
  EXPECT_EQ(ui::Package::AddPackage("FGUI/F"), pkg);
  auto screen = std::dynamic_pointer_cast<ui::Component>(ui::Package::CreateObject("F", "Screen"));
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->GetChild<ui::Button>("row"));
  EXPECT_FLOAT_EQ(screen->GetChild<ui::Button>("row")->width(), 100);
  ASSERT_TRUE(screen->GetChild<ui::Image>("pic") && screen->GetChild<ui::Image>("pic")->texture());
}

TEST_F(UIToolkitPackage, AFolderWithADuplicateOrAStrayItemIsRefusedWithOneErrorLine) {
  const std::string head = R"({"$type": "UIPackage", "name": "D"})";
  // Builds a part from its members alone, so each case shows just what is wrong in it.
  auto part = [](const std::string& members) { return R"({"$type": "UIPackagePart", )" + members + "}"; };
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;  // name in the folder, text
    const char* line;
  };
  // Several expected messages contain the folder name, which comes from the case's position: the
  // first is D0, the fifth D4. A case inserted in the middle shifts the later names, so add new
  // ones at the end or adjust the messages.
  const Case cases[] = {
      {{{"package", head}, {"a", part(R"("components": {"Row": {}})")}, {"b", part(R"("components": {"Row": {}})")}},
       "component 'Row' is in both 'FGUI/D0/a' and 'FGUI/D0/b'"},
      {{{"package", head}, {"a", part(R"("components": {"Row": {}, "Row": {"type": "button"}})")}},
       "'FGUI/D1/a': the key 'Row' is given twice in one object"},
      {{{"package", head}, {"a", part(R"("images": {"pic": {}})")}, {"b", part(R"("images": {"pic": {}})")}},
       "image 'pic' is in both"},
      {{{"a", part(R"("components": {"Row": {}})")}}, "the folder holds no package.json"},
      {{{"package", head}, {"a", R"({"$type": "UIPackage", "name": "D"})"}}, "'FGUI/D4/a' is not a UI package part"},
      {{{"package", head}, {"a", part(R"("name": "E")")}}, "'FGUI/D5/a' may hold only images and components"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = "FGUI/D" + std::to_string(n++);
    // Every file is written before the folder is added, since the conflicts between two parts can
    // only show when both are there.
    for (const auto& [name, text] : c.files) WriteResource(path + "/" + name, text);
    ExpectAddRefused(path, c.line);
  }
  EXPECT_TRUE(ui::Package::Packages().empty());
}

TEST_F(UIToolkitPackage, AFileThatIsNoJsonIsRefusedWithoutACrash) {
  // The text breaks off where the name's value should begin, so the reader meets the end of the
  // input in the middle of an object.
  WriteResource("FGUI/Garbage", "{\"$type\": \"UIPackage\", \"name\": ");
  ExpectError("Garbage");
  EXPECT_EQ(ui::Package::AddPackage("FGUI/Garbage"), nullptr);
  EXPECT_EQ(CountLogged(Level::Error, "UI package 'FGUI/Garbage'"), 1u);
}

struct Row : ui::Component {
  int constructed = 0;
  // Starts at -1 so that a hook that never ran can be told from one that ran before there were
  // children.
  int childrenAtConstruct = -1;
  void OnConstructFromPackage() override {
    ++constructed;
    childrenAtConstruct = numChildren();
  }
};
// Adds nothing to a button; it is there as a class of the right kind for a button item.
struct RowButton : ui::Button {};

TEST_F(UIToolkitPackage, ProgramClassesAreBuiltForTheirURLAndConstructedOnce) {
  AddTestPackage(R"("Item": {"size": [10, 10], "children": [{"type": "text"}, {"type": "graph"}]},
                    "Btn": {"type": "button"},
                    "Holder": {"children": [{"name": "a", "src": "Item"}, {"name": "b", "src": "Item"}]})");
  ui::Package::RegisterItemClass<Row>("ui://T/Item");
  EXPECT_TRUE(ui::Package::HasItemExtension("ui://T/Item"));
  auto row = std::dynamic_pointer_cast<Row>(ui::Package::CreateObject("T", "Item"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->constructed, 1);
  // The hook runs after the children are built, so a program class can look them up in it.
  EXPECT_EQ(row->childrenAtConstruct, 2);
  // Instances inside other components use the class too.
  auto holder = Create("Holder");
  EXPECT_TRUE(holder->GetChild<Row>("a"));
  EXPECT_EQ(holder->GetChild<Row>("b")->constructed, 1);
  // A null factory takes the class away again, and the next object is a plain component.
  ui::Package::SetItemExtension("ui://T/Item", nullptr);
  EXPECT_FALSE(std::dynamic_pointer_cast<Row>(ui::Package::CreateObject("T", "Item")));

  // A one-off class without registration.
  auto asRow = ui::Package::CreateObjectAs<Row>("T", "Item");
  ASSERT_TRUE(asRow);
  EXPECT_EQ(asRow->constructed, 1);
  EXPECT_FALSE(std::dynamic_pointer_cast<Row>(ui::Package::CreateObject("T", "Item")));
  EXPECT_TRUE(ui::Package::CreateObjectAs<RowButton>("T", "Btn"));

  // A class that is not of the item's kind is refused and the plain kind is built.
  ui::Package::RegisterItemClass<Row>("ui://T/Btn");
  ExpectError("is no button");
  auto btn = ui::Package::CreateObject("T", "Btn");
  // Code that expects a button still gets one, despite the unsuitable class.
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(btn));
  EXPECT_EQ(CountLogged(Level::Error, "is no button"), 1u);
}

TEST_F(UIToolkitPackage, InstancesOfAnotherPackageNeedThatPackage) {
  WriteResource("FGUI/Other", R"({"$type": "UIPackage", "name": "Other", "components": {"Thing": {"size": [5, 5]}}})");
  // Adding works although "Other" is not there yet; a missing package is a matter for the build.
  AddTestPackage(R"("Uses": {"children": [{"name": "thing", "src": "ui://Other/Thing"}, {"name": "after", "type": "text"}]})");
  ExpectError("no component 'ui://Other/Thing'");
  auto before = Create("Uses");
  ASSERT_TRUE(before);
  // Only the child that cannot be built is left out. The one after it is still made, and so is the
  // component.
  EXPECT_FALSE(before->GetChild("thing"));
  EXPECT_TRUE(before->GetChild("after"));
  ASSERT_TRUE(ui::Package::AddPackage("FGUI/Other"));
  // The definition was kept as written, so a new build finds the package without "Uses" being
  // added again.
  EXPECT_TRUE(Create("Uses")->GetChild("thing"));
}

TEST_F(UIToolkitPackage, DependenciesAreAddedWithThePackage) {
  // The two packages name each other, so adding has to notice one that is already under way or it
  // would never end. One AddPackage call must leave both loaded, each once.
  WriteResource("FGUI/Base", R"({"$type": "UIPackage", "name": "Base", "dependencies": ["FGUI/Top"], "components": {}})");
  WriteResource("FGUI/Top", R"({"$type": "UIPackage", "name": "Top", "dependencies": ["FGUI/Base"], "components": {}})");
  ASSERT_TRUE(ui::Package::AddPackage("FGUI/Top"));
  EXPECT_TRUE(ui::Package::GetByName("Base"));
  EXPECT_EQ(ui::Package::Packages().size(), 2u);
}

}  // namespace
