/*
 * Builds transform and projection matrices and applies them to points. Factories fill in the
 * entries, operator* chains matrices with the right factor acting first, and the MultiplyPoint
 * methods carry a point through the result. Rotate() matches turning a vector by the same unit
 * quaternion, so TRS() agrees with Quaternion's own operator*. Perspective() puts a depth into w,
 * which is why its results need MultiplyPoint() and its division, while affine matrices can use
 * the cheaper MultiplyPoint3x4().
 */
#pragma once
// A 4 x 4 matrix of floats for transforms and projections, acting on column
// vectors (M * v), stored row by row: m[row][column].

#include <cmath>

#include "platform/core/Math.h"

namespace platform {

// A default matrix is all zeros, not the identity; the factories below rely on this when they set
// just the entries that differ from zero.
struct Matrix4x4 {
  float m[4][4] = {};

  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
  }
  static constexpr Matrix4x4 zero() { return {}; }

  static constexpr Matrix4x4 Translate(Vector3 t) {
    Matrix4x4 r = identity();
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
  }
  static constexpr Matrix4x4 Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    // The matrix started as zeros, so this corner must be set for w, and with it any translation,
    // to survive a product.
    r.m[3][3] = 1;
    return r;
  }
  // Expects a unit quaternion, since the entries are not divided by its length. A half turn about
  // z, (0, 0, 1, 0), gives -1, -1, 1 on the diagonal.
  static Matrix4x4 Rotate(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity();
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - w * z);
    r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);
    r.m[2][1] = 2 * (y * z + w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
  }
  // Translation * rotation * scale: scales first, then turns, then moves.
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) { return Translate(t) * Rotate(q) * Scale(s); }

  // The engine's projections, mapping the view (looking down -z) to clip space.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The factor pi/360 turns the full vertical angle into half of it in radians; 90 degrees gives
    // tan(pi/4), so f is 1.
    const float f = 1.0f / std::tan(fovDegrees * 3.14159265358979323846f / 360.0f);
    Matrix4x4 r;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // These two entries send the near plane to -1 and the far plane to 1 after the division by w.
    // With near 1 and far 3 they are -2 and -3: z of -1 gives -1 over w of 1, and z of -3 gives 3
    // over w of 3. The two distances must differ.
    r.m[2][2] = (zFar + zNear) / (zNear - zFar);
    r.m[2][3] = 2 * zFar * zNear / (zNear - zFar);
    // Makes w the distance in front of the viewer, -z, so the later division shrinks far things;
    // m[3][3] stays 0.
    r.m[3][2] = -1;
    return r;
  }
  // Maps each pair of bounds to -1 and 1 by a scale and a shift, leaving w at 1. For left 0 and
  // right 10 these are 0.2 and -1, so x of 10 lands on 1. The bounds of a pair must differ.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r.m[0][0] = 2 / (right - left);
    r.m[1][1] = 2 / (top - bottom);
    r.m[2][2] = -2 / (zFar - zNear);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
    return r;
  }

  constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
    // Sums go into a separate matrix, so a product may be assigned back to either factor.
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += m[i][k] * b.m[k][j];
        r.m[i][j] = sum;
      }
    return r;
  }
  constexpr Vector4 operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
            m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
  }
  // A point through an affine matrix (the last row is not used).
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // A point through any matrix, divided by w.
  Vector3 MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // A w of 0, as Perspective() gives for a point at view depth 0, leaves the coordinates
    // undivided rather than infinite.
    const float w = r.w == 0 ? 1 : r.w;
    return {r.x / w, r.y / w, r.z / w};
  }

  // The inverse by cofactors; the zero matrix when there is none.
  Matrix4x4 inverse() const;
  // Exact comparison: 0 equals -0, and a matrix holding a NaN is unequal even to itself.
  constexpr bool operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (m[i][j] != o.m[i][j]) return false;
    return true;
  }
};

// Reads the entries as a flat array, index 4 * row + column. Each inv entry is a signed 3 x 3
// minor already put in its transposed place: inv[4], row 1 column 0, is the cofactor of a[1].
// Dividing by the determinant then gives the inverse. A slip in one sign or index spoils the
// result for some matrices only, so test changes with full ones, not just scales.
inline Matrix4x4 Matrix4x4::inverse() const {
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // The first row of a times the first column of inv. For Scale(2, 4, 5), inv[0] is 20 and det is
  // 40, so the first entry becomes 0.5.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // The test is exact, so a nearly singular matrix is still divided and can give very large
  // entries.
  if (det == 0) return r;
  for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = inv[i] / det;
  return r;
}

}  // namespace platform
