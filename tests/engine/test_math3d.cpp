/*
 * Checks the vector and matrix helpers against values worked out by hand. The convention is row
 * vectors in a left-handed space: translations stand in the fourth row, and a product applies its
 * left factor first. A fixed view and an orthographic projection serve the camera tests, where
 * points go through world, view and projection to pixels and back. Singular matrices and vectors
 * without a usable length must give false or zeros.
 */
#include "engine/math3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

matrix4 DefaultView() { return MatrixLookAtLH({6.4f, 5.12f, -20.0f}, {6.4f, 5.12f, 7.68f}, {0, 1, 0}); }
matrix4 DefaultProjection() { return MatrixOrthoLH(10.24f, 7.68f, -10.0f, 100.0f); }

void ExpectMatrixNear(const matrix4& got, const float (&want)[4][4], float tol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got.M[i][j], want[i][j], tol) << i << "," << j;
}

TEST(Math3d, DefaultViewIsATranslationOfTheCamera) {
  // Eye and target differ only in z, so the axes stay as they are and only the negated eye
  // position remains.
  const float want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-6.4f, -5.12f, 20.0f, 1}};
  ExpectMatrixNear(DefaultView(), want, 1e-6f);
}

TEST(Math3d, LookAtFromTheSideTurnsTheAxes) {
  // Looking along +x with y up: world x becomes depth, world z points left.
  const matrix4 m = MatrixLookAtLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const float want[4][4] = {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}};
  ExpectMatrixNear(m, want, 1e-6f);
}

TEST(Math3d, DefaultProjectionMatchesHandValues) {
  // Depth runs from -10 to 100, a span of 110, so z maps to (z + 10) / 110.
  const float want[4][4] = {{2 / 10.24f, 0, 0, 0}, {0, 2 / 7.68f, 0, 0}, {0, 0, 1 / 110.0f, 0}, {0, 0, 10 / 110.0f, 1}};
  ExpectMatrixNear(DefaultProjection(), want, 1e-7f);
}

TEST(Math3d, DefaultCameraMapsThePlayCentreToTheScreenCentre) {
  const viewport3 vp{0, 0, 800, 600, 0, 1};
  const vector3 s = Vec3Project({6.4f, 5.12f, 3.84f}, vp, DefaultProjection(), DefaultView(), MatrixIdentity());
  EXPECT_NEAR(s.X, 400.0f, 1e-3f);
  EXPECT_NEAR(s.Y, 300.0f, 1e-3f);
  EXPECT_NEAR(s.Z, (3.84f + 20.0f + 10.0f) / 110.0f, 1e-5f);
  // One world unit is 78.125 pixels at 800 x 600; world y grows upward.
  const vector3 t =
      Vec3Project({0, 0, 0}, vp, DefaultProjection(), DefaultView(), MatrixTranslation(7.4f, 6.12f, 3.84f));
  EXPECT_NEAR(t.X, 478.125f, 1e-3f);
  EXPECT_NEAR(t.Y, 221.875f, 1e-3f);
}

TEST(Math3d, UnprojectInvertsProject) {
  const viewport3 vp{10, 20, 1024, 768, 0, 1};
  // The last point lies outside the visible area: projecting does not clip, so it must come back
  // too.
  const vector3 points[] = {{6.4f, 5.12f, 3.84f}, {1.28f, 8.96f, 0.0f}, {11.5f, 1.3f, 7.0f}, {-3.0f, 20.0f, 50.0f}};
  const matrix4 world = MatrixTranslation(0.5f, -0.25f, 1.0f);
  for (const vector3& p : points) {
    const vector3 s = Vec3Project(p, vp, DefaultProjection(), DefaultView(), world);
    const vector3 back = Vec3Unproject(s, vp, DefaultProjection(), DefaultView(), world);
    EXPECT_NEAR(back.X, p.X, 1e-3f);
    EXPECT_NEAR(back.Y, p.Y, 1e-3f);
    // Depth was divided by 110 on the way in, so rounding errors grow by that factor on the way
    // back.
    EXPECT_NEAR(back.Z, p.Z, 1e-2f);
  }
}

TEST(Math3d, InverseOfSingularMatrixFails) {
  matrix4 zero;
  matrix4 out = MatrixIdentity();
  EXPECT_FALSE(MatrixInverse(zero, &out));
  // A failed inverse leaves the output as it was, here the identity.
  EXPECT_EQ(out.M[0][0], 1.0f);
  const vector3 u = Vec3Unproject({1, 2, 3}, {0, 0, 800, 600, 0, 1}, zero, zero, zero);
  EXPECT_EQ(u.X, 0.0f);
  EXPECT_EQ(u.Y, 0.0f);
  EXPECT_EQ(u.Z, 0.0f);
}

TEST(Math3d, NormaliseGivesZeroForZeroAndUnitOtherwise) {
  const vector3 z = Vec3Normalize({0, 0, 0});
  EXPECT_EQ(z.X, 0.0f);
  EXPECT_EQ(z.Y, 0.0f);
  EXPECT_EQ(z.Z, 0.0f);
  const vector3 n = Vec3Normalize({3, 0, 4});
  EXPECT_FLOAT_EQ(n.X, 0.6f);
  EXPECT_FLOAT_EQ(n.Z, 0.8f);
  // Dividing by an infinite length would give NaN for X, so this case returns zero as well.
  const vector3 inf = Vec3Normalize({INFINITY, 0, 0});
  EXPECT_EQ(inf.X, 0.0f);
}

TEST(Math3d, MultiplyAppliesLeftFirst) {
  const matrix4 t = MatrixTranslation(1, 2, 3);
  matrix4 s = MatrixIdentity();
  s.M[0][0] = s.M[1][1] = s.M[2][2] = 2.0f;
  // Moved first, then doubled: (1 + 1) * 2 = 4. The other order would give 3, 4 and 5.
  const vector3 p = Vec3TransformCoord({1, 1, 1}, MatrixMultiply(t, s));
  EXPECT_FLOAT_EQ(p.X, 4.0f);
  EXPECT_FLOAT_EQ(p.Y, 6.0f);
  EXPECT_FLOAT_EQ(p.Z, 8.0f);
}

}  // namespace
