/*
 * Drives the event bus through registering, sending and unregistering, and pins down who is
 * called, in what order and from when. Handlers are filed under an event name and an EventOwner,
 * and a send passes them a pointer to the sender's argument array. Unregistering only takes effect
 * at the next frame, so the tests call Frame() between removing a handler and expecting silence.
 * Most tests record calls as tags in the fixture's calls list and compare the whole sequence.
 */
#include "restaurant/core/event_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/wired_test.h"

namespace {

using Tovu::Obj;
using Tovu::Restaurant::EventHandler;
using Tovu::Restaurant::EventOwner;
using Tovu::Restaurant::FxType;
using Tovu::Restaurant::GuideMessage;
using Tovu::Restaurant::kGuideMessageCount;
using Tovu::Restaurant::MESSAGE_ID;
using Tovu::Restaurant::ParseFxType;
using Tovu::Restaurant::ParseGuideMessage;
using Tovu::Restaurant::ToString;
using Bus = Tovu::Restaurant::EventManager;

// This fixture takes the name EventManager, so the bus under test goes by the alias Bus.
class EventManager : public test::WiredTest {
 protected:
  void SetUp() override {
    WiredTest::SetUp();
    bus = Bus::Instance();
    // Needed before any registration: a bus that is not initialized refuses handlers.
    bus->Initialize();
  }
  // A handler that records `tag` when called.
  EventHandler Record(std::string tag) {
    // The tag is captured by value because the parameter is gone by the time the handler runs.
    return [this, tag](const std::vector<Obj>*) { calls.push_back(tag); };
  }
  Bus* bus = nullptr;
  std::vector<std::string> calls;
};

TEST_F(EventManager, LivesOnItsOwnChildOfTheManagerRoot) {
  EXPECT_EQ(bus->entity().name(), "EventManager");
  ASSERT_NE(bus->transform().parent(), nullptr);
  EXPECT_EQ(bus->transform().parent()->entity().name(), "ManagerRoot");
}

TEST_F(EventManager, ArgumentsArriveWithTheirTypes) {
  EventOwner owner;
  // Only pointers are kept, so the argument arrays below are named locals that outlive the checks;
  // temporaries would leave dangling pointers.
  std::vector<const std::vector<Obj>*> received;
  for (const char* name : {MESSAGE_ID::REFRESH_DOLLAR, MESSAGE_ID::REFRESH_DIAMOND, MESSAGE_ID::REFRESH_RATING,
                           MESSAGE_ID::GUIDE_ACTION, MESSAGE_ID::FX_ACTION, MESSAGE_ID::TASK_FINISHED})
    bus->RegisterEvent(name, owner, [&](const std::vector<Obj>* p) { received.push_back(p); });

  const std::vector<Obj> dollar{Obj("1.5K")}, diamond{Obj(12)}, rating{Obj(7.5f)},
      guide{Obj(GuideMessage::UNLOCK_RESTARANT)}, fx{Obj(FxType::FT_GATHER_DIAMOND)};
  bus->SendEventMessage(MESSAGE_ID::REFRESH_DOLLAR, dollar);
  bus->SendEventMessage(MESSAGE_ID::REFRESH_DIAMOND, diamond);
  bus->SendEventMessage(MESSAGE_ID::REFRESH_RATING, rating);
  bus->SendEventMessage(MESSAGE_ID::GUIDE_ACTION, guide);
  bus->SendEventMessage(MESSAGE_ID::FX_ACTION, fx);
  bus->SendEventMessage(MESSAGE_ID::TASK_FINISHED);
  ASSERT_EQ(received.size(), 6u);
  // Handlers get the sender's own array.
  EXPECT_EQ(received[0], &dollar);
  EXPECT_EQ(received[0]->at(0).As<std::string>(), "1.5K");
  EXPECT_EQ(received[1]->at(0).As<int>(), 12);
  EXPECT_FLOAT_EQ(received[2]->at(0).As<float>(), 7.5f);
  const Obj& g = received[3]->at(0);
  EXPECT_TRUE(g.Is<GuideMessage>());
  // An enumeration keeps its own type inside Obj: it does not pass for an int, although its value
  // casts to 34.
  EXPECT_FALSE(g.Is<int>());
  EXPECT_EQ(g.As<GuideMessage>(), GuideMessage::UNLOCK_RESTARANT);
  EXPECT_EQ(static_cast<int>(g.As<GuideMessage>()), 34);
  EXPECT_EQ(received[4]->at(0).As<FxType>(), FxType::FT_GATHER_DIAMOND);
  // A send without arguments delivers a null pointer, not an empty array, so a handler must test
  // it before reading.
  EXPECT_EQ(received[5], nullptr);
}

TEST_F(EventManager, UnregisteringTakesEffectOnTheNextFrame) {
  EventOwner a, b;
  bus->RegisterEvent("E", a, [&](const std::vector<Obj>*) {
    calls.push_back("a");
    bus->UnRegisterEvent("E", a);  // during the send
  });
  bus->RegisterEvent("E", b, Record("b"));
  bus->SendEventMessage("E");
  bus->SendEventMessage("E");
  // The removal made in the first send is still pending in the second, so "a" runs twice; only the
  // frame drops it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));
  calls.clear();
  Frame();
  bus->SendEventMessage("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(EventManager, ANewListenerIsNeverTakenForTheOneItReplaces) {
  // A screen destroyed and a new one built in the same storage in the same frame.
  std::optional<EventOwner> screen;
  // optional builds both owners in the same storage, so their addresses are equal and only the id
  // can tell them apart.
  screen.emplace();
  bus->RegisterEvent("E", *screen, Record("old"));
  bus->UnRegisterEvent("E", *screen);
  screen.reset();
  screen.emplace();
  bus->RegisterEvent("E", *screen, Record("new"));
  bus->SendEventMessage("E");
  // "old" still runs because its removal waits for the frame, while "new" already has an entry of
  // its own.
  EXPECT_EQ(calls, (std::vector<std::string>{"old", "new"}));
  calls.clear();
  Frame();
  bus->SendEventMessage("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));

  // A copied owner is another listener too.
  EventOwner copy = *screen;
  EXPECT_NE(copy.id(), screen->id());
}

TEST_F(EventManager, TheSameOwnerRegisteringAgainInTheFrameLosesItAll) {
  EventOwner a;
  bus->RegisterEvent("E", a, Record("first"));
  bus->UnRegisterEvent("E", a);
  // The second handler joins the entry of the same owner, which is already marked for removal, so
  // the frame drops both. An owner that wants to return must wait until the frame has passed.
  bus->RegisterEvent("E", a, Record("second"));
  Frame();
  bus->SendEventMessage("E");
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManager, AHandlerRegisteredTwiceRunsTwiceAndGoesAtOnce) {
  EventOwner a;
  EventHandler h = Record("h");
  bus->RegisterEvent("E", a, h);
  // Duplicates are not filtered, and a single UnRegisterEvent removes every handler the owner has
  // under that name.
  bus->RegisterEvent("E", a, h);
  bus->SendEventMessage("E");
  EXPECT_EQ(calls.size(), 2u);
  bus->UnRegisterEvent("E", a);
  Frame();
  calls.clear();
  bus->SendEventMessage("E");
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManager, ANewOwnerTakesTheMostRecentlyFreedSlot) {
  EventOwner a, b, c, d, e;
  bus->RegisterEvent("E", a, Record("A"));
  bus->RegisterEvent("E", b, Record("B"));
  bus->RegisterEvent("E", c, Record("C"));
  bus->UnRegisterEvent("E", a);
  Frame();
  bus->RegisterEvent("E", d, Record("D"));
  bus->SendEventMessage("E");
  // Sends go by slot, not by age: D took the slot A had freed, so it runs first although it
  // registered last.
  EXPECT_EQ(calls, (std::vector<std::string>{"D", "B", "C"}));

  // Two freed slots: the one freed last is taken first.
  bus->UnRegisterEvent("E", b);
  bus->UnRegisterEvent("E", c);
  Frame();
  // B's slot was freed first and C's last, so E takes C's and A then takes B's, giving D, A, E.
  bus->RegisterEvent("E", e, Record("E"));
  bus->RegisterEvent("E", a, Record("A"));
  calls.clear();
  bus->SendEventMessage("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"D", "A", "E"}));
}

TEST_F(EventManager, RegistrationsDuringASend) {
  EventOwner a, b, late;
  bool first = true;
  bus->RegisterEvent("E", a, [&](const std::vector<Obj>*) {
    calls.push_back("a");
    // Without this flag each send would register further handlers and the second sequence would
    // grow.
    if (first) {
      first = false;
      // The handlers of one owner are walked live, so an addition to the current owner is reached
      // at once, whereas a new owner's slot lies outside the running send.
      bus->RegisterEvent("E", a, Record("a2"));      // same owner: runs in this send
      bus->RegisterEvent("E", late, Record("late"));  // new owner: from the next send
    }
  });
  bus->RegisterEvent("E", b, Record("b"));
  bus->SendEventMessage("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a2", "b"}));
  calls.clear();
  bus->SendEventMessage("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a2", "b", "late"}));
}

