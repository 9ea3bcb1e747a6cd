/*
 * Gives the engine small value types with componentwise arithmetic and exact equality. Rotations
 * are kept as quaternions: Euler() builds one from three angles, operator* chains two or turns a
 * vector, and eulerAngles() reads angles back through entries of the equivalent rotation matrix.
 * Turning a vector and reading angles take the quaternion to be of unit length. The product does
 * not normalise its result, so rounding error can build up over a long chain.
 */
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
  // Argument order sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapped it gives
  // (0,0,-1).
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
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

// A default one is the identity because w starts at 1. Equality compares the four numbers, so q
// and its negation compare unequal although they turn a vector alike.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion identity() { return {}; }
  // Rotation about Z, then X, then Y, angles in degrees.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  // The angles Euler() takes, each read back in [0, 360) degrees. At the
  // poles (x of 90 or 270) the turn about z is folded into the one about y.
  Vector3 eulerAngles() const;
  // The right factor acts first: for unit a and b, (a * b) * v equals a * (b * v) up to rounding.
  Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // The product q * v * inverse(q) multiplied out for unit length, which leaves two cross products
  // and no second quaternion.
  Vector3 operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  // Dividing by the squared length makes this hold for lengths other than 1; an all-zero
  // quaternion has no inverse and divides by zero.
  Quaternion Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    return {-x / n, -y / n, -z / n, w / n};
  }
  bool operator==(const Quaternion&) const = default;
};

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Degrees to radians and the halving in one factor: 90 degrees becomes pi/4, so a quarter turn
  // has sine and cosine of about 0.707.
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
  // Equals the sine of the x angle. Rounding can carry it slightly past 1, where asin would return
  // NaN.
  const float sx = std::fmax(-1.0f, std::fmin(1.0f, -m12));
  float ax, ay, az;
  // Within about a quarter of a degree of a pole cos(x) is near 0, and so are both arguments of
  // each atan2 in the other branch. Here z is set to 0 and y takes the whole turn: Euler(90, 50,
  // 20) reads back as (90, 30, 0).
  if (std::fabs(sx) > 0.99999f) {
    ax = sx > 0 ? 90.0f : -90.0f;
    ay = std::atan2(-m20, m00) * kDeg;
    az = 0;
  } else {
    // asin stays within 90 degrees of 0, so other angles come back as an equal rotation:
    // Euler(100, 0, 0) reads as (80, 180, 180).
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
