/*
 * Builds and combines transforms and carries points between world space and the screen.
 * Vec3Project folds world, view and projection into one matrix, sends the point through
 * Vec3TransformCoord and maps the result to the viewport; Vec3Unproject undoes those steps in
 * reverse with MatrixInverse. The functions share no state, and the matrix builders rely on
 * matrix4 starting out as all zeros, so some set only the other entries.
 */
#include "engine/math3d.h"

#include <cmath>

matrix4 MatrixIdentity() {
  matrix4 m;
  for (int i = 0; i < 4; ++i) m.M[i][i] = 1.0f;
  return m;
}

matrix4 MatrixTranslation(float x, float y, float z) {
  matrix4 m = MatrixIdentity();
  m.M[3][0] = x;
  m.M[3][1] = y;
  m.M[3][2] = z;
  return m;
}

matrix4 MatrixMultiply(const matrix4& a, const matrix4& b) {
  matrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.M[i][k] * b.M[k][j];
      r.M[i][j] = sum;
    }
  }
  return r;
}

// Reduces the left half of [m | identity] to the identity, which turns the right half into the
// inverse. `out` is written only at the end, so it may point to `m` itself.
bool MatrixInverse(const matrix4& m, matrix4* out) {
  // Gauss-Jordan with partial pivoting, in double so that the round trip of
  // project and unproject stays within float precision.
  double a[4][8];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m.M[i][j];
      a[i][j + 4] = (i == j) ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 4; ++row) {
      // The largest entry left in the column becomes the pivot, which limits rounding error and
      // copes with a zero on the diagonal.
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    // Written as a negated comparison so that a NaN pivot is refused too.
    if (!(std::fabs(a[pivot][col]) > 1e-30)) return false;
    if (pivot != col) {
      for (int j = 0; j < 8; ++j) {
        const double t = a[col][j];
        a[col][j] = a[pivot][j];
        a[pivot][j] = t;
      }
    }
    const double inv = 1.0 / a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] *= inv;
    // Clears the column above the pivot as well as below, so no back substitution is needed.
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      const double f = a[row][col];
      if (f == 0.0) continue;
      for (int j = 0; j < 8; ++j) a[row][j] -= f * a[col][j];
    }
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out->M[i][j] = static_cast<float>(a[i][j + 4]);
  }
  return true;
}

matrix4 MatrixLookAtLH(const vector3& eye, const vector3& at, const vector3& up) {
  const vector3 z = Vec3Normalize(Vec3Subtract(at, eye));
  const vector3 x = Vec3Normalize(Vec3Cross(up, z));
  // Needs no normalising, as z and x are already perpendicular unit vectors.
  const vector3 y = Vec3Cross(z, x);
  matrix4 m;
  // The camera axes form the columns, so a row vector times the matrix yields its dot product with
  // each axis.
  m.M[0][0] = x.X;
  m.M[0][1] = y.X;
  m.M[0][2] = z.X;
  m.M[0][3] = 0.0f;
  m.M[1][0] = x.Y;
  m.M[1][1] = y.Y;
  m.M[1][2] = z.Y;
  m.M[1][3] = 0.0f;
  m.M[2][0] = x.Z;
  m.M[2][1] = y.Z;
  m.M[2][2] = z.Z;
  m.M[2][3] = 0.0f;
  // Moves the eye to the origin: from (0, 0, -5) looking along +z, M[3][2] is 5, so the world
  // origin gets depth 5.
  m.M[3][0] = -Vec3Dot(x, eye);
  m.M[3][1] = -Vec3Dot(y, eye);
  m.M[3][2] = -Vec3Dot(z, eye);
  m.M[3][3] = 1.0f;
  return m;
}

matrix4 MatrixOrthoLH(float width, float height, float zn, float zf) {
  matrix4 m;
  m.M[0][0] = 2.0f / width;
  m.M[1][1] = 2.0f / height;
  // Maps depth zn to 0 and zf to 1: with 1 and 101, depth 101 gives 1.01 - 0.01 = 1. The two must
  // differ, and width and height must not be zero.
  m.M[2][2] = 1.0f / (zf - zn);
  m.M[3][2] = zn / (zn - zf);
  m.M[3][3] = 1.0f;
  return m;
}

vector3 Vec3Add(const vector3& a, const vector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }

vector3 Vec3Subtract(const vector3& a, const vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

vector3 Vec3Scale(const vector3& v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }

float Vec3Dot(const vector3& a, const vector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

vector3 Vec3Cross(const vector3& a, const vector3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

float Vec3Length(const vector3& v) { return std::sqrt(Vec3Dot(v, v)); }

vector3 Vec3Normalize(const vector3& v) {
  const float length = Vec3Length(v);
  // A split ball starts at rest and is normalised in the same tick; a NaN
  // there would end up inside the physics library.
  if (!(length > 0.0f) || !std::isfinite(length)) return {};
  return Vec3Scale(v, 1.0f / length);
}

vector3 Vec3TransformCoord(const vector3& v, const matrix4& m) {
  float out[4];
  for (int j = 0; j < 4; ++j) {
    out[j] = v.X * m.M[0][j] + v.Y * m.M[1][j] + v.Z * m.M[2][j] + m.M[3][j];
  }
  // For an affine matrix w is 1 and the division changes nothing. The sign of w is not tested, so
  // a point behind a perspective camera still yields coordinates.
  if (out[3] != 0.0f) {
    const float inv = 1.0f / out[3];
    return {out[0] * inv, out[1] * inv, out[2] * inv};
  }
  return {out[0], out[1], out[2]};
}

vector3 Vec3Project(const vector3& v, const viewport3& viewport, const matrix4& projection, const matrix4& view,
                    const matrix4& world) {
  const matrix4 all = MatrixMultiply(MatrixMultiply(world, view), projection);
  const vector3 c = Vec3TransformCoord(v, all);
  // In an 800 x 600 viewport at (0, 0), c = (0.5, 0.5) lands at x = 800 * 1.5 / 2 = 600 and y =
  // 600 * 0.5 / 2 = 150.
  return {viewport.X + viewport.Width * (1.0f + c.X) * 0.5f, viewport.Y + viewport.Height * (1.0f - c.Y) * 0.5f,
          viewport.MinZ + c.Z * (viewport.MaxZ - viewport.MinZ)};
}

vector3 Vec3Unproject(const vector3& screen, const viewport3& viewport, const matrix4& projection, const matrix4& view,
                      const matrix4& world) {
  const matrix4 all = MatrixMultiply(MatrixMultiply(world, view), projection);
  matrix4 inverse;
  if (!MatrixInverse(all, &inverse)) return {};
  if (viewport.Width == 0.0f || viewport.Height == 0.0f) return {};
  // A viewport with equal MinZ and MaxZ holds no depth to recover, so z is then taken as 0.
  const float depth = viewport.MaxZ - viewport.MinZ;
  // Back from pixels to the -1 to 1 range: 600 of 800 gives 1200 / 800 - 1 = 0.5.
  const vector3 c = {(screen.X - viewport.X) * 2.0f / viewport.Width - 1.0f,
                     1.0f - (screen.Y - viewport.Y) * 2.0f / viewport.Height,
                     depth != 0.0f ? (screen.Z - viewport.MinZ) / depth : 0.0f};
  // The division by w in here also undoes the perspective division made when projecting.
  return Vec3TransformCoord(c, inverse);
}
