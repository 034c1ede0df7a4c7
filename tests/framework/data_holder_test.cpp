/*
 * Checks the value holders, the able/doing flags and the small shared helpers of the framework. A
 * holder has a typed face (SetDataSpecific) and an untyped one that passes an Obj (SetDataObj);
 * both reach one value, but they differ in what they notify, log and compare. The flag tests have
 * an owner record each notification as text, so both the number and the order of calls are
 * checked. The engine fixture supplies the log that the error counts read and the Restart that
 * clears shared state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data_holder.h"
#include "support/engine_fixture.h"

namespace {

using engine::log::Level;
using Tovu::Obj;

struct Thing : Tovu::Object {};

}  // namespace

// Suites are named after the classes.
class DataHolder : public test::EngineTest {};
// These fixtures have the names of the classes they test, so the test bodies must write Tovu:: for
// the class; the bare name would mean the fixture.
class DataHolder_Struct : public test::EngineTest {};
class AbleAndDoIng : public test::EngineTest {};
class UtilsCommonS : public test::EngineTest {};

namespace {

TEST_F(DataHolder, ATypedHolderOfAnObjectTypeStartsEmptyAndReportsItsValue) {
  auto h = std::make_shared<Tovu::DataHolder<std::shared_ptr<Thing>>>();
  EXPECT_FALSE(h->IsEverSetData());
  EXPECT_TRUE(h->DataObj().IsEmpty());
  // "Default" describes the value and "ever set" the history, so the two are separate questions: a
  // holder can be set and still hold its default, as the next test shows with 0.
  EXPECT_TRUE(h->IsDefaultValue());
  auto x = std::make_shared<Thing>();
  h->SetDataSpecific(x);
  EXPECT_TRUE(h->IsEverSetData());
  EXPECT_EQ(h->DataObj(), Obj(x));
  EXPECT_EQ(h->GetDataObj(), Obj(x));
  EXPECT_EQ(h->DataSpecific(), x);
  EXPECT_FALSE(h->IsDefaultValue());
  // The untyped slot stays absent in a typed holder.
  auto other = std::make_shared<Thing>();
  h->SetDataObj(Obj(other));
  EXPECT_EQ(h->DataSpecific(), other);
  h->SetDataObj(Obj());  // an absent value stays absent for an object type
  EXPECT_EQ(h->DataSpecific(), nullptr);
}

TEST_F(DataHolder, CallbacksRunOnlyForADifferentValue) {
  auto h = std::make_shared<Tovu::DataHolder<int>>();
  std::vector<std::string> calls;
  h->ActOnSetDataChangedSP = [&](const int& a, const int& b) { calls.push_back(std::to_string(a) + ">" + std::to_string(b)); };
  // An int holder starts at 0, so this is no change and no callback runs, yet the holder now
  // counts as set.
  h->SetDataSpecific(0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(h->IsEverSetData());
  h->SetDataSpecific(5);
  // The repeated 5 is dropped; a single "0>5" remains.
  h->SetDataSpecific(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"0>5"}));

  // Set through the untyped face, a typed holder notifies twice: typed, then untyped.
  h->ActOnSetDataChanged = [&](const Obj& a, const Obj& b) { calls.push_back("obj " + a.ToString() + ">" + b.ToString()); };
  h->SetDataObj(Obj(7));
  EXPECT_EQ(calls, (std::vector<std::string>{"0>5", "5>7", "obj 5>7"}));
  h->SetDataObj(Obj(7));
  EXPECT_EQ(calls.size(), 3u);

  auto u = std::make_shared<Tovu::DataHolder<>>();
  int untyped = 0;
  u->ActOnSetDataChanged = [&](const Obj& a, const Obj& b) {
    // The first set starts from an absent value, so the old side arrives empty.
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.As<std::string>(), "v");
    ++untyped;
  };
  u->SetDataObj(Obj("v"));
  u->ActOnSetDataChanged = [&](const Obj&, const Obj&) { ++untyped; };
  // A second box holding the same text. Notification compares by value here, while
  // IsDataEqual2Other on untyped holders compares the boxes themselves.
  u->SetDataObj(Obj("v"));  // equal by value
  EXPECT_EQ(untyped, 1);
}

TEST_F(DataHolder, ResetEmptiesTheHolderAndClearsTheFlagOnlyWhenAsked) {
  auto h = std::make_shared<Tovu::DataHolder<std::shared_ptr<Thing>>>();
  int changes = 0;
  h->ActOnSetDataChangedSP = [&](auto&, auto&) { ++changes; };
  h->SetDataSpecific(std::make_shared<Thing>());
  // With false the value goes but the flag stays: the holder is empty and still counts as set.
  h->ResetData2NullDefault(false);
  EXPECT_TRUE(h->IsDefaultValue());
  EXPECT_TRUE(h->IsEverSetData());
  // One change from nothing to the Thing, one from the Thing back to nothing.
  EXPECT_EQ(changes, 2);  // the reset notifies like any set
  h->SetDataSpecific(std::make_shared<Thing>());
  h->ResetData2NullDefault(true);
  EXPECT_TRUE(h->IsDefaultValue());
  EXPECT_FALSE(h->IsEverSetData());
  EXPECT_TRUE(h->DataObj().IsEmpty());

  auto u = std::make_shared<Tovu::DataHolder<>>();
  u->SetDataObj(Obj(3));
  u->ResetData2NullDefault(true);
  EXPECT_TRUE(u->DataObj().IsEmpty());
  EXPECT_FALSE(u->IsEverSetData());
}

TEST_F(DataHolder, LinkingHandsTheCallerTheHolderAndItsValue) {
  auto v = std::make_shared<Thing>();
  // An empty A takes over B's value; the variable then refers to A.
  auto a = std::make_shared<Tovu::DataHolder<std::shared_ptr<Thing>>>();
  auto b = std::make_shared<Tovu::DataHolder<std::shared_ptr<Thing>>>();
  b->SetDataSpecific(v);
  // The link call takes the variable by reference and may point it at another holder, so the
  // variable must have the untyped pointer type exactly; passing b itself would not compile.
  std::shared_ptr<Tovu::DataHolder<>> var = b;
  a->RefSetOtherDataHolder2This(var);
  EXPECT_EQ(var, a);
  EXPECT_EQ(a->DataSpecific(), v);

  // Two different values: refused with the error text, the variable keeps its holder.
  auto c = std::make_shared<Tovu::DataHolder<std::shared_ptr<Thing>>>();
  c->SetDataSpecific(std::make_shared<Thing>());
  std::shared_ptr<Tovu::DataHolder<>> var2 = b;
  ExpectError(Tovu::DataHolder<>::kLinkRefusedText);
  // c and b hold different Things. Linking would have to lose one of them, so nothing is changed.
  c->RefSetOtherDataHolder2This(var2);
  EXPECT_EQ(var2, b);
  EXPECT_EQ(CountLogged(Level::Error, Tovu::DataHolder<>::kLinkRefusedText), 1u);

  // The same value, or an empty variable, links without a word.
  std::shared_ptr<Tovu::DataHolder<>> var3 = b;
  // a took its value from b earlier, so both hold v and there is no conflict to refuse.
  a->RefSetOtherDataHolder2This(var3);
  EXPECT_EQ(var3, a);
  std::shared_ptr<Tovu::IDataHolder> none;
  c->RefSetOtherIDataHolder2This(none);
  // The variable has the interface type, so c is converted to the same base before the addresses
  // are compared.
  EXPECT_EQ(none.get(), static_cast<Tovu::IDataHolder*>(c.get()));

  // A typed holder linked into an untyped slot: one value behind both faces.
  auto slot = std::make_shared<Tovu::DataHolder<>>();
  std::shared_ptr<Tovu::DataHolder<>> display = slot;
  auto typed = std::make_shared<Tovu::DataHolder<std::shared_ptr<Thing>>>();
  // Afterwards display refers to typed and no longer to slot, which is why the write through
  // display below arrives in typed.
  typed->RefSetOtherDataHolder2This(display);
  auto w = std::make_shared<Thing>();
  display->SetDataObj(Obj(w));
  EXPECT_EQ(typed->DataSpecific(), w);
}

TEST_F(DataHolder, UntypedValuesCompareByIdentity) {
  auto a = std::make_shared<Tovu::DataHolder<>>();
  auto b = std::make_shared<Tovu::DataHolder<>>();
  a->SetDataObj(Obj(5));
  b->SetDataObj(Obj(5));
  EXPECT_FALSE(a->IsDataEqual2Other(b.get()));  // equal values, two boxes
  // Hands over the box itself and not a new one made from 5, so both holders now share one
  // identity.
  b->SetDataObj(a->DataObj());
  EXPECT_TRUE(a->IsDataEqual2Other(b.get()));
  EXPECT_FALSE(a->IsDataEqual2Other(nullptr));
  // Typed holders of one type compare their values.
  auto x = std::make_shared<Tovu::DataHolder<int>>();
  auto y = std::make_shared<Tovu::DataHolder<int>>();
  x->SetDataSpecific(4);
  y->SetDataSpecific(4);
  EXPECT_TRUE(x->IsDataEqual2Other(y.get()));
  // a is untyped and holds a boxed 5, y is an int holder: the value is unboxed on the way and
  // replaces the 4.
  y->SetData2OtherHolderData(a.get());  // another kind of holder: through the untyped face
  EXPECT_EQ(y->DataSpecific(), 5);
}

TEST_F(DataHolder, BoxingIsReportedOnRequestAndAWrongTypeThrows) {
  auto h = std::make_shared<Tovu::DataHolder<int>>();
  h->SetDataObj(Obj(1));
  EXPECT_EQ(CountLogged(Level::Error, "cause boxing"), 0u);
  // Off by default, so the set before this line went unreported.
  h->IsLogWarning = true;
  ExpectError("int32 cause boxing, use SetDataSpecific instead");
  h->SetDataObj(Obj(2));
  EXPECT_EQ(h->DataSpecific(), 2);
  EXPECT_THROW(h->SetDataObj(Obj("two")), Tovu::InvalidCast);
  // An int has no absent state, so an empty Obj is a failed cast here, while a holder of an object
  // type accepts it as null.
  EXPECT_THROW(h->SetDataObj(Obj()), Tovu::InvalidCast);
  auto r = std::make_shared<Tovu::DataHolder<std::shared_ptr<Thing>>>();
  r->IsLogWarning = true;
  r->SetDataObj(Obj(std::make_shared<Thing>()));
  // The sets of 2, "two" and the empty value. The last two threw and are still counted, so the
  // report comes before the cast. r adds nothing, because a shared_ptr to an object is not a boxed
  // plain value.
  EXPECT_EQ(CountLogged(Level::Error, "cause boxing"), 3u);  // the plain holder's three sets
  // A fresh holder draws its identifier at once, one after the other.
  auto p = std::make_shared<Tovu::DataHolder<>>();
  auto q = std::make_shared<Tovu::DataHolder<>>();
  EXPECT_GT(p->UID(), 0);
  EXPECT_EQ(q->UID(), p->UID() + 1);
}

TEST_F(DataHolder_Struct, TheObjectIsMadeOnTheFirstReadAndKept) {
  Tovu::DataHolder_Struct<std::vector<int>> slot;
  EXPECT_FALSE(slot.HasData());
  // Must be a reference: with a copy, the 3 would not reach the slot and the address check below
  // would fail.
  auto& first = slot.DataOrNewData();
  first.push_back(3);
  EXPECT_EQ(&slot.InitOrGetData(), &first);
  EXPECT_EQ(slot.DataOrNewData().size(), 1u);
}

struct Owner {
  std::vector<std::string> log;
};
using Flags = Tovu::AbleAndDoIng<Owner*>;

// Writes the tag with "+" when doing starts and "-" when it ends. The lambda keeps the bare
// pointer, so the tag must outlive the action; the string literals passed here do.
Flags::Action Recorder(const char* tag) {
  return [tag](Owner* o, bool doing) { o->log.push_back(std::string(tag) + (doing ? "+" : "-")); };
}

TEST_F(AbleAndDoIng, DoingChangesNotifyTheOwnerOnce) {
  Owner o;
  Flags f(&o, Recorder("n"));
  EXPECT_TRUE(f.IsAble());
  EXPECT_FALSE(f.IsDoIng());
  EXPECT_EQ(f.Parent(), &o);
  f.SetDoIng(true);
  f.SetDoIng(true);
  EXPECT_EQ(o.log, (std::vector<std::string>{"n+"}));
  // Losing the ability also ends the doing, which gives the "n-" without a SetDoIng(false).
  f.SetAble(false);
  EXPECT_EQ(o.log, (std::vector<std::string>{"n+", "n-"}));
  EXPECT_FALSE(f.IsDoIng());
  f.SetAble(false);
  EXPECT_EQ(o.log.size(), 2u);
  EXPECT_TRUE(f.TryCheckDoingChanged(true));
  // Also shows that the check changes nothing: had the call above switched doing on, false would
  // now be a change.
  EXPECT_FALSE(f.TryCheckDoingChanged(false));
}

TEST_F(AbleAndDoIng, ExtraFlagsGateDoing) {
  Owner o;
  Flags f(&o, Recorder("n"));
  // The request is true, but a single false extra is enough to block it.
  f.SetDoIng(true, {false});
  EXPECT_FALSE(f.IsDoIng());
  EXPECT_TRUE(o.log.empty());
  f.SetAble(false);  // was not doing: nothing to tell
  EXPECT_TRUE(o.log.empty());
  f.SetAble(true, {true});  // becoming able starts doing
  EXPECT_TRUE(f.IsDoIng());
  EXPECT_EQ(o.log, (std::vector<std::string>{"n+"}));
  // The flag itself is still true; the second extra alone makes the answer false.
  EXPECT_FALSE(f.IsAbleWithEx({true, false}));
  EXPECT_TRUE(f.IsAbleWithEx({}));
  // Without a notification it still tracks the state.
  Flags silent(&o, nullptr);
  silent.SetDoIng(true);
  EXPECT_TRUE(silent.IsDoIng());
}

TEST_F(AbleAndDoIng, AnActionRunsForOneDoingPhaseOnly) {
  Owner o;
  Flags f(&o, Recorder("n"));
  // Kept in one variable so that the on and off calls get the same action; each Recorder call
  // would wrap a new lambda.
  const Flags::Action act = Recorder("f");
  f.SetDoingWithAct(true, act);
  f.SetDoingWithAct(true, act);  // no change: not attached twice
  f.SetDoingWithAct(false, act);
  // The owner's notification "n" runs before the action "f", both at the start and at the end.
  // That "f-" appears shows the action is still attached while the end is announced.
  EXPECT_EQ(o.log, (std::vector<std::string>{"n+", "f+", "n-", "f-"}));
  f.SetDoIng(true);
  f.SetDoIng(false);
  // This phase ran without the action, so only "n" was added: "f" was detached when its own phase
  // ended.
  EXPECT_EQ(o.log, (std::vector<std::string>{"n+", "f+", "n-", "f-", "n+", "n-"}));
  EXPECT_EQ(f.ActSimpleSetDoIng().Count(), 1u);
  f.SetDoingWithAct(true, act, {false});  // not able with the extra flag: nothing
  EXPECT_EQ(f.ActSimpleSetDoIng().Count(), 1u);
}

TEST_F(UtilsCommonS, AndCombineStateNeedsTheStateAndNoFalseExtra) {
  struct Case {
    bool state;
    std::vector<bool> ex;
    bool result;
  };
  const Case cases[] = {{true, {}, true}, {false, {}, false}, {true, {true, true}, true},
                        {true, {true, false}, false}, {false, {true}, false}};
  for (const auto& c : cases) EXPECT_EQ(Tovu::UtilsCommonS::AndCombineState(c.state, c.ex), c.result);
  // Both calls return the same object, so a caller's text can be overwritten by the next user of
  // the builder.
  EXPECT_EQ(&Tovu::UtilsCommonS::StrBuilder(), &Tovu::UtilsCommonS::StrBuilder());
}

TEST_F(UtilsCommonS, TheSharedBuilderStartsEmptyInEveryRun) {
  Tovu::UtilsCommonS::StrBuilder() = "left over";
  Restart();
  EXPECT_EQ(Tovu::UtilsCommonS::StrBuilder(), "");
}

}  // namespace
