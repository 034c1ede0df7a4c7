#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/tween.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using EngineTween = test::EngineTest;

class Zoom : public Component {
  ENGINE_COMPONENT(Zoom)
 public:
  float size = 10;
  float other = 0;
};

TEST_F(EngineTween, EasesStartAndEndOnTheirEndpointsAndNeverGoBack) {
  const tween::Ease all[] = {tween::Ease::Linear,    tween::Ease::InQuad,   tween::Ease::OutQuad,
                             tween::Ease::InOutQuad, tween::Ease::OutCubic, tween::Ease::InOutSine};
  for (tween::Ease e : all) {
    EXPECT_FLOAT_EQ(tween::Apply(e, 0), 0) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(tween::Apply(e, 1), 1) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(tween::Apply(e, 2), 1) << "clamped";
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      const float v = tween::Apply(e, i / 100.0f);
      EXPECT_GE(v, last) << static_cast<int>(e) << " at " << i;
      last = v;
    }
  }
  EXPECT_FLOAT_EQ(tween::Apply(tween::Ease::Linear, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(tween::Apply(tween::Ease::OutQuad, 0.5f), 0.75f);
}

TEST_F(EngineTween, MovesThePositionFromTheNextFrameAndLandsExactly) {
  Entity* cam = Entity::Create("cam");
  cam->transform().setPosition({0, 10, 0});
  int done = 0;
  auto h = tween::MoveTo(cam->transform(), {4, 10, -8}, 1.0f, {tween::Ease::Linear, [&] { ++done; }});
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(cam->transform().position() == Vector3(0, 10, 0)) << "nothing moves inside the call";
  Frame(0.25f);
  EXPECT_TRUE(cam->transform().position() == Vector3(1, 10, -2)) << cam->transform().position().ToString();
  Frames(2, 0.25f);
  EXPECT_EQ(done, 0);
  Frame(0.3f);
  EXPECT_EQ(cam->transform().position(), Vector3(4, 10, -8));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.IsActive());
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tween::ActiveCount(), 0u);
}

TEST_F(EngineTween, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
  Entity* cam = Entity::Create("cam");
  int firstDone = 0, secondDone = 0;
  auto first = tween::MoveTo(cam->transform(), {10, 0, 0}, 1.0f, {tween::Ease::Linear, [&] { ++firstDone; }});
  Frames(2, 0.25f);  // halfway: x = 5
  tween::MoveTo(cam->transform(), {5, 0, 10}, 1.0f, {tween::Ease::Linear, [&] { ++secondDone; }});
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(tween::ActiveCount(), 1u);
  Frame(0.5f);
  EXPECT_TRUE(cam->transform().position() == Vector3(5, 0, 5)) << "continues from where the first left it";
  Frame(0.5f);
  EXPECT_EQ(firstDone, 0) << "a replaced tween never completes";
  EXPECT_EQ(secondDone, 1);

  // Following a target: a new move every frame never piles up.
  for (int i = 0; i < 30; ++i) {
    tween::MoveTo(cam->transform(), {static_cast<float>(i), 0, 0}, 0.5f);
    Frame();
    EXPECT_EQ(tween::ActiveCount(), 1u);
  }
}

