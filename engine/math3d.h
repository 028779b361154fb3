#pragma once
// Small single-precision 3D math with the conventions the level files store:
// row vectors (a point p is transformed as p * M), matrices stored row by row
// (M[3][0..2] is the translation), left-handed camera helpers. Screen y grows
// downward. Normalising a zero vector gives the zero vector, never NaN.
#include <cstdint>

// Pi and two pi in single precision: the floats nearest them.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

struct vector3 {
  float X = 0, Y = 0, Z = 0;
};

struct matrix4 {
  float M[4][4] = {};  // M[row][column]
};

struct viewport3 {  // the screen area a projection maps onto
  float X = 0, Y = 0, Width = 0, Height = 0, MinZ = 0, MaxZ = 1;
};

matrix4 MatrixIdentity();
// The translation by (x, y, z) (row 4 holds it).
matrix4 MatrixTranslation(float x, float y, float z);
// a * b: first a, then b (row vectors).
matrix4 MatrixMultiply(const matrix4& a, const matrix4& b);
// The general inverse; false (and `out` untouched) when the matrix is singular.
bool MatrixInverse(const matrix4& m, matrix4* out);
// Left-handed view from `eye` looking at `at`, `up` giving the screen's up.
matrix4 MatrixLookAtLH(const vector3& eye, const vector3& at, const vector3& up);
// Left-handed orthographic projection of a width x height window, depth zn..zf.
matrix4 MatrixOrthoLH(float width, float height, float zn, float zf);

vector3 Vec3Add(const vector3& a, const vector3& b);
vector3 Vec3Subtract(const vector3& a, const vector3& b);
vector3 Vec3Scale(const vector3& v, float s);
float Vec3Dot(const vector3& a, const vector3& b);
vector3 Vec3Cross(const vector3& a, const vector3& b);
float Vec3Length(const vector3& v);
// v / |v|; the zero vector for a zero (or non-finite length) vector.
vector3 Vec3Normalize(const vector3& v);
// (v, 1) * m divided by the resulting w (w == 0 leaves it undivided).
vector3 Vec3TransformCoord(const vector3& v, const matrix4& m);

// Screen position of `v` through world * view * projection and the viewport:
// x = X + W (1 + x) / 2, y = Y + H (1 - y) / 2, z = MinZ + z (MaxZ - MinZ).
vector3 Vec3Project(const vector3& v, const viewport3& viewport, const matrix4& projection, const matrix4& view,
                    const matrix4& world);
// The inverse of Vec3Project; the zero vector when the matrices are singular.
vector3 Vec3Unproject(const vector3& screen, const viewport3& viewport, const matrix4& projection, const matrix4& view,
                      const matrix4& world);
