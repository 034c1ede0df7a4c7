/*
 * Checks two ways of sending events: a bus keyed by module and event name, whose handlers get an
 * optional array of Obj, and an aggregator keyed by the event's C++ type. On the bus a module must
 * be initialised before anything can bind to it, and a binding is removed by building an equal
 * handle. With the aggregator, a subscription object owns the binding and ends it when disposed or
 * dropped. In both, a send works on the list it started with, so handlers may add or remove others
 * while it runs.
 */
#include "framework/event_manager_handle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/fgui_event_manager.h"
#include "support/engine_fixture.h"

namespace {

using Tovu::BroadCastEventHandle;
using Tovu::Obj;
using Args = const std::vector<Obj>*;

constexpr const char* kModule = "RESTAURANT_MODULE";
constexpr const char* kInit = "LAUNCH_INIT_GAME";
constexpr const char* kStart = "LAUNCH_START_GMAE";

struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  void On(Args) { calls->push_back(name); }
  // Built anew on every call, as a component does when it unbinds.
  BroadCastEventHandle Handle() { return BroadCastEventHandle::Bind<&Listener::On>(this); }
};

class EventManagerHandle : public test::EngineTest {
 protected:
  // Refers to the instance of the engine that is running now. After Restart a test has to ask for
  // Instance() again, as the last bus test does.
  Tovu::EventManagerHandle& bus = Tovu::EventManagerHandle::Instance();
  std::vector<std::string> calls;
  // Each listener holds the address of calls, which is declared first and so is built before them
  // and destroyed after them.
  Listener a{&calls, "A"}, b{&calls, "B"}, c{&calls, "C"};
};

TEST_F(EventManagerHandle, NothingBindsToAModuleThatWasNeverCreated) {
  // Dropped, not kept for later: the module is created two lines down and its broadcast still
  // reaches nobody.
  bus.BindEventHandle("OTHER", kInit, a.Handle());
  bus.BroadcastMessage("OTHER", kInit);
  bus.InitModule("OTHER");
  bus.BroadcastMessage("OTHER", kInit);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerHandle, HandlersRunInBindOrderAndUnbindByReceiverAndMember) {
  bus.InitModule(kModule);
  bus.BindEventHandle(kModule, kInit, a.Handle());
  bus.BindEventHandle(kModule, kInit, b.Handle());
  bus.BindEventHandle(kModule, kInit, a.Handle());
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));

  calls.clear();
  bus.UnBindEventHandle(kModule, kInit, a.Handle());  // the last A goes
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

  calls.clear();
  bus.UnBindEventHandle(kModule, kInit, a.Handle());
  bus.UnBindEventHandle(kModule, kInit, b.Handle());
  bus.UnBindEventHandle(kModule, kInit, b.Handle());  // nothing left to take
  bus.UnBindEventHandle(kModule, "MISSING", b.Handle());
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_TRUE(calls.empty());
  // The event stays usable after its last handler has gone.
  bus.BindEventHandle(kModule, kInit, c.Handle());
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_EQ(calls, (std::vector<std::string>{"C"}));
}

TEST_F(EventManagerHandle, ABroadcastRunsTheListItStartedWith) {
  bus.InitModule(kModule);
  bus.BindEventHandle(kModule, kInit, [&](Args) {
    calls.push_back("first");
    // Unbinds a handler that has yet to run in this broadcast. It still runs this time and is
    // missing from the next.
    bus.UnBindEventHandle(kModule, kInit, c.Handle());
  });
  bus.BindEventHandle(kModule, kInit, b.Handle());
  bus.BindEventHandle(kModule, kInit, c.Handle());
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "B", "C"}));
  calls.clear();
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "B"}));
}

