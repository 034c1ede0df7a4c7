/*
 * Covers text templates, rich text, keyboard input and focus. A text field keeps its template and
 * its variables apart: setting a text or changing a controller page renders with the stored
 * values, while SetVar only stores and needs FlushVars to show. Typed keys pass the capture
 * listeners, then the bubble listeners, and only then edit the text, subject to the restrict
 * pattern, the single line flag and the maximum length.
 */
#include <gtest/gtest.h>

#include "platform/ui/toolkit.h"
#include "ui_test_fixture.h"

namespace {

using UIToolkitText = test::UIToolkitTest;

// A set variable wins over the default, and an unset one without a default renders as nothing.
// Braces that hold no valid name, or never close, are copied as they are, so "{{num}}" keeps its
// outer pair and gives "{7}".
TEST_F(UIToolkitText, TemplatesRenderVariablesAndDefaults) {
  const std::map<std::string, std::string, std::less<>> vars = {{"num", "7"}, {"max", "10"}, {"x_1", "!"}};
  struct Case {
    const char* source;
    const char* rendered;
  };
  const Case cases[] = {
      {"{num}/{max}", "7/10"},
      {"{num=0}/min", "7/min"},
      {"{free=0} of {max=3}", "0 of 10"},
      {"{free}", ""},
      {"{x_1}{x_1}", "!!"},
      {"plain", "plain"},
      {"{not a var} {num}", "{not a var} 7"},
      {"{", "{"},
      {"{num", "{num"},
      {"a{}b", "a{}b"},
      {"{=5}", "{=5}"},
      {"{num=}", "7"},
      {"{{num}}", "{7}"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::TextField::Render(c.source, vars), c.rendered) << c.source;
}

TEST_F(UIToolkitText, VariablesShowOnlyOnceFlushed) {
  ui::TextField t;
  t.setText("{lv=1}/{maxlv=5}");
  EXPECT_EQ(t.text(), "1/5");
  t.SetVar("lv", "3").SetVar("maxlv", "9");
  EXPECT_EQ(t.text(), "1/5");
  t.FlushVars();
  EXPECT_EQ(t.text(), "3/9");
  ASSERT_TRUE(t.GetVar("lv"));
  EXPECT_EQ(*t.GetVar("lv"), "3");
  EXPECT_EQ(t.GetVar("none"), nullptr);
  // A plain text set later keeps no template; the values stay for the next template.
  t.setText("12.50K");
  EXPECT_EQ(t.text(), "12.50K");
  // No flush is needed here, since setText renders at once with the stored lv of 3.
  t.setText("Lv.{lv}");
  EXPECT_EQ(t.text(), "Lv.3");
}

TEST_F(UIToolkitText, ATextRuleGivesEachControllerPageItsTemplate) {
  AddTestPackage(R"("Dept": {"controllers": [{"name": "c3", "pages": 4}], "children": [
      {"name": "text_attr", "type": "text", "text": "-",
       "textRule": {"controller": "c3", "pages": {"1": "{num=0}", "2": "{num=0}/{max=0}", "3": "{num=0}/{max=0}"}}}]})");
  auto dept = Create("Dept");
  auto attr = dept->GetChild<ui::TextField>("text_attr");
  EXPECT_EQ(attr->text(), "-");  // page 0 has no rule of its own
  // Page 3 brings in the template "{num=0}/{max=0}"; with only max set, num falls back to its
  // default and the text is "0/10".
  dept->GetController("c3")->setSelectedIndex(3);
  attr->SetVar("max", "10").FlushVars();
  EXPECT_EQ(attr->text(), "0/10");
  attr->SetVar("num", "7").FlushVars();
  EXPECT_EQ(attr->text(), "7/10");
  // The page change alone renders again with the stored num, without a flush.
  dept->GetController("c3")->setSelectedIndex(1);
  EXPECT_EQ(attr->text(), "7");
}

TEST_F(UIToolkitText, RichTextDropsItsTagsInThePlainText) {
  ui::RichTextField r;
  r.setText("[color=#ffd24a]{num=0}[/color] of [b]5[/b] [x]");
  r.SetVar("num", "12").FlushVars();
  EXPECT_EQ(r.text(), "[color=#ffd24a]12[/color] of [b]5[/b] [x]");
  // [x] is dropped like a known tag, which leaves the trailing space. Brackets around a digit, a
  // blank or words with a space count as text, as the next case shows.
  EXPECT_EQ(r.plainText(), "12 of 5 ");
  r.setText("[1] [ ] [a b]");
  EXPECT_EQ(r.plainText(), "[1] [ ] [a b]");
}