TEST_F(EngineTween, FloatsAreKeyedByOwnerAndProperty) {
  auto* a = Entity::Create("a")->AddComponent<Zoom>();
  auto* b = Entity::Create("b")->AddComponent<Zoom>();
  float viaSetter = 0;
  tween::FloatTo(*a, "orthographicSize", &a->size, 20, 1.0f, {tween::Ease::Linear});
  tween::FloatTo(*b, "orthographicSize", &b->size, 0, 1.0f, {tween::Ease::Linear});
  tween::FloatTo(
      *a, "other", [&] { return a->other; },
      [&](float v) {
        a->other = v;
        viaSetter = v;
      },
      -4, 0.5f, {tween::Ease::Linear});
  EXPECT_EQ(tween::ActiveCount(), 3u);
  EXPECT_TRUE(tween::IsTweening(*a, "orthographicSize"));
  EXPECT_FALSE(tween::IsTweening(*a, "position"));
  Frame(0.25f);
  EXPECT_FLOAT_EQ(a->size, 12.5f);
  EXPECT_FLOAT_EQ(b->size, 7.5f);
  EXPECT_FLOAT_EQ(viaSetter, -2.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(a->other, -4.0f);
  EXPECT_EQ(tween::ActiveCount(), 2u);

  tween::Kill(*a);
  EXPECT_FALSE(tween::IsTweening(*a, "orthographicSize"));
  EXPECT_TRUE(tween::IsTweening(*b, "orthographicSize"));
  Frame(0.25f);
  EXPECT_FLOAT_EQ(a->size, 15.0f) << "killed where it stood";
  EXPECT_FLOAT_EQ(b->size, 2.5f);
}

TEST_F(EngineTween, KillStopsWithoutTheCompletionCallback) {
  auto* z = Entity::Create("z")->AddComponent<Zoom>();
  int done = 0;
  auto h = tween::FloatTo(*z, "size", &z->size, 0, 1.0f, {tween::Ease::Linear, [&] { ++done; }});
  Frame(0.5f);
  h.Kill();
  h.Kill();
  Frames(4, 0.5f);
  EXPECT_FLOAT_EQ(z->size, 5.0f);
  EXPECT_EQ(done, 0);
  tween::Handle{}.Kill();  // an empty handle does nothing
}

TEST_F(EngineTween, AHandleFromAnEarlierRunNeverReachesATweenOfThisRun) {
  auto* z = Entity::Create("z")->AddComponent<Zoom>();
  const tween::Handle old = tween::FloatTo(*z, "size", &z->size, 0, 1.0f, {tween::Ease::Linear});
  Restart();
  z = Entity::Create("z")->AddComponent<Zoom>();
  const tween::Handle fresh = tween::FloatTo(*z, "size", &z->size, 0, 1.0f, {tween::Ease::Linear});
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(z->size, 5.0f) << "the tween of this run went on";
}

TEST_F(EngineTween, TweensOfADestroyedEntityStopSilently) {
  Entity* e = Entity::Create("e");
  auto* z = e->AddComponent<Zoom>();
  int done = 0;
  tween::MoveTo(e->transform(), {1, 1, 1}, 1.0f, {tween::Ease::Linear, [&] { ++done; }});
  tween::FloatTo(*z, "size", &z->size, 0, 1.0f, {tween::Ease::Linear, [&] { ++done; }});
  Frame(0.5f);
  Destroy(e);
  Frames(4, 0.5f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tween::ActiveCount(), 0u);
  // An owner that waits for its destroy gets no new tween either.
  Entity* dying = Entity::Create("dying");
  Destroy(dying);
  EXPECT_FALSE(tween::MoveTo(dying->transform(), {1, 0, 0}, 1.0f).valid());
}

TEST_F(EngineTween, NonFiniteTargetsAreRefusedAndTheRunningTweenGoesOn) {
  Entity* e = Entity::Create("e");
  auto* z = e->AddComponent<Zoom>();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  tween::MoveTo(e->transform(), {2, 0, 0}, 1.0f, {tween::Ease::Linear});
  EXPECT_FALSE(tween::MoveTo(e->transform(), {nan, 0, 0}, 1.0f).valid());
  EXPECT_FALSE(tween::MoveTo(e->transform(), {0, 0, 0}, inf).valid());
  EXPECT_FALSE(tween::FloatTo(*z, "size", &z->size, inf, 1.0f).valid());
  EXPECT_FALSE(tween::FloatTo(*z, "size", &z->size, 1, nan).valid());
  EXPECT_EQ(CountLogged(log::Level::Warning, "refused"), 4u);
  ExpectWarning("refused: target or duration is not finite");
  Frame(1.0f);
  EXPECT_EQ(e->transform().position(), Vector3(2, 0, 0));
  EXPECT_FLOAT_EQ(z->size, 10.0f);
}

TEST_F(EngineTween, AZeroDurationLandsAtTheNextPass) {
  auto* z = Entity::Create("z")->AddComponent<Zoom>();
  int done = 0;
  tween::FloatTo(*z, "size", &z->size, 3, 0.0f, {tween::Ease::OutQuad, [&] { ++done; }});
  tween::FloatTo(*z, "other", &z->other, 3, -1.0f);
  EXPECT_FLOAT_EQ(z->size, 10.0f);
  Frame();
  EXPECT_FLOAT_EQ(z->size, 3.0f);
  EXPECT_FLOAT_EQ(z->other, 3.0f);
  EXPECT_EQ(done, 1);
}

// Starts a zoom from its frame callback, and chains a second one from the completion.
class Zoomer : public Component {
  ENGINE_COMPONENT(Zoomer)
 public:
  float size = 0;
  std::vector<float> seen;
  bool started = false;
  void OnFrame() override {
    if (!started) {
      started = true;
      tween::FloatTo(
          *this, "size", &size, 1, 0.1f,
          {tween::Ease::Linear, [this] { tween::FloatTo(*this, "size", &size, 0, 0.1f, {tween::Ease::Linear}); }});
    }
  }
  void OnLateFrame() override { seen.push_back(size); }
};

TEST_F(EngineTween, StartedDuringAFrameItFirstMovesInTheNextAndMayBeChained) {
  auto* z = Entity::Create("z")->AddComponent<Zoomer>();
  Frames(4, 0.05f);
  ASSERT_EQ(z->seen.size(), 4u);
  EXPECT_FLOAT_EQ(z->seen[0], 0.0f) << "not in the frame that started it";
  EXPECT_FLOAT_EQ(z->seen[1], 0.5f);
  EXPECT_FLOAT_EQ(z->seen[2], 1.0f) << "completed; the chained tween waits for the next frame";
  EXPECT_FLOAT_EQ(z->seen[3], 0.5f);
}

TEST_F(EngineTween, AThrowingCompletionIsLoggedAndOtherTweensGoOn) {
  ExpectError("completion of tween 'size' failed");
  auto* a = Entity::Create("a")->AddComponent<Zoom>();
  auto* b = Entity::Create("b")->AddComponent<Zoom>();
  tween::FloatTo(*a, "size", &a->size, 0, 0.1f, {tween::Ease::Linear, [] { throw std::runtime_error("x"); }});
  tween::FloatTo(*b, "size", &b->size, 0, 0.2f, {tween::Ease::Linear});
  Frames(2, 0.1f);
  EXPECT_FLOAT_EQ(a->size, 0.0f);
  EXPECT_FLOAT_EQ(b->size, 0.0f);
}

}  // namespace