TEST_F(EventManager, ClearingDuringASendEndsIt) {
  EventOwner a, b;
  bus->RegisterEvent("E", a, [&](const std::vector<Obj>*) {
    calls.push_back("a");
    // Clear stops the running send before b is reached, and the second send finds nobody, so the
    // count stays at 1.
    bus->Clear();
  });
  bus->RegisterEvent("E", b, Record("b"));
  bus->SendEventMessage("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  bus->SendEventMessage("E");
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventManager, AnErrorEndsTheSendAndReachesTheSender) {
  EventOwner a, b;
  bus->RegisterEvent("E", a, [](const std::vector<Obj>*) { throw std::runtime_error("broken"); });
  bus->RegisterEvent("E", b, Record("b"));
  // The bus does not swallow a handler's exception: it passes through SendEventMessage, and the
  // listeners after it are skipped.
  EXPECT_THROW(bus->SendEventMessage("E"), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManager, UnknownNamesAndOwnersAreNoOps) {
  EventOwner a, stranger;
  bus->SendEventMessage("NOBODY");
  bus->UnRegisterEvent("NOBODY", a);
  bus->RegisterEvent("E", a, Record("a"));
  // Removal matches the owner, so a stranger's request leaves a's handler in place.
  bus->UnRegisterEvent("E", stranger);
  Frame();
  bus->SendEventMessage("E");
  bus->SendEventMessage("e");  // names are case-sensitive
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventManager, InitializeAndClearDropEverything) {
  EventOwner a;
  bus->RegisterEvent("E", a, Record("a"));
  // Initializing again discards existing handlers just as Clear does, so it must come before
  // listeners register.
  bus->Initialize();
  bus->SendEventMessage("E");
  bus->RegisterEvent("E", a, Record("a"));
  bus->Clear();
  bus->SendEventMessage("E");
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManager, NothingIsRegisteredBeforeInitialize) {
  // SetUp has already initialized the bus, so a restart is needed to get one that is not.
  Restart();
  Bus* fresh = Bus::Instance();
  EXPECT_FALSE(fresh->IsInitialized());
  ExpectError("EventManager is not initialized");
  EventOwner a;
  // The refused handler is not queued either: even after Initialize the send reaches nobody.
  fresh->RegisterEvent("E", a, Record("a"));
  fresh->SendEventMessage("E");
  fresh->Initialize();
  fresh->SendEventMessage("E");
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManager, EnumerationNamesAreSpelledAsStored) {
  for (int i = 0; i < kGuideMessageCount; ++i) {
    const auto m = static_cast<GuideMessage>(i);
    // The round trip through text catches a value whose name is missing or spelled differently in
    // the two directions.
    EXPECT_EQ(ParseGuideMessage(ToString(m)), m) << i;
  }
  EXPECT_EQ(ToString(GuideMessage::CUTOMER_GENERATED), "CUTOMER_GENERATED");
  EXPECT_EQ(ToString(GuideMessage::MAMAGE_UI_OPEN), "MAMAGE_UI_OPEN");
  EXPECT_EQ(static_cast<int>(GuideMessage::UNLOCK_RESTARANT), 34);
  EXPECT_EQ(static_cast<int>(GuideMessage::NEW_RESTARANT), 35);
  EXPECT_EQ(ToString(static_cast<GuideMessage>(36)), "");
  // Parsing accepts only the stored spelling, so tidying up a name would break whatever text
  // already uses it.
  EXPECT_EQ(ParseGuideMessage("CUSTOMER_GENERATED"), std::nullopt);
  // FxType values count from 1; 0 has no name and gives an empty string, which in turn does not
  // parse.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(ParseFxType(ToString(static_cast<FxType>(i))), static_cast<FxType>(i)) << i;
  EXPECT_EQ(static_cast<int>(FxType::FT_EXPLODE_MONEY_BIG), 3);
  EXPECT_EQ(ToString(static_cast<FxType>(0)), "");
  EXPECT_EQ(ParseFxType(""), std::nullopt);
}

}  // namespace