TEST_F(UIToolkitText, TypingEditsAtTheCaretAndKeepsOnlyRestrictedText) {
  auto in = std::make_shared<ui::TextInput>();
  in->TypeText("12a3");
  EXPECT_EQ(in->text(), "12a3");
  EXPECT_EQ(in->caretPosition(), 4);
  // With the caret after "12", backspace removes the 2 and moves the caret to 1, then delete
  // removes the a behind it and leaves the caret there.
  in->setCaretPosition(2);
  in->TypeKey(ui::keys::kBackspace);
  EXPECT_EQ(in->text(), "1a3");
  in->TypeKey(ui::keys::kDelete);
  EXPECT_EQ(in->text(), "13");
  EXPECT_EQ(in->caretPosition(), 1);
  in->setRestrict("[0-9]");
  // A caret past the end is clamped to the end, so the digits are appended. The pattern is tried
  // on each character alone: 4 and 5 pass, x is dropped.
  in->setCaretPosition(99);
  in->TypeText("4x5");
  EXPECT_EQ(in->text(), "1345");
  // The pattern needs two characters, so it blocks all typing; the empty pattern below lifts the
  // restriction.
  in->setRestrict("!.");  // no single character matches
  in->TypeText("9-.");
  EXPECT_EQ(in->text(), "1345");
  in->setRestrict("");
  in->setSingleLine(true);
  in->TypeKey(ui::keys::kReturn);
  EXPECT_EQ(in->text(), "1345");
  in->setSingleLine(false);
  in->TypeKey(ui::keys::kReturn);
  EXPECT_EQ(in->text(), "1345\n");
  // The text has five characters including the line break, so only the first of "abc" fits.
  in->setMaxLength(6);
  in->TypeText("abc");
  EXPECT_EQ(in->text(), "1345\na");
  in->setRestrict("([");
  ExpectWarning("text input '': restrict pattern '([' is not a regular expression");
}

TEST_F(UIToolkitText, CaptureListenersRunFirstAndMayRefuseTheKey) {
  auto in = std::make_shared<ui::TextInput>();
  std::vector<std::string> order;
  int changes = 0;
  in->onChanged().Add([&] { ++changes; });
  in->onKeyDown().Add([&](ui::EventContext& e) { order.push_back("bubble " + std::to_string(e.inputEvent->keyCode)); });
  // Added after the bubble listener, yet runs before it. The pattern it sets already applies to
  // the key being handled, which is how '-' is refused while '1' gets in.
  in->onKeyDown().AddCapture([&](ui::EventContext& e) {
    order.push_back("capture");
    in->setRestrict(e.inputEvent->keyCode == '-' ? "!." : "");
  });
  in->TypeKey('1', U'1');
  in->TypeKey('-', U'-');
  EXPECT_EQ(in->text(), "1");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"capture", "bubble 49", "capture", "bubble 45"}));
  // PreventDefault stops the edit itself, even though the pattern would let '2' through.
  in->onKeyDown().AddCapture([](ui::EventContext& e) { e.PreventDefault(); });
  in->TypeKey('2', U'2');
  EXPECT_EQ(in->text(), "1");
}

TEST_F(UIToolkitText, FocusMovesBetweenInputsWithItsEvents) {
  auto a = std::make_shared<ui::TextInput>();
  auto b = std::make_shared<ui::TextInput>();
  std::string log;
  for (auto* in : {a.get(), b.get()}) {
    // The tag is captured by value because it ends with each pass of the loop, while the log
    // outlives the listeners' calls.
    const char tag = in == a.get() ? 'a' : 'b';
    in->onFocusIn().Add([&log, tag] { log += std::string("+") + tag; });
    in->onFocusOut().Add([&log, tag] { log += std::string("-") + tag; });
  }
  a->RequestFocus();
  b->RequestFocus();
  EXPECT_TRUE(b->focused());
  EXPECT_FALSE(a->focused());
  ui::stage::TypeKey('x', U'x');
  EXPECT_EQ(b->text(), "x");
  ui::Root::Instance().ClearFocus();
  // The input that loses focus reports it before the next one gains it.
  EXPECT_EQ(log, "+a-a+b-b");
  EXPECT_EQ(ui::Root::Instance().focus(), nullptr);
  b->RequestFocus();
  // Disposing the focused input must clear the root's focus, or keys would go to a disposed
  // element.
  b->Dispose();
  EXPECT_EQ(ui::Root::Instance().focus(), nullptr);
}

}  // namespace
