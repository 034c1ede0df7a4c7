/*
 * Pins down the conventions and edge cases of the engine's vectors, quaternions, poses and plane
 * intersection. Angles are in degrees, the axes are left-handed with y up and z forward, and a
 * product of rotations applies its rightmost factor first. Most expectations are worked out by
 * hand and compared within a tolerance, since the values pass through float trigonometry.
 * Degenerate input, such as a zero direction or a NaN, must give a defined result instead of
 * spreading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

using EngineMath = test::EngineTest;

// Compares each component by absolute difference, so the tolerance doesn't scale with the vector.
// An eps of 0 asks for equal values.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a.ToString() << " vs " << b.ToString();
  EXPECT_NEAR(a.y, b.y, eps) << a.ToString() << " vs " << b.ToString();
  EXPECT_NEAR(a.z, b.z, eps) << a.ToString() << " vs " << b.ToString();
}

TEST_F(EngineMath, AxesAreLeftHandedWithYUpAndZForward) {
  // A quarter turn about up takes forward to the right; pitching down about right
  // takes forward to down; rolling about forward takes right to up.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
  // (0,1,0) x (0,0,1) = (1,0,0); with the arguments swapped the result would be left.
  ExpectNear(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
}

TEST_F(EngineMath, EulerAnglesApplyZThenXThenY) {
  // Z first, then X: right -> up -> forward. In another order right would end elsewhere.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward());
  // X first, then Y: forward -> down, and a turn about up leaves down alone.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down());
  // Read from the right: roll 10, pitch 20, yaw 30. Euler takes the same angles in the order x, y,
  // z.
  const Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
  EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

TEST_F(EngineMath, EulerRoundTrips) {
  // Angles come back from 0 up to 360: -145 returns as 215, -30 as 330 and 370 as 10.
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{55, -145, 0}, {55, 215, 0}},
      {{-30, 0, 0}, {330, 0, 0}}, {{0, 370, 0}, {0, 10, 0}},    {{80, 200, 300}, {80, 200, 300}},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::Euler(c.in);
    // Wider than the default, as degrees recovered from a float quaternion carry more rounding.
    ExpectNear(q.EulerAngles(), c.out, 2e-3f);
    EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()) == q) << c.in.ToString();
  }
  // At the poles only the sum or difference of yaw and roll is defined: the rotation survives.
  for (const Vector3 pole : {Vector3(90, 40, 0), Vector3(-90, 15, 25), Vector3(90, 10, 70)}) {
    // At pitch 90 only yaw minus roll counts, so (90, 10, 70) is the same rotation as (90, -60,
    // 0). At -90 it is the sum: (-90, 15, 25) equals (-90, 40, 0). Comparing the angles themselves
    // would therefore fail.
    const Quaternion q = Quaternion::Euler(pole);
    EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()) == q) << pole.ToString();
  }
}

TEST_F(EngineMath, LookRotationMapsForwardOntoTheDirection) {
  // Path nodes (1,0,0) -> (1,0,5): facing +z is no rotation at all.
  EXPECT_TRUE(Quaternion::LookRotation(Vector3(1, 0, 5) - Vector3(1, 0, 0)) == Quaternion::Identity());
  for (const Vector3 dir : {Vector3(1, 0, 0), Vector3(-3, 0, -3), Vector3(0, 2, 1), Vector3(0, 0, -1), Vector3(0, 1, 0),
                            Vector3(0, -4, 0)}) {
    const Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::Forward(), dir.Normalized());
    // Leaves out straight up and straight down, where the rotated up axis has to lie level. (0, 2,
    // 1) has a normalised y of about 0.89 and is still checked.
    if (std::fabs(dir.Normalized().y) < 0.99f) {
      EXPECT_GT((q * Vector3::Up()).y, 0.0f) << "up stays up for " << dir.ToString();
      EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f) << "no roll for " << dir.ToString();
    }
  }
}

TEST_F(EngineMath, AZeroLookDirectionNeverGivesNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A zero vector, one too short to normalise and one with a NaN part all fall back to identity.
  for (const Vector3 dir : {Vector3::Zero(), Vector3(1e-7f, 0, 0), Vector3(nan, 0, 1)}) {
    const Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_TRUE(q.IsFinite());
    EXPECT_TRUE(q == Quaternion::Identity()) << dir.ToString();
  }
}

TEST_F(EngineMath, LookingAtTheOwnPositionKeepsTheRotation) {
  Entity* e = Entity::Create("walker");
  e->transform().setPosition({3, 0, 4});
  e->transform().setEulerAngles({0, 120, 0});
  const Quaternion before = e->transform().rotation();
  // The direction is zero here. LookRotation alone would give identity and lose the turn of 120
  // degrees, so LookAt has to leave the rotation as it is.
  e->transform().LookAt({3, 0, 4});
  EXPECT_TRUE(e->transform().rotation() == before);
  e->transform().LookAt({3, 0, 10});
  EXPECT_TRUE(e->transform().rotation() == Quaternion::Identity());
}

TEST_F(EngineMath, NlerpBlendsTheShortWayAndStaysNormalised) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 50, 0);
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // the same rotation, other hemisphere
  for (const Quaternion& target : {b, negB}) {
    const Quaternion mid = Quaternion::Nlerp(a, target, 0.5f);
    // Halfway from 10 to 50 is 30. Blending with negB without flipping its sign first would give a
    // yaw of 210 instead.
    EXPECT_NEAR(Quaternion::Angle(mid, Quaternion::Euler(0, 30, 0)), 0.0f, 0.05f);
    // The plain average of a and b has a length of about 0.985, so the result has to be normalised
    // again.
    EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.0f, 1e-5f);
  }
  EXPECT_TRUE(Quaternion::Nlerp(a, negB, 0.0f) == a);
  EXPECT_TRUE(Quaternion::Nlerp(a, negB, 1.0f) == b);
  EXPECT_TRUE(Quaternion::Nlerp(a, b, 7.0f) == b) << "t is clamped";
}

TEST_F(EngineMath, LinePlaneIntersection) {
  Vector3 out;
  // The camera's view line meets the ground below it.
  ASSERT_TRUE(geom::LinePlaneIntersection({0, 10, -10}, Quaternion::Euler(45, 0, 0) * Vector3::Forward(), Vector3::Up(),
                                          Vector3::Zero(), out));
  // At 45 degrees down, the line falls 10 while it moves 10 forward, from (0, 10, -10) to the
  // origin.
  ExpectNear(out, {0, 0, 0});
  // The line, not the ray: a plane behind the point is found too.
  ASSERT_TRUE(geom::LinePlaneIntersection({1, 5, 2}, {0, 1, 0}, Vector3::Up(), {0, 2, 0}, out));
  // The direction points up from y = 5, so the plane at y = 2 is met 3 units backwards.
  ExpectNear(out, {1, 2, 2});
  EXPECT_FALSE(geom::LinePlaneIntersection({0, 1, 0}, {1, 0, 0}, Vector3::Up(), Vector3::Zero(), out)) << "parallel";
}

TEST_F(EngineMath, UnitVectorsOfEveryLengthAndNormalisedOnesOfOrdinaryLengths) {
  const float inf = std::numeric_limits<float>::infinity();
  // 9 + 16 + 144 = 169 = 13 squared, so this has length 1.
  const Vector3 slant = Vector3(3, -4, 12) / 13.0f;
  // Squaring 1e-30 underflows to 0 and squaring 1e20 overflows a float, so Unit can't simply
  // divide by the root of the squared length.
  for (float length : {1e-40f, 1e-30f, 1e-6f, 1e-5f, 1.0f, 1e20f, 3e38f}) {
    ExpectNear(Vector3(0, 0, -length).Unit(), Vector3::Back(), 0);
    if (length > 1e-37f) ExpectNear((slant * length).Unit(), slant, 1e-6f);  // a subnormal slant is itself bent
    // Both bounds are strict: at exactly 1e-5 Normalized already gives zero.
    if (length > 1e-5f && length < 1e19f)
      ExpectNear((slant * length).Normalized(), slant, 1e-6f);
    else
      EXPECT_EQ((slant * length).Normalized().SqrMagnitude(), 0.0f) << length << ": too short or long to normalise";
  }
  for (const Vector3& none : {Vector3::Zero(), Vector3(inf, 0, 0), Vector3(1, std::nanf(""), 0)}) {
    EXPECT_EQ(none.Unit().SqrMagnitude(), 0.0f) << none.ToString();
    EXPECT_EQ(none.Normalized().SqrMagnitude(), 0.0f) << none.ToString();
  }
  EXPECT_EQ(Vector3(1, 2, 2).Unit().x, Vector3(1, 2, 2).Normalized().x) << "the same where both apply";
}

TEST_F(EngineMath, TextFormsHaveTwoDecimals) {
  EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
  // The float nearest to 12.345 lies slightly above it, which is why it rounds up to 12.35.
  EXPECT_EQ(Vector3(-0.5f, 12.345f, 1e6f).ToString(), "(-0.50, 12.35, 1000000.00)");
}

TEST_F(EngineMath, ApproximateEquality) {
  // A difference of 0.000005 still counts as equal, one of 0.0001 doesn't.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000005f));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w)) << "both hemispheres are one rotation";
  EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
}

TEST_F(EngineMath, PosesTransformPointsBothWays) {
  const Pose pose{{1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1}};
  // Scale, then rotation, then position: (1,0,0) becomes (2,0,0), the quarter turn takes it to
  // (0,0,-2), and adding (1,2,3) gives (1,2,1).
  ExpectNear(pose.TransformPoint({1, 0, 0}), {1, 2, 1});
  // The inverse has to undo these steps in the opposite order; the uneven scale would show a wrong
  // order.
  ExpectNear(pose.InverseTransformPoint(pose.TransformPoint({0.5f, -1, 4})), {0.5f, -1, 4});
}

}  // namespace
