/*
 * Tests how FGUISkinHelper fills the bound members of an object from a tree of UI elements, and
 * how InputStyleExtensions filters the keys of text inputs. A class lists its members and their
 * paths with the FGUI_BINDINGS macros; Inject walks that table, finds each element by its path,
 * checks or converts it to the member's type and stores it. Most failures are logged for the one
 * member and the rest are still bound, so the tests compare both the members and the exact log
 * lines. Later tests bind package rows and nested views. The input tests start from the style that
 * binding gives a single-line input, then set styles directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "view/fgui_skin_helper.h"
#include "view/view.h"
#include "platform/ui_test_fixture.h"

// Suites are named after the classes.
class FGUISkinHelper : public test::UIToolkitTest {};
// As with the suite above, the plain name is the suite here; the class under test is reached
// through the alias Styles.
class InputStyleExtensions : public test::UIToolkitTest {};

namespace {

using engine::log::Level;
using Tovu::Obj;
using Tovu::FGUI::ETextInputStyle;
using Tovu::FGUI::FGUIAttribute;
using Helper = Tovu::FGUI::FGUISkinHelper;
using Styles = Tovu::FGUI::InputStyleExtensions;


// One entry of a package description, without the outer braces, because AddTestPackage takes
// entries in this form. The tests depend on its shape: title is a text, box holds a list of three
// rows and a button, and of the two inputs only the first is single-line.
constexpr const char* kPanel = R"(
  "Panel": {"children": [
    {"name": "title", "type": "text", "text": "T"},
    {"name": "box", "type": "component", "children": [
      {"name": "rows", "type": "list", "items": [
        {"type": "text", "text": "r0"}, {"type": "text", "text": "r1"}, {"type": "text", "text": "r2"}]},
      {"name": "inner", "type": "button"}]},
    {"name": "input", "type": "input", "singleLine": true},
    {"name": "multi", "type": "input"}]})";

// Binds itself to the element it is given.
struct Badge : Tovu::FGUI::IAutoInject {
  // Keeps the element it was given, so a test can tell which one the binder passed.
  std::shared_ptr<ui::Object> bound;
  void Inject(const std::shared_ptr<ui::Object>& go) override { bound = go; }
};
// Its only constructor takes an int, so the binder cannot make one and must report that instead.
struct NoDefault : Tovu::FGUI::IAutoInject {
  explicit NoDefault(int) {}
  void Inject(const std::shared_ptr<ui::Object>&) override {}
};

// Each member is one case for the binder: found, absent, indexed, broken path, wrong type,
// self-binding type, type that cannot be made, plain value and property. One Inject runs through
// them all, which also shows that a member that fails does not stop those after it.
struct Target : Tovu::Object, Tovu::FGUI::IBindable {
  std::shared_ptr<ui::TextField> title;
  std::shared_ptr<ui::TextField> missing;
  std::shared_ptr<ui::TextField> third;
  std::shared_ptr<ui::Component> gap;
  std::shared_ptr<ui::Object> lost;
  std::shared_ptr<ui::Button> wrongType;
  std::shared_ptr<Badge> badge;
  std::shared_ptr<NoDefault> stuck;
  // A plain number, which cannot hold an element; it stands for a bound member of an unsuitable
  // type.
  int count = 0;
  // Listed in the table without a path: Inject leaves it alone, while SetValue and GetValue can
  // still reach it by name.
  std::string note;

  // Written by SetProp, so a test can see that the value went through the setter, and how often.
  std::vector<std::string> order;
  std::shared_ptr<ui::Object> propValue;
  std::shared_ptr<ui::Object> Prop() const { return propValue; }
  void SetProp(std::shared_ptr<ui::Object> v) {
    order.push_back("prop");
    propValue = std::move(v);
  }
  // Stores nothing and reads as null; the pair exists for its declared type, against which
  // SetValue checks a value.
  std::shared_ptr<ui::TextField> TextProp() const { return nullptr; }
  void SetTextProp(std::shared_ptr<ui::TextField>) {}

  // Points separate the names of nested children and a trailing [n] picks a child by index:
  // "box.rows[2]" goes from the panel to box, to its list rows, and to the third item, whose text
  // is "r2".
  FGUI_BINDINGS(Target,
                FGUI_FIELD(title, ""),
                FGUI_FIELD(missing, ""),
                FGUI_FIELD(third, "box.rows[2]"),
                FGUI_FIELD(gap, "box..rows"),
                FGUI_FIELD(lost, "box.nothing"),
                FGUI_FIELD(wrongType, "title"),
                FGUI_FIELD(badge, "box"),
                FGUI_FIELD(stuck, "box"),
                FGUI_FIELD(count, "title"),
                FGUI_FIELD_PLAIN(note),
                FGUI_PROPERTY(Prop, "box", Prop, SetProp),
                FGUI_PROPERTY_PLAIN(TextProp, TextProp, SetTextProp))
};

// Binds the whole of Target once, then checks each member and the log line that belongs to it.
TEST_F(FGUISkinHelper, PathsFindTheirElementsAndMissingOnesAreLoggedPerMember) {
  AddTestPackage(kPanel);
  auto panel = Create("Panel");
  Target t;
  // Set beforehand so that an unwanted write by Inject would show.
  t.note = "kept";
  ExpectError("search view object:");
  ExpectError("had set a illegal value type");
  ExpectError("must have a zero params constructor!");
  ExpectError("must implement from IAutoInject!");
  Helper::Inject(&t, panel.get());

  EXPECT_EQ(t.title, panel->GetChild("title"));
  EXPECT_EQ(t.missing, nullptr);  // no such child: empty, no line
  ASSERT_TRUE(t.third);
  EXPECT_EQ(t.third->text(), "r2");
  EXPECT_EQ(t.gap, nullptr);
  EXPECT_EQ(t.lost, nullptr);
  EXPECT_EQ(t.wrongType, nullptr);
  ASSERT_TRUE(t.badge);
  // The binder made the Badge itself and handed it the element at its path.
  EXPECT_EQ(t.badge->bound, panel->GetChild("box"));
  EXPECT_EQ(t.stuck, nullptr);
  EXPECT_EQ(t.note, "kept");
  EXPECT_EQ(t.propValue, panel->GetChild("box"));
  // The setter ran exactly once.
  EXPECT_EQ(t.order, (std::vector<std::string>{"prop"}));

  // Two points in a row: the empty segment ends the line.
  bool gapLine = false;
  for (const auto& l : LogLines()) gapLine |= l.text == "search view object:box..rows error in:";
  EXPECT_TRUE(gapLine);
  // The line gives the full path, then the segment that was not found and the class being bound.
  EXPECT_EQ(CountLogged(Level::Error, "search view object:box.nothing error in:nothing of : (anonymous namespace)::Target"), 1u);
  // The element was found but is a text field where the member wants a button, so the member stays
  // null and both types are named.
  EXPECT_EQ(CountLogged(Level::Error,
                        "had set a illegal value type in Target with field wrongType \n\t field type defined ui::Button "
                        "with FGUI Type needed ui::TextField"),
            1u);
  EXPECT_EQ(CountLogged(Level::Error, "(anonymous namespace)::NoDefault must have a zero params constructor!"), 1u);
  // A type the binder cannot make from an element ends the member before any store.
  EXPECT_EQ(CountLogged(Level::Error, "int32 must implement from IAutoInject!"), 1u);
  EXPECT_EQ(t.count, 0);
}

// Covers the edges of paths: a leading point, an index beyond the range of int, a step below an
// element that has no children, and a std::string as target.
struct Dotted : Tovu::Object, Tovu::FGUI::IBindable {
  std::shared_ptr<ui::Object> inner;
  std::shared_ptr<ui::TextField> r2;
  std::shared_ptr<ui::TextField> far;
  std::shared_ptr<ui::TextField> through;
  std::string plain;
  FGUI_BINDINGS(Dotted,
                FGUI_FIELD(inner, ".inner"),
                FGUI_FIELD(r2, "box.rows[2]"),
                FGUI_FIELD(far, "box.rows[99999999999]"),
                FGUI_FIELD(through, "title.deeper"),
                FGUI_FIELD(plain, "title"))
};

// In this package a component named inner holds a child of the same name, so a result one level
// too high would be a different element.
TEST_F(FGUISkinHelper, LeadingPointsIndicesAndElementsWithoutChildren) {
  AddTestPackage(R"("P": {"children": [
      {"name": "inner", "type": "component", "children": [{"name": "inner", "type": "graph"}]},
      {"name": "title", "type": "text"},
      {"name": "box", "type": "component", "children": [{"name": "rows", "type": "list", "items": [
        {"type": "text"}, {"type": "text"}, {"type": "text", "text": "third"}]}]}]})");
  auto p = Create("P");
  Dotted d;
  ExpectError("search view object:");
  ExpectError("must implement from IAutoInject!");
  Helper::Inject(&d, p.get());
  // The part before the leading point stands for the member's own name, so ".inner" on the member
  // inner leads to inner/inner.
  EXPECT_EQ(d.inner, p->GetChildByPath("inner/inner"));
  ASSERT_TRUE(d.r2);
  EXPECT_EQ(d.r2->text(), "third");
  // The index is far past the three rows, so the member stays null, and the line below names the
  // segment with its index.
  EXPECT_EQ(d.far, nullptr);
  EXPECT_EQ(CountLogged(Level::Error, "search view object:box.rows[99999999999] error in:rows[99999999999]"), 1u);
  EXPECT_EQ(d.through, nullptr);  // a text holds no children
  EXPECT_EQ(CountLogged(Level::Error, "search view object:title.deeper error in:deeper of : "), 1u);
  EXPECT_EQ(CountLogged(Level::Error, "std::string must implement from IAutoInject!"), 1u);
}

// A list row binds its own children, as the game's rows do.
struct SelfRow : ui::Component, Tovu::FGUI::IBindable {
  std::shared_ptr<ui::TextField> title;
  FGUI_BINDINGS(SelfRow, FGUI_FIELD(title, ""))
  void OnConstructFromPackage() override { Helper::Inject(this); }
};
// Adds a member to a class that already binds itself. The inherited hook passes a SelfRow pointer
// to Inject, yet input is bound too, so the table in use is that of the object's real class.
struct DerivedRow : SelfRow {
  std::shared_ptr<ui::TextInput> input;
  FGUI_BINDINGS_FROM(DerivedRow, SelfRow, FGUI_FIELD(input, ""))
};

TEST_F(FGUISkinHelper, AnElementBindsItselfAndDerivedClassesAddTheirMembers) {
  AddTestPackage(kPanel);
  // The row binds itself while the package constructs it, so title is set as soon as the call
  // returns.
  auto row = ui::Package::CreateObjectAs<SelfRow>("T", "Panel");
  ASSERT_TRUE(row && row->title);
  EXPECT_EQ(row->title->text(), "T");
  auto derived = ui::Package::CreateObjectAs<DerivedRow>("T", "Panel");
  ASSERT_TRUE(derived->title && derived->input);
  // One member from SelfRow and one of its own.
  EXPECT_EQ(DerivedRow::FGUIBindingTable().members().size(), 2u);
  // Without a base component the object must be an element itself.
  Target t;
  // Caught by hand instead of with EXPECT_THROW because the message is checked as well; FAIL
  // covers the case where nothing is thrown.
  try {
    Helper::Inject(&t);
    FAIL();
  } catch (const Tovu::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "incorrect view class...");
  }
  // A null target is refused with the same exception type.
  EXPECT_THROW(Helper::Inject(nullptr), Tovu::ArgumentError);
  // A non-container root binds nothing.
  ui::TextField lone;
  // A text field has no children to search, so the call returns without an exception and leaves
  // title null.
  Helper::Inject(&t, &lone);
  EXPECT_EQ(t.title, nullptr);
}

// SetValue and GetValue address a member by its name in the table and carry its value in an Obj. A
// wrong name or a wrong property type throws here, whereas Inject logs its failures.
TEST_F(FGUISkinHelper, SetValueAndGetValueReachFieldsAndProperties) {
  AddTestPackage(kPanel);
  auto panel = Create("Panel");
  Target t;
  // Wraps the element in the form SetValue takes; GetValue must give back an equal value.
  const Obj title = Helper::ElementValue(panel->GetChild("title"));
  Helper::SetValue(t, "title", title);
  EXPECT_EQ(t.title, panel->GetChild("title"));
  EXPECT_EQ(Helper::GetValue("title", t), title);
  Helper::SetValue(t, "title", Obj());  // an absent value for a reference field
  EXPECT_EQ(t.title, nullptr);
  Helper::SetValue(t, "note", Obj("n"));
  EXPECT_EQ(t.note, "n");
  EXPECT_EQ(Helper::GetValue("note", t).As<std::string>(), "n");
  ExpectError("field type defined int32 with FGUI Type needed null");
  // An int has no null state, so the empty value is logged as a type error and count keeps its 0.
  Helper::SetValue(t, "count", Obj());  // a plain value cannot be absent
  EXPECT_EQ(t.count, 0);

  Helper::SetValue(t, "Prop", Obj());  // absent, stored unchecked
  Helper::SetValue(t, "TextProp", title);
  try {
    // box is a component, not a text field, so the property's type check refuses it before the
    // setter is called.
    Helper::SetValue(t, "TextProp", Helper::ElementValue(panel->GetChild("box")));
    FAIL();
  } catch (const Tovu::InvalidCast& e) {
    EXPECT_STREQ(e.what(), "had set a illegal value type Target with field TextProp");
  }
  try {
    Helper::SetValue(t, "nope", title);
    FAIL();
  } catch (const Tovu::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "has no type named or set a illegal valueTarget with field nope");
  }
  try {
    Helper::GetValue("nope", t);
    FAIL();
  } catch (const Tovu::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "has no field named nope");
  }
  // Does for one named member what Inject does for the whole table: finds the element by the
  // member's path and stores it.
  Helper::SetViewValue(t, panel.get(), "title");
  EXPECT_EQ(t.title, panel->GetChild("title"));
  Helper::SetViewValue(t, panel.get(), "missing");  // no such child: nothing
  EXPECT_EQ(t.missing, nullptr);
  EXPECT_TRUE(Helper::IsGType<ui::Button>());
  // Only the toolkit's own element classes count; a class derived from one, such as SelfRow, does
  // not.
  EXPECT_FALSE(Helper::IsGType<SelfRow>());
  EXPECT_FALSE(Helper::IsGType(nullptr));
}

// IsArray returns the index and writes the name without it to its second argument. With no valid
// trailing index it returns -1 and the name comes out unchanged.
TEST_F(FGUISkinHelper, IsArraySplitsATrailingIndex) {
  struct Case {
    const char* name;
    const char* newName;
    int index;
  };
  // Only the last bracket is taken off, so "a[1][2]" gives "a[1]" and 2. A negative or missing
  // number or text after the bracket means no index, and a number too large for int is held at
  // INT_MAX.
  const Case cases[] = {{"rows[2]", "rows", 2}, {"rows", "rows", -1}, {"rows[2]x", "rows[2]x", -1}, {"[3]", "", 3},
                        {"a[0]", "a", 0},       {"a[-1]", "a[-1]", -1}, {"a[]", "a[]", -1},       {"a[1][2]", "a[1]", 2},
                        {"a[99999999999]", "a", INT_MAX}};
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(Helper::IsArray(c.name, out), c.index) << c.name;
    EXPECT_EQ(out, c.newName) << c.name;
  }
  struct PathCase {
    const char* path;
    std::vector<std::string> names;
  };
  // A path splits at every point and keeps empty parts, so "a..b" gives three names and "a." gives
  // two.
  const PathCase paths[] = {{"", {""}}, {"a", {"a"}}, {"a.b", {"a", "b"}}, {"a..b", {"a", "", "b"}}, {".a", {"", "a"}}, {"a.", {"a", ""}}};
  for (const auto& p : paths) EXPECT_EQ(FGUIAttribute(p.path).Names(), p.names) << p.path;
}



// Rows of the game's package, bound as their classes bind themselves once built.
struct ImproveRow : ui::Component, Tovu::FGUI::IBindable {
  // text_progress and text_upCost sit inside progbar and button_up, so their bindings carry a
  // path; the others are direct children of the row.
  std::shared_ptr<ui::TextField> text_name, text_des, text_level, text_progress, text_upCost;
  std::shared_ptr<ui::ProgressBar> progbar;
  std::shared_ptr<ui::Button> button_up;
  std::shared_ptr<ui::Loader> loader_icon;
  FGUI_BINDINGS(ImproveRow,
                FGUI_FIELD(text_name, ""), FGUI_FIELD(text_des, ""), FGUI_FIELD(text_level, ""),
                FGUI_FIELD(progbar, ""), FGUI_FIELD(button_up, ""), FGUI_FIELD(loader_icon, ""),
                FGUI_FIELD(text_progress, "progbar.text_progress"), FGUI_FIELD(text_upCost, "button_up.text_upCost"))
  void OnConstructFromPackage() override { Helper::Inject(this, this); }
};
// text_unlockCost shows that a member need not share its element's name: its path ends in
// text_cost inside button_build.
struct ExpandRow : ui::Component, Tovu::FGUI::IBindable {
  std::shared_ptr<ui::TextField> text_name, text_des, text_multiple, text_unlockCost;
  std::shared_ptr<ui::RichTextField> text_prestige;
  std::shared_ptr<ui::Button> button_build;
  std::shared_ptr<ui::Loader> loader_icon1;
  FGUI_BINDINGS(ExpandRow,
                FGUI_FIELD(text_name, ""), FGUI_FIELD(text_des, ""), FGUI_FIELD(text_multiple, ""),
                FGUI_FIELD(text_prestige, ""), FGUI_FIELD(button_build, ""), FGUI_FIELD(loader_icon1, ""),
                FGUI_FIELD(text_unlockCost, "button_build.text_cost"))
  void OnConstructFromPackage() override { Helper::Inject(this, this); }
};
// A smaller row with two direct children, a button and a progress bar.
struct OfferRow : ui::Component, Tovu::FGUI::IBindable {
  std::shared_ptr<ui::Button> button_acc;
  std::shared_ptr<ui::ProgressBar> pb;
  FGUI_BINDINGS(OfferRow, FGUI_FIELD(button_acc, ""), FGUI_FIELD(pb, ""))
  void OnConstructFromPackage() override { Helper::Inject(this, this); }
};

// Binds rows from the real package data, so renaming or retyping a child there that these rows use
// makes this test fail.
TEST_F(FGUISkinHelper, TheGamesRowsBindEveryDeclaredChild) {
  for (const auto& file : std::filesystem::directory_iterator(test::SourcePath() / "data/Resources/FGUI/Hollowmere")) {
    if (file.path().extension() != ".json") continue;
    // Read as binary so that the bytes reach the test's resource folder unchanged. The file's stem
    // becomes the resource name, without the extension.
    std::ifstream in(file.path(), std::ios::binary);
    WriteResource("FGUI/Hollowmere/" + file.path().stem().string(), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  ASSERT_TRUE(ui::Package::AddPackage("FGUI/Hollowmere"));
  // Must come before CreateObject, which then builds an ImproveRow for this item; the cast below
  // fails otherwise. CreateObjectAs names the class in the call and needs no registration.
  ui::Package::RegisterItemClass<ImproveRow>("ui://Hollowmere/UI_ListItem_Improve");
  auto improve = std::dynamic_pointer_cast<ImproveRow>(ui::Package::CreateObject("Hollowmere", "UI_ListItem_Improve"));
  ASSERT_TRUE(improve);
  // Goes through the binding table rather than a list written here, so a member added to the row
  // is checked too.
  for (const auto& m : ImproveRow::FGUIBindingTable().members())
    EXPECT_FALSE(Helper::GetValue(m.name, *improve).IsEmpty()) << m.name;
  EXPECT_EQ(improve->text_progress, improve->GetChildByPath("progbar/text_progress"));
  EXPECT_EQ(improve->text_upCost, improve->GetChildByPath("button_up/text_upCost"));

  auto expand = ui::Package::CreateObjectAs<ExpandRow>("Hollowmere", "UI_ListItem_Expand");
  ASSERT_TRUE(expand);
  for (const auto& m : ExpandRow::FGUIBindingTable().members())
    EXPECT_FALSE(Helper::GetValue(m.name, *expand).IsEmpty()) << m.name;
  auto offer = ui::Package::CreateObjectAs<OfferRow>("Hollowmere", "UI_ListItem_Acceleration");
  ASSERT_TRUE(offer && offer->button_acc && offer->pb);
  EXPECT_EQ(CountLogged(Level::Error, ""), 0u);
}

// ---------------------------------------------------------------- members that are views

struct LeafView : Tovu::FGUI::BaseViewFGUI {
  // Found below the leaf's own element, so it is filled only if the binder goes on to bind the new
  // child view.
  std::shared_ptr<ui::Button> inner;
  FGUI_BINDINGS_FROM(LeafView, Tovu::FGUI::BaseViewFGUI, FGUI_FIELD(inner, ""))
};
// A view the binder cannot construct, the counterpart of NoDefault among views.
struct NoDefaultView : Tovu::FGUI::BaseViewFGUI {
  explicit NoDefaultView(int) {}
};
// Asks for child views over a component, over a text and of a class that cannot be made. box and
// stuck share one element, so that element cannot be the reason stuck fails.
struct HostView : Tovu::FGUI::BaseViewFGUI {
  std::shared_ptr<LeafView> box;
  std::shared_ptr<LeafView> overText;
  std::shared_ptr<NoDefaultView> stuck;
  FGUI_BINDINGS(HostView, FGUI_FIELD(box, ""), FGUI_FIELD(overText, "title"), FGUI_FIELD(stuck, "box"))
};
// Can be bound but is not a view, so it cannot be the parent of a child view.
struct NotAView : Tovu::Object, Tovu::FGUI::IBindable {
  std::shared_ptr<LeafView> box;
  FGUI_BINDINGS(NotAView, FGUI_FIELD(box, ""))
};

// For a member that is a view, the binder makes the view, gives it a context over the element,
// adds it to the host as a child and binds its members.
TEST_F(FGUISkinHelper, AViewMemberGetsANewChildViewOverItsElement) {
  AddTestPackage(kPanel);
  auto panel = Create("Panel");
  // Held by shared_ptr because the context and the parent link below work with shared pointers to
  // the host.
  auto host = std::make_shared<HostView>();
  auto context = std::make_shared<Tovu::FGUI::ViewContext<>>();
  context->View(host);
  context->DisplayViewObj(Helper::ElementValue(panel));
  // The host gets its view, display object and context by hand before Inject, so that it is a
  // bound view when its children are attached.
  host->BindViewContext(context);
  ExpectError("(anonymous namespace)::NoDefaultView must have a zero params constructor!");
  Helper::Inject(host.get(), panel.get());

  ASSERT_TRUE(host->box);
  EXPECT_EQ(host->box->Parent(), std::dynamic_pointer_cast<Tovu::FGUI::IHierarchy>(host));
  // The link is checked in both directions: the child knows its parent, and the parent finds the
  // child by its UID.
  EXPECT_EQ(host->GetChildByUID(host->box->UID()), std::dynamic_pointer_cast<Tovu::FGUI::IHierarchy>(host->box));
  EXPECT_EQ(host->box->DisplayViewSp(), panel->GetChild("box"));
  auto typed = std::dynamic_pointer_cast<Tovu::FGUI::ViewContext<ui::Component>>(host->box->GetViewContextBinded());
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->View(), std::dynamic_pointer_cast<Tovu::FGUI::IView>(host->box));
  EXPECT_TRUE(host->box->IsAutoSetVisible()) << "constructed";
  EXPECT_FALSE(host->box->IsInitialized()) << "not initialised";
  EXPECT_EQ(host->box->inner, panel->GetChildByPath("box/inner")) << "its own members bound in turn";
  EXPECT_EQ(panel->GetChild("box")->parent(), panel.get()) << "left inside the parent's component";

  // Over an element that is no container: a child view without a display object.
  ASSERT_TRUE(host->overText);
  EXPECT_FALSE(host->overText->DisplayViewSp());
  EXPECT_FALSE(host->stuck);
  // box and overText count; the view that could not be made was not added.
  EXPECT_EQ(host->ChildCount(), 2);

  NotAView plain;
  ExpectError("view should be IView");
  // The target is no view, so the member is refused with one error and stays null.
  Helper::Inject(&plain, panel.get());
  EXPECT_FALSE(plain.box);
  EXPECT_EQ(CountLogged(Level::Error, "view should be IView"), 1u);
}

// Two inputs that differ in the package only by singleLine, to show which of them gets the key
// handling.
struct Form : Tovu::Object, Tovu::FGUI::IBindable {
  std::shared_ptr<ui::TextInput> input;
  std::shared_ptr<ui::TextInput> multi;
  FGUI_BINDINGS(Form, FGUI_FIELD(input, ""), FGUI_FIELD(multi, ""))
};

// Binding a single-line input gives it the ALL style and the focus handlers. The key filter itself
// is attached on focus and taken off when the focus leaves.
TEST_F(InputStyleExtensions, ABoundSingleLineInputAcceptsEveryKeyAndReturnEndsTheFocus) {
  AddTestPackage(kPanel);
  auto panel = Create("Panel");
  Form f;
  Helper::Inject(&f, panel.get());
  ASSERT_TRUE(f.input && f.multi);
  EXPECT_EQ(f.input->onFocusIn().CountOf(Styles::FocusInKey()), 1u);
  EXPECT_EQ(f.multi->onFocusIn().CountOf(Styles::FocusInKey()), 0u);  // not single-line
  EXPECT_EQ(Styles::GetInputStyle(f.input.get()), ETextInputStyle::ALL);
  f.input->RequestFocus();
  EXPECT_EQ(f.input->onKeyDown().CaptureCount(), 1u);
  f.input->TypeText("a-1.x");
  EXPECT_EQ(f.input->text(), "a-1.x");
  EXPECT_TRUE(f.input->focused());
  // Under ALL every character typed above is accepted, but Return ends the focus instead of
  // entering text.
  f.input->TypeKey(ui::keys::kReturn);
  EXPECT_FALSE(f.input->focused());
  EXPECT_EQ(f.input->onKeyDown().CaptureCount(), 0u);  // the filter leaves with the focus
}

// First types into focused inputs, where the filter does the refusing, then asks IsKeyAccepted
// directly about single keys at given caret positions.
TEST_F(InputStyleExtensions, StylesRefuseTheKeysTheyDoNotAllow) {
  auto integer = std::make_shared<ui::TextInput>();
  Styles::SetInputStyle(integer, ETextInputStyle::Integer);
  integer->RequestFocus();
  integer->TypeKey('-', U'-');
  EXPECT_EQ(integer->text(), "-");
  integer->TypeText("12");
  // The text is "-12" with the caret after the 2, so a minus, a point and a letter are all
  // refused. The keypad 3 that follows is accepted and gives "-123".
  integer->TypeKey('-', U'-');  // after a digit, caret at the end
  integer->TypeKey('.', U'.');
  integer->TypeKey('a', U'a');
  integer->TypeKey(ui::keys::kKeypad0 + 3, U'3');
  EXPECT_EQ(integer->text(), "-123");
  integer->TypeKey(ui::keys::kBackspace);
  EXPECT_EQ(integer->text(), "-12");

  auto positive = std::make_shared<ui::TextInput>();
  Styles::SetInputStyle(positive, ETextInputStyle::PositiveDecimal);
  positive->RequestFocus();
  // The minus is refused, 1, the point and 5 go in, the second point is refused and 2 goes in,
  // which leaves "1.52".
  positive->TypeText("-1.5.2");
  positive->TypeKey(ui::keys::kKeypadPeriod, U'.');
  EXPECT_EQ(positive->text(), "1.52");

  struct Case {
    ETextInputStyle style;
    int key;
    const char* text;
    int caret;
    bool accepted;
  };
  // A minus needs the caret at the front and no minus there yet: "5" takes one at caret 0 but not
  // at 1, and "-5" takes none even at 0. A point is accepted by the decimal styles once, so "5"
  // takes it and "5." does not. Delete passes a number style, while Return does not.
  const Case cases[] = {
      {ETextInputStyle::ALL, 'q', "", 0, true},
      {ETextInputStyle::Decimal, '-', "", 0, true},
      {ETextInputStyle::Decimal, '-', "5", 0, true},   // caret at the front
      {ETextInputStyle::Decimal, '-', "5", 1, false},
      {ETextInputStyle::Decimal, '-', "-5", 0, false},
      {ETextInputStyle::Decimal, '.', "5", 1, true},
      {ETextInputStyle::Decimal, '.', "5.", 2, false},
      {ETextInputStyle::Integer, ui::keys::kKeypadPeriod, "", 0, false},
      {ETextInputStyle::PositiveInterger, '-', "", 0, false},
      {ETextInputStyle::PositiveInterger, ui::keys::kDelete, "1", 0, true},
      {ETextInputStyle::PositiveDecimal, 267, "", 0, false},
      {ETextInputStyle::Integer, ui::keys::kReturn, "", 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Styles::IsKeyAccepted(c.style, c.key, c.text, c.caret), c.accepted)
        << static_cast<int>(c.style) << " " << c.key << " '" << c.text << "' " << c.caret;
}

// Setting a style again replaces the old one without adding a second pair of focus handlers, which
// would attach the key filter twice.
TEST_F(InputStyleExtensions, SettingAStyleTwiceKeepsOnePairOfHandlersAndTheSecondStyle) {
  auto in = std::make_shared<ui::TextInput>();
  Styles::SetInputStyle(in, ETextInputStyle::Decimal);
  Styles::SetInputStyle(in, ETextInputStyle::PositiveInterger);
  EXPECT_EQ(Styles::GetInputStyle(in.get()), ETextInputStyle::PositiveInterger);
  EXPECT_EQ(in->onFocusIn().CountOf(Styles::FocusInKey()), 1u);
  EXPECT_EQ(in->onFocusOut().CountOf(Styles::FocusOutKey()), 1u);
  in->RequestFocus();
  // Losing the focus removes the key filter, so focusing again must leave exactly one.
  ui::Root::Instance().ClearFocus();
  in->RequestFocus();
  EXPECT_EQ(in->onKeyDown().CaptureCount(), 1u);
  // The style goes with the input: one made later, wherever it lives, has none.
  const ui::TextInput* old = in.get();
  in.reset();
  auto fresh = std::make_shared<ui::TextInput>();
  // ALL is also the answer for an input that was never given a style.
  EXPECT_EQ(Styles::GetInputStyle(fresh.get()), ETextInputStyle::ALL);
  EXPECT_EQ(Styles::GetInputStyle(old), ETextInputStyle::ALL);
}

}  // namespace
