// The engine's value types as every Lua state sees them: Vector2, Vector3,
// Vector4, Quaternion and Color, copied across, constructible with New.

#include "platform/core/Math.h"
#include "platform/core/Text.h"
#include "platform/lua/Bind.h"

namespace platform::lua::detail {

namespace {
// Gives "(x, y, z, w)". Quaternion has its own formatter here, while the other four types go
// through ToText.
std::string QuaternionText(const Quaternion& q) {
  return "(" + FormatGeneral(q.x, 7) + ", " + FormatGeneral(q.y, 7) + ", " + FormatGeneral(q.z, 7) + ", " +
         FormatGeneral(q.w, 7) + ")";
}
}  // namespace

// Each chain describes one type to the given state. Where __mul appears twice, the entries differ
// in operand types: Lua calls the same metamethod for v * 2 and 2 * v and passes the operands as
// written, so both orders need an entry. The operators take const operands and return a new value,
// so a + b changes neither a nor b.
void BindValueTypes(LuaState& state) {
  Class<Vector2>(state, "Vector2")
      .Constructor<float, float>(Defaults(0.0f, 0.0f))
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .StaticReadOnly("zero", [] { return Vector2{}; })
      .Meta("__add", [](const Vector2& a, const Vector2& b) { return a + b; })
      .Meta("__sub", [](const Vector2& a, const Vector2& b) { return a - b; })
      .Meta("__mul", [](const Vector2& a, float s) { return a * s; })
      .Meta("__mul", [](float s, const Vector2& a) { return a * s; })
      .ToString([](const Vector2& v) { return ToText(v); });

  // magnitude is a property, so scripts read it without a call. Distance is the length of the
  // difference: (0, 0, 0) and (3, 4, 0) give 5. Division is bound only for a vector over a number,
  // since the reverse has no meaning.
  Class<Vector3>(state, "Vector3")
      .Constructor<float, float, float>(Defaults(0.0f, 0.0f, 0.0f))
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Property("magnitude", &Vector3::magnitude)
      .StaticReadOnly("zero", &Vector3::zero)
      .StaticReadOnly("one", &Vector3::one)
      .Static("Dot", &Vector3::Dot)
      .Static("Cross", &Vector3::Cross)
      .Static("Scale", &Vector3::Scale)
      .Static("Distance", [](const Vector3& a, const Vector3& b) { return (a - b).magnitude(); })
      .Meta("__add", [](const Vector3& a, const Vector3& b) { return a + b; })
      .Meta("__sub", [](const Vector3& a, const Vector3& b) { return a - b; })
      // Lua hands __unm its operand twice.
      .Meta("__unm", [](const Vector3& a, const Vector3&) { return -a; })
      .Meta("__mul", [](const Vector3& a, float s) { return a * s; })
      .Meta("__mul", [](float s, const Vector3& a) { return a * s; })
      .Meta("__div", [](const Vector3& a, float s) { return a / s; })
      .ToString([](const Vector3& v) { return ToText(v); });

  // Four numbers with no fixed meaning: widget edge offsets, material
  // vectors. Lua builds them for C++ fields; no geometry beyond the basics.
  Class<Vector4>(state, "Vector4")
      .Constructor<float, float, float, float>(Defaults(0.0f, 0.0f, 0.0f, 0.0f))
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w)
      .StaticReadOnly("zero", [] { return Vector4{}; })
      .Meta("__add", [](const Vector4& a, const Vector4& b) { return a + b; })
      .Meta("__sub", [](const Vector4& a, const Vector4& b) { return a - b; })
      .Meta("__mul", [](const Vector4& a, float s) { return a * s; })
      .Meta("__mul", [](float s, const Vector4& a) { return a * s; })
      .ToString([](const Vector4& v) { return ToText(v); });

  // No defaults are given, unlike for the other types, because four zeros are not a rotation;
  // identity is the neutral value. Euler accepts three numbers or one Vector3, whose parts are
  // passed on in x, y, z order. The right operand selects the __mul entry: a quaternion combines
  // two rotations, a vector is rotated. Operand order matters, and a vector on the left has no
  // entry here.
  Class<Quaternion>(state, "Quaternion")
      .Constructor<float, float, float, float>()
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .StaticReadOnly("identity", &Quaternion::identity)
      .Static("Euler", &Quaternion::Euler)
      .Static("Euler", [](const Vector3& e) { return Quaternion::Euler(e.x, e.y, e.z); })
      .Method("Inverse", &Quaternion::Inverse)
      .Meta("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
      .Meta("__mul", [](const Quaternion& q, const Vector3& v) { return q * v; })
      .ToString(QuaternionText);

  // The single default belongs to the last parameter, alpha, so New(1, 0, 0) is an opaque red. The
  // three colour parts have no default and must be passed.
  Class<Color>(state, "Color")
      .Constructor<float, float, float, float>(Defaults(1.0f))
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a)
      .StaticReadOnly("white", &Color::white)
      .StaticReadOnly("black", &Color::black)
      .StaticReadOnly("clear", &Color::clear)
      .ToString([](const Color& c) { return ToText(c); });
}

}  // namespace platform::lua::detail