TEST_F(EventManagerHandle, InitModuleAgainDropsTheModulesBindings) {
  bus.InitModule(kModule);
  bus.BindEventHandle(kModule, kInit, a.Handle());
  // A second InitModule starts the module with no bindings, so code that initialises it again has
  // to bind again.
  bus.InitModule(kModule);
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerHandle, ArraysAndNestedBroadcasts) {
  bus.InitModule(kModule);
  std::vector<Args> seen;
  std::vector<Obj> startArgs{Obj("Restaurant")};
  bus.BindEventHandle(kModule, kInit, [&](Args p) {
    seen.push_back(p);
    // Runs the kStart handlers to the end before returning, so "start" is recorded ahead of "init
    // done".
    bus.BroadcastMessage(kModule, kStart, &startArgs);
    calls.push_back("init done");
  });
  bus.BindEventHandle(kModule, kStart, [&](Args p) {
    seen.push_back(p);
    calls.push_back("start");
  });
  bus.BroadcastMessage(kModule, kInit);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "init done"}));
  ASSERT_EQ(seen.size(), 2u);
  // A broadcast without arguments passes a null pointer and not an empty array, so handlers must
  // check before reading.
  EXPECT_EQ(seen[0], nullptr);
  EXPECT_EQ(seen[1], &startArgs);  // the caller's own array
}

TEST_F(EventManagerHandle, AnErrorEndsTheBroadcastAndReachesTheCaller) {
  bus.InitModule(kModule);
  bus.BindEventHandle(kModule, kInit, [](Args) { throw std::runtime_error("init failed"); });
  bus.BindEventHandle(kModule, kInit, a.Handle());
  EXPECT_THROW(bus.BroadcastMessage(kModule, kInit), std::runtime_error);
  // The exception left the broadcast at the first handler, so A, bound after it, was not called.
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerHandle, AFreshEngineHasNoModules) {
  bus.InitModule(kModule);
  Restart();
  auto& again = Tovu::EventManagerHandle::Instance();
  // The restart took the module with it, so this bind is dropped like one to a module that was not
  // created.
  again.BindEventHandle(kModule, kInit, a.Handle());
  again.BroadcastMessage(kModule, kInit);
  EXPECT_TRUE(calls.empty());
}

struct Resized {
  int width;
};
struct Other {};

using EventAggregator = test::EngineTest;

TEST_F(EventAggregator, SubscribersOfATypeReceiveItsEvents) {
  Tovu::EventAggregator events;
  std::vector<int> got;
  // The subscription must be kept in a variable; a discarded result would end it at once.
  Tovu::Subscription s = events.GetEvent<Resized>().Subscribe([&](const Resized& e) { got.push_back(e.width); });
  int others = 0;
  {
    auto o = events.GetEvent<Other>().Subscribe([&](const Other&) { ++others; });
    events.Publish(Resized{720});
    events.Publish(Other{});
  }  // a dropped subscription ends
  events.Publish(Other{});
  EXPECT_EQ(others, 1);
  s.Dispose();
  // A second Dispose does nothing.
  s.Dispose();
  events.Publish(Resized{1280});
  EXPECT_EQ(got, (std::vector<int>{720}));
}

TEST_F(EventAggregator, AHandlerDisposingDuringAPublishStillHearsThatOne) {
  Tovu::EventAggregator events;
  int first = 0, second = 0;
  // Declared ahead of the first handler, which refers to it, and filled in once the second handler
  // is subscribed.
  Tovu::Subscription b;
  auto a = events.GetEvent<Resized>().Subscribe([&](const Resized&) {
    ++first;
    b.Dispose();
  });
  b = events.GetEvent<Resized>().Subscribe([&](const Resized&) { ++second; });
  events.Publish(Resized{1});
  events.Publish(Resized{2});
  EXPECT_EQ(first, 2);
  // Heard the first publish although it was disposed during it, and missed the second.
  EXPECT_EQ(second, 1);
}

TEST_F(EventAggregator, TheViewFrameworkFrontsOneReplaceableAggregator) {
  using Tovu::FGUI::EventManager;
  auto first = EventManager::GetEventAggregator();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(EventManager::GetEventAggregator(), first);
  int got = 0;
  auto s = EventManager::OnEvent<Resized>().Subscribe([&](const Resized& e) { got = e.width; });
  EventManager::Publish(Resized{640});
  EXPECT_EQ(got, 640);

  auto replacement = std::make_shared<Tovu::EventAggregator>();
  // Existing subscriptions are not moved over: s still belongs to first, so the 1136 published
  // next does not reach it.
  EventManager::SetEventAggregator(replacement);
  EXPECT_EQ(EventManager::GetEventAggregator(), replacement);
  EventManager::Publish(Resized{1136});
  EXPECT_EQ(got, 640);  // the subscription stays with the old aggregator
}

}  // namespace
