/*
 * Checks what makes two delegates equal, what calling one does, and how a multicast list adds,
 * removes and invokes. Equality carries the rest: RemoveLast finds a handler by comparing, so a
 * member bound anew matches its earlier binding, while a lambda has to be kept as a Handler to be
 * removed later. The handlers write to a list of strings, which shows the order of the calls as
 * well as their number.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/delegate.h"

namespace {

using Tovu::Delegate;
using Tovu::MulticastDelegate;
using Handler = Delegate<void(int)>;

struct Receiver {
  std::vector<std::string>* calls;
  std::string name;
  void OnA(int v) { calls->push_back(name + ".A" + std::to_string(v)); }
  void OnB(int v) { calls->push_back(name + ".B" + std::to_string(v)); }
  int Twice(int v) const { return v * 2; }
};
struct Derived : Receiver {};

// Free functions cannot capture a test's local list, so they reach it through this pointer. A test
// must set it before calling them; comparing them needs no list.
std::vector<std::string>* g_calls = nullptr;
void FreeA(int v) { g_calls->push_back("free.A" + std::to_string(v)); }
void FreeB(int v) { g_calls->push_back("free.B" + std::to_string(v)); }

TEST(Delegate, EqualityIsByReceiverAndOperation) {
  std::vector<std::string> calls;
  Receiver r1{&calls, "r1"}, r2{&calls, "r2"};
  Derived d;
  d.calls = &calls;

  EXPECT_EQ(Handler::Bind<&Receiver::OnA>(&r1), Handler::Bind<&Receiver::OnA>(&r1));
  EXPECT_NE(Handler::Bind<&Receiver::OnA>(&r1), Handler::Bind<&Receiver::OnA>(&r2));
  EXPECT_NE(Handler::Bind<&Receiver::OnA>(&r1), Handler::Bind<&Receiver::OnB>(&r1));
  // Bound through the derived class or the base, it is one receiver and one member.
  EXPECT_EQ(Handler::Bind<&Receiver::OnA>(&d), Handler::Bind<&Receiver::OnA>(static_cast<Receiver*>(&d)));

  EXPECT_EQ(Handler(&FreeA), Handler(&FreeA));
  EXPECT_NE(Handler(&FreeA), Handler(&FreeB));
  EXPECT_NE(Handler(&FreeA), Handler::Bind<&Receiver::OnA>(&r1));

  auto lambda = [&calls](int v) { calls.push_back("lambda" + std::to_string(v)); };
  Handler wrapped = lambda;
  Handler copy = wrapped;
  EXPECT_EQ(wrapped, copy);
  EXPECT_NE(wrapped, Handler(lambda));  // a second wrap is a new identity

  EXPECT_EQ(Handler(), Handler(nullptr));
  EXPECT_NE(Handler(), Handler(&FreeA));
  EXPECT_NE(Handler(), wrapped);
}

TEST(Delegate, CallsWhatItBinds) {
  std::vector<std::string> calls;
  g_calls = &calls;
  Receiver r{&calls, "r"};
  Handler::Bind<&Receiver::OnB>(&r)(1);
  const Handler free(&FreeA);
  free(2);
  Handler([&](int v) { calls.push_back("l" + std::to_string(v)); })(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.B1", "free.A2", "l3"}));
  EXPECT_EQ((Delegate<int(int)>::Bind<&Receiver::Twice>(&r)(21)), 42);

  Handler empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty(1), Tovu::ArgumentNull);
  // Binding to a null receiver gives an empty delegate and not one that fails when called.
  EXPECT_FALSE(Handler::Bind<&Receiver::OnA>(static_cast<Receiver*>(nullptr)));
  // The list is local to this test, so the pointer must not outlive it.
  g_calls = nullptr;
}

TEST(Delegate, MulticastRemovesTheLastEqualHandler) {
  std::vector<std::string> calls;
  Receiver r{&calls, "r"};
  MulticastDelegate<void(int)> m;
  m.Add(Handler::Bind<&Receiver::OnA>(&r));
  m.Add(Handler::Bind<&Receiver::OnB>(&r));
  m.Add(Handler::Bind<&Receiver::OnA>(&r));
  m.Add(Handler());  // not added
  EXPECT_EQ(m.Count(), 3u);

  EXPECT_TRUE(m.RemoveLast(Handler::Bind<&Receiver::OnA>(&r)));
  m.Invoke(1);
  // From A, B, A the last A was taken. Had the first one gone, the order would be B1, A1.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.A1", "r.B1"}));

  Receiver other{&calls, "o"};
  EXPECT_FALSE(m.RemoveLast(Handler::Bind<&Receiver::OnA>(&other)));
  EXPECT_EQ(m.Count(), 2u);
}

TEST(Delegate, MulticastInvokesASnapshot) {
  std::vector<std::string> calls;
  MulticastDelegate<void(int)> m;
  // c and b come before a because a's lambda refers to both.
  Handler c = [&](int) { calls.push_back("C"); };
  Handler b = [&](int) { calls.push_back("B"); };
  Handler a = [&](int) {
    calls.push_back("A");
    m.RemoveLast(c);
    m.Add(b);
  };
  m.Add(a);
  m.Add(c);
  m.Invoke(0);
  // C was removed and B added while the list ran, and neither affects that run; the second Invoke
  // shows both changes.
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
  calls.clear();
  m.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST(Delegate, AnErrorEndsTheInvokeAndReachesTheCaller) {
  int after = 0;
  MulticastDelegate<void(int)> m;
  m.Add([](int) { throw std::runtime_error("boom"); });
  m.Add([&](int) { ++after; });
  EXPECT_THROW(m.Invoke(0), std::runtime_error);
  EXPECT_EQ(after, 0);
}

}  // namespace
