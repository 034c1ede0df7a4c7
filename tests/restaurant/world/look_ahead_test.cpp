// The agents' look-aheads keep their answers between physics steps and ask the world again
// only when it can have changed: the whole traffic must then step exactly as when every
// look-ahead asks the world every step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/physics_internal.h"
#include "platform/engine/random.h"
#include "world_soak.h"

namespace {

using namespace worldsoak;

class LookAhead : public WorldSoak {
 protected:
  // The whole traffic for `seconds` from `seed`: one hash of every agent's pose and state
  // per frame.
  std::vector<uint64_t> Run(uint64_t seed, bool memos, int seconds) {
    engine::random::Seed(seed);
    engine::physics::detail::SetQueryMemos(memos);
    BuildRestaurant({.parkingLevel = 3, .diningLevel = 3});
    StartTraffic();
    std::vector<uint64_t> frames;
    for (int f = 0; f < seconds * 60 && !HasFatalFailure(); ++f) {
      Frame(kDt);
      frames.push_back(Trace());
    }
    return frames;
  }

  uint64_t Trace() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
      for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    auto agent = [&](const std::string& id, const R::PathFollower& a, bool block) {
      const engine::Vector3 pos = a.transform().position();
      const engine::Quaternion rot = a.transform().rotation();
      mix(id.data(), id.size());
      mix(&pos, sizeof pos);
      mix(&rot, sizeof rot);
      mix(&a.pathLerp, sizeof a.pathLerp);
      mix(&a.rotLerp, sizeof a.rotLerp);
      mix(&a.curNodeIndex, sizeof a.curNodeIndex);
      const bool flags[] = {a.move, block};
      mix(flags, sizeof flags);
      blocked += block;
    };
    for (const R::CustomerControl* c : Customers()) agent(c->id, *c, c->block);
    for (auto* list : {&drive->controls, &park->controls})
      for (const auto& ref : *list)
        if (const R::VicControl* car = ref.getLive()) agent(car->id, *car, car->block);
    return h;
  }

  int blocked = 0;  // agent frames held back by the one ahead
};

TEST_F(LookAhead, TheTrafficStepsExactlyAsWithTheFullLookAheadEveryStep) {
  constexpr int kSeconds = 300;
  for (uint64_t seed : {7u, 8u}) {
    SCOPED_TRACE(seed);
    blocked = 0;
    const std::vector<uint64_t> kept = Run(seed, true, kSeconds);
    const auto memos = engine::physics::detail::Memos();
    const int blockedKept = blocked;
    Restart();
    blocked = 0;
    const std::vector<uint64_t> full = Run(seed, false, kSeconds);
    ASSERT_EQ(kept.size(), full.size());
    for (size_t f = 0; f < kept.size(); ++f) ASSERT_EQ(kept[f], full[f]) << "the runs part at frame " << f;
    EXPECT_EQ(blockedKept, blocked);
    EXPECT_GT(blocked, 1000) << "the queues must hold agents back for the comparison to mean something";
    EXPECT_GT(memos.kept, memos.asked) << "most look-aheads keep their answer";
    EXPECT_EQ(engine::physics::detail::Memos().kept, 0u) << "switched off, every look-ahead asks";
    Restart();
  }
}

}  // namespace
