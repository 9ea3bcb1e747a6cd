#pragma once
// Value types of the engine: vectors, rotations and colours, 32-bit floats.

#include <cmath>

namespace platform {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  // Unclamped: t outside [0, 1] runs on past the ends; the clamped form is
  // what the engine's Lerp does.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
  }
  // The unit vector, or zero for a vector too short to have a direction.
  Vector3 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  float magnitude() const { return std::sqrt(Dot(*this, *this)); }
  constexpr bool operator==(const Vector3&) const = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion identity() { return {}; }
  // Rotation about Z, then X, then Y, angles in degrees.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  // The angles Euler() takes, each read back in [0, 360) degrees. At the
  // poles (x of 90 or 270) the turn about z is folded into the one about y.
  Vector3 eulerAngles() const;
  Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vector3 operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  Quaternion Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    return {-x / n, -y / n, -z / n, w / n};
  }
  // The turn by angleDeg degrees about the axis (any length but zero).
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  // The rotation that turns +z to forward with +y as near to up as it can;
  // identity for a zero forward. A forward along up keeps the old up choice
  // out of the way by taking the rotation of the forward alone.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // The spherical path from a to b, t clamped to [0, 1], the shorter way round.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  bool operator==(const Quaternion&) const = default;
};

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  constexpr float kHalfRad = 3.14159265358979323846f / 360.0f;
  auto axis = [](float a, float ax, float ay, float az) {
    float s = std::sin(a), c = std::cos(a);
    return Quaternion{ax * s, ay * s, az * s, c};
  };
  Quaternion qx = axis(xDeg * kHalfRad, 1, 0, 0);
  Quaternion qy = axis(yDeg * kHalfRad, 0, 1, 0);
  Quaternion qz = axis(zDeg * kHalfRad, 0, 0, 1);
  return qy * qx * qz;
}

inline Vector3 Quaternion::eulerAngles() const {
  constexpr float kDeg = 180.0f / 3.14159265358979323846f;
  // Rows of the rotation matrix of Ry * Rx * Rz, the order Euler() builds.
  const float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  const float m12 = 2 * (y * z - w * x);
  const float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
  const float sx = std::fmax(-1.0f, std::fmin(1.0f, -m12));
  float ax, ay, az;
  if (std::fabs(sx) > 0.99999f) {
    ax = sx > 0 ? 90.0f : -90.0f;
    ay = std::atan2(-m20, m00) * kDeg;
    az = 0;
  } else {
    ax = std::asin(sx) * kDeg;
    ay = std::atan2(m02, m22) * kDeg;
    az = std::atan2(m10, m11) * kDeg;
  }
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;  // -1e-6 + 360 rounds to 360
  };
  return {wrap(ax), wrap(ay), wrap(az)};
}

inline Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  const float half = angleDeg * 3.14159265358979323846f / 360.0f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero()) {
    // Up parallel to forward: any right at a right angle to forward serves.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::up(), f).normalized();
  }
  const Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f of the rotation matrix to a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

inline Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa, wb;
  if (cosTheta > 0.9995f) {  // nearly the same: the straight path, normalised below
    wa = 1 - t;
    wb = t;
  } else {
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    wa = std::sin((1 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const float n = std::sqrt(Dot(q, q));
  return n > 0 ? Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : identity();
}

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace platform
