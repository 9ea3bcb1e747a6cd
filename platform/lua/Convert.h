#pragma once
// How C++ values cross into and out of Lua: one trait, Convert<T>, with
//   static void Push(lua_State*, const T&)  // C++ -> Lua
//   static int Match(lua_State*, int idx)   // 0 no, 1 convertible, 2 exact
//   static T Check(lua_State*, int idx)     // Lua -> C++; throws ConversionError
//   static std::string Name(lua_State*)     // for signatures in messages
// Bound functions, fields, delegates, containers, every call from C++ into
// Lua and every LuaTable access all go through it, so a specialisation for a
// new type makes it usable everywhere at once. The table of forms is in
// README.md; the definitions of LuaState.h's calls and table accesses are at
// the end of this file.

#include <any>
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/lua/BindTypes.h"
#include "platform/lua/LuaByteBuffer.h"
#include "platform/lua/LuaState.h"

namespace platform::lua {

// Bound classes: engine objects and shared records by reference. Value
// types specialise it with ValueConvert.
template <class T>
struct Convert;

template <class T>
using Decay = std::remove_cvref_t<T>;

namespace detail {

template <class T>
inline constexpr bool kEngine = std::is_base_of_v<Object, std::remove_cv_t<T>>;

std::string IntegerName(bool isSigned, size_t bytes);
int MatchInteger(lua_State* L, int idx);
int64_t CheckSigned(lua_State* L, int idx, int64_t lo, int64_t hi, const char* name);
uint64_t CheckUnsigned(lua_State* L, int idx, uint64_t hi, const char* name);
void PushInt64(lua_State* L, int64_t v);
void PushUInt64(lua_State* L, uint64_t v);

// A Lua value as a reference held for C++ (nil gives an empty reference).
LuaRef ToRef(lua_State* L, int idx);
void PushRef(lua_State* L, const LuaRef& r);

void PushAny(lua_State* L, const std::any& v);
std::any ToAny(lua_State* L, int idx);

template <class T>
void PushValue(lua_State* L, const T& v) {
  const ClassInfo* cls = Runtime::Of(L).Find(typeid(T));
  if (cls == nullptr || cls->kind != Kind::Value)
    throw ScriptError("no Lua binding for the value type " + ShortTypeName(typeid(T)));
  void* mem = lua_newuserdata(L, sizeof(ValueBox<T>));
  new (mem) ValueBox<T>(cls, v);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
}

// A bound object of class U (or derived) inside `b`; nullptr when it is
// something else or gone. Engine objects go by RTTI so every C++ base works;
// records and values through the registered base chain.
template <class U>
U* CastBox(Box* b, const ClassInfo* target) {
  using Plain = std::remove_cv_t<U>;
  if (b == nullptr) return nullptr;
  if constexpr (kEngine<Plain>) {
    Object* o = b->Engine();
    return o ? dynamic_cast<Plain*>(o) : nullptr;
  } else {
    void* p = b->Get();
    if (p == nullptr || target == nullptr) return nullptr;
    return static_cast<Plain*>(b->cls->CastTo(p, target));
  }
}

template <class T>
const ClassInfo* ClassOf(lua_State* L) {
  return Runtime::Of(L).Find(typeid(std::remove_cv_t<T>));
}

}  // namespace detail

// Value types: a copy crosses each way; Lua-side field writes change only
// that Lua copy. Specialise Convert<T> with it and bind T with Class<T>.
template <class T>
struct ValueConvert {
  static void Push(lua_State* L, const T& v) { detail::PushValue<T>(L, v); }
  static int Match(lua_State* L, int i) {
    detail::Box* b = detail::ToBox(L, i);
    return b != nullptr && b->cls->type == typeid(T) ? 2 : 0;
  }
  static T Check(lua_State* L, int i) {
    detail::Box* b = detail::ToBox(L, i);
    if (b == nullptr || b->cls->type != typeid(T)) detail::Mismatch(L, i, Name(L));
    return static_cast<detail::ValueBox<T>*>(b)->value;
  }
  static std::string Name(lua_State* L) { return detail::NameOf(L, typeid(T)); }
};

template <>
struct Convert<Vector2> : ValueConvert<Vector2> {};
template <>
struct Convert<Vector3> : ValueConvert<Vector3> {};
template <>
struct Convert<Vector4> : ValueConvert<Vector4> {};
template <>
struct Convert<Quaternion> : ValueConvert<Quaternion> {};
template <>
struct Convert<Color> : ValueConvert<Color> {};

template <class T>
inline constexpr bool kIsValueType = std::is_base_of_v<ValueConvert<T>, Convert<T>>;

// ---- bound classes by reference (the primary template)

template <class T>
struct Convert {
  static_assert(std::is_class_v<T>, "no Lua conversion for this type: specialise platform::lua::Convert");

  static void Push(lua_State* L, const T& v) {
    static_assert(detail::kEngine<T>, "a shared record crosses as std::shared_ptr<T>; return or hold it that way");
    detail::PushEngine(L, const_cast<Object*>(static_cast<const Object*>(&v)), typeid(T));
  }
  static int Match(lua_State* L, int i) {
    return detail::CastBox<T>(detail::ToBox(L, i), detail::ClassOf<T>(L)) ? 2 : 0;
  }
  static T& Check(lua_State* L, int i) {
    detail::Box* b = detail::ToBox(L, i);
    T* p = detail::CastBox<T>(b, detail::ClassOf<T>(L));
    if (p == nullptr) {
      if (b != nullptr && b->Get() == nullptr)
        throw detail::ConversionError("the " + b->cls->name + " has been destroyed");
      detail::Mismatch(L, i, Name(L));
    }
    return *p;
  }
  static std::string Name(lua_State* L) { return detail::NameOf(L, typeid(T)); }
};

// ---- primitives

// nil: what C++ passes for "no value" (a null argument, an empty LuaValue).
template <>
struct Convert<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 2 : 0; }
  static std::nullptr_t Check(lua_State* L, int i) {
    if (!lua_isnoneornil(L, i)) detail::Mismatch(L, i, "nil");
    return nullptr;
  }
  static std::string Name(lua_State*) { return "nil"; }
};
template <>
struct Convert<std::monostate> {
  static void Push(lua_State* L, std::monostate) { lua_pushnil(L); }
  static int Match(lua_State* L, int i) { return Convert<std::nullptr_t>::Match(L, i); }
  static std::monostate Check(lua_State* L, int i) {
    Convert<std::nullptr_t>::Check(L, i);
    return {};
  }
  static std::string Name(lua_State*) { return "nil"; }
};

template <>
struct Convert<bool> {
  static void Push(lua_State* L, bool b) { lua_pushboolean(L, b); }
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN ? 2 : 0; }
  static bool Check(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TBOOLEAN) detail::Mismatch(L, i, "boolean");
    return lua_toboolean(L, i) != 0;
  }
  static std::string Name(lua_State*) { return "boolean"; }
};

// Integers: numbers; 64-bit values that a double cannot hold exactly cross
// as Int64 userdata. Fractions are cut toward zero; values outside the
// type's range are errors.
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Convert<T> {
  static void Push(lua_State* L, T v) {
    if constexpr (sizeof(T) < 8)
      lua_pushnumber(L, static_cast<lua_Number>(v));
    else if constexpr (std::is_signed_v<T>)
      detail::PushInt64(L, static_cast<int64_t>(v));
    else
      detail::PushUInt64(L, static_cast<uint64_t>(v));
  }
  static int Match(lua_State* L, int i) { return detail::MatchInteger(L, i); }
  static T Check(lua_State* L, int i) {
    if constexpr (std::is_signed_v<T>)
      return static_cast<T>(
          detail::CheckSigned(L, i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), TypeName().c_str()));
    else
      return static_cast<T>(detail::CheckUnsigned(L, i, std::numeric_limits<T>::max(), TypeName().c_str()));
  }
  static std::string Name(lua_State*) { return TypeName(); }
  static std::string TypeName() { return detail::IntegerName(std::is_signed_v<T>, sizeof(T)); }
};

template <std::floating_point T>
struct Convert<T> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER ? 2 : 0; }
  static T Check(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TNUMBER) detail::Mismatch(L, i, "number");
    return static_cast<T>(lua_tonumber(L, i));
  }
  static std::string Name(lua_State*) { return "number"; }
};

// Enumerations: their integer values.
template <class E>
  requires std::is_enum_v<E>
struct Convert<E> {
  using U = std::underlying_type_t<E>;
  static void Push(lua_State* L, E v) { Convert<U>::Push(L, static_cast<U>(v)); }
  static int Match(lua_State* L, int i) { return Convert<U>::Match(L, i); }
  static E Check(lua_State* L, int i) { return static_cast<E>(Convert<U>::Check(L, i)); }
  static std::string Name(lua_State* L) { return detail::NameOf(L, typeid(E)); }
};

// ---- strings: bytes, zeros included

template <>
struct Convert<std::string> {
  static void Push(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }
  static int Match(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TSTRING ? 2 : t == LUA_TNUMBER ? 1 : 0;
  }
  static std::string Check(lua_State* L, int i) {
    if (!Match(L, i)) detail::Mismatch(L, i, "string");
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string(s, n);
  }
  static std::string Name(lua_State*) { return "string"; }
};

// A view into the Lua string, valid while the call runs.
template <>
struct Convert<std::string_view> {
  static void Push(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }
  static int Match(lua_State* L, int i) { return Convert<std::string>::Match(L, i); }
  static std::string_view Check(lua_State* L, int i) {
    if (!Match(L, i)) detail::Mismatch(L, i, "string");
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string_view(s, n);
  }
  static std::string Name(lua_State*) { return "string"; }
};

template <>
struct Convert<const char*> {
  static void Push(lua_State* L, const char* s) {
    if (s)
      lua_pushstring(L, s);
    else
      lua_pushnil(L);
  }
  static int Match(lua_State* L, int i) { return lua_isnil(L, i) ? 1 : Convert<std::string>::Match(L, i); }
  static const char* Check(lua_State* L, int i) {
    if (lua_isnil(L, i)) return nullptr;
    if (!Match(L, i)) detail::Mismatch(L, i, "string");
    return lua_tostring(L, i);
  }
  static std::string Name(lua_State*) { return "string"; }
};

// Byte strings: only Lua strings, never numbers, pass as bytes.
template <>
struct Convert<LuaByteBuffer> {
  static void Push(lua_State* L, const LuaByteBuffer& b) { lua_pushlstring(L, b.buffer.data(), b.buffer.size()); }
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING ? 2 : 0; }
  static LuaByteBuffer Check(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TSTRING) detail::Mismatch(L, i, "string");
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return LuaByteBuffer{std::string(s, n)};
  }
  static std::string Name(lua_State*) { return "string"; }
};

// ---- Lua values held for C++

template <>
struct Convert<LuaRef> {
  static void Push(lua_State* L, const LuaRef& r) { detail::PushRef(L, r); }
  static int Match(lua_State*, int) { return 1; }
  static LuaRef Check(lua_State* L, int i) { return detail::ToRef(L, i); }
  static std::string Name(lua_State*) { return "any"; }
};

template <>
struct Convert<LuaFunction> {
  static void Push(lua_State* L, const LuaFunction& r) { detail::PushRef(L, r); }
  static int Match(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TFUNCTION ? 2 : t == LUA_TNIL ? 1 : 0;
  }
  static LuaFunction Check(lua_State* L, int i) {
    if (!Match(L, i)) detail::Mismatch(L, i, "function");
    return LuaFunction(detail::ToRef(L, i));
  }
  static std::string Name(lua_State*) { return "function"; }
};

template <>
struct Convert<LuaTable> {
  static void Push(lua_State* L, const LuaTable& r) { detail::PushRef(L, r); }
  static int Match(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TTABLE ? 2 : t == LUA_TNIL ? 1 : 0;
  }
  static LuaTable Check(lua_State* L, int i) {
    if (!Match(L, i)) detail::Mismatch(L, i, "table");
    return LuaTable(detail::ToRef(L, i));
  }
  static std::string Name(lua_State*) { return "table"; }
};

// A value read back from Lua (LuaState::ToValue), e.g. a call's first result.
template <>
struct Convert<LuaValue> {
  static void Push(lua_State* L, const LuaValue& v) {
    std::visit([L](const auto& x) { Convert<Decay<decltype(x)>>::Push(L, x); }, v);
  }
  static int Match(lua_State*, int) { return 1; }
  static LuaValue Check(lua_State* L, int i) {
    switch (lua_type(L, i)) {
      case LUA_TNONE:
      case LUA_TNIL: return std::monostate{};
      case LUA_TBOOLEAN: return lua_toboolean(L, i) != 0;
      case LUA_TNUMBER: return static_cast<double>(lua_tonumber(L, i));
      case LUA_TSTRING: return Convert<std::string>::Check(L, i);
      default: return detail::ToRef(L, i);
    }
  }
  static std::string Name(lua_State*) { return "any"; }
};

// Anything: nil, booleans, numbers (double), strings and Int64 values as
// themselves; every other Lua value as a LuaRef. Pushing knows those forms,
// the bound classes and the other Convert primitives.
template <>
struct Convert<std::any> {
  static void Push(lua_State* L, const std::any& v) { detail::PushAny(L, v); }
  static int Match(lua_State*, int) { return 1; }
  static std::any Check(lua_State* L, int i) { return detail::ToAny(L, i); }
  static std::string Name(lua_State*) { return "any"; }
};

// ---- containers

template <class T>
struct Convert<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v)
      Convert<T>::Push(L, *v);
    else
      lua_pushnil(L);
  }
  static int Match(lua_State* L, int i) { return lua_isnil(L, i) ? 2 : Convert<T>::Match(L, i); }
  static std::optional<T> Check(lua_State* L, int i) {
    if (lua_isnil(L, i)) return std::nullopt;
    return std::optional<T>(Convert<T>::Check(L, i));
  }
  static std::string Name(lua_State* L) { return Convert<T>::Name(L) + "?"; }
};

// Lua arrays (1..#t).
template <class T>
struct Convert<std::vector<T>> {
  static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                "elements would point into strings the table no longer anchors");
  static void Push(lua_State* L, const std::vector<T>& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    int k = 0;
    for (auto&& e : v) {
      Convert<T>::Push(L, static_cast<const T&>(e));
      lua_rawseti(L, -2, ++k);
    }
  }
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE ? 2 : 0; }
  static std::vector<T> Check(lua_State* L, int i) {
    i = detail::AbsIndex(L, i);
    if (lua_type(L, i) != LUA_TTABLE) detail::Mismatch(L, i, Name(L));
    int n = static_cast<int>(lua_objlen(L, i));
    std::vector<T> out;
    out.reserve(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
      lua_rawgeti(L, i, k);
      try {
        out.push_back(Convert<T>::Check(L, -1));
      } catch (const detail::ConversionError& e) {
        lua_pop(L, 1);
        throw detail::ConversionError("element #" + std::to_string(k) + ": " + e.what());
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static std::string Name(lua_State* L) { return Convert<T>::Name(L) + "[]"; }
};

// Tables with text keys, copied each way like arrays: a change to the Lua
// table is not seen in C++ until the whole table is written back.
template <class V, class C, class A>
struct Convert<std::map<std::string, V, C, A>> {
  using M = std::map<std::string, V, C, A>;
  static void Push(lua_State* L, const M& m) {
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      lua_pushlstring(L, k.data(), k.size());
      Convert<V>::Push(L, v);
      lua_rawset(L, -3);
    }
  }
  static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE ? 2 : 0; }
  static M Check(lua_State* L, int i) {
    i = detail::AbsIndex(L, i);
    if (lua_type(L, i) != LUA_TTABLE) detail::Mismatch(L, i, Name(L));
    M out;
    lua_pushnil(L);
    while (lua_next(L, i) != 0) {
      // lua_tolstring on a number key would change the key under lua_next.
      if (lua_type(L, -2) != LUA_TSTRING) {
        std::string kind = detail::TypeName(L, -2);
        lua_pop(L, 2);
        throw detail::ConversionError("string keys expected, got a " + kind + " key");
      }
      size_t n = 0;
      const char* k = lua_tolstring(L, -2, &n);
      std::string key(k, n);
      try {
        out.insert_or_assign(key, Convert<V>::Check(L, -1));
      } catch (const detail::ConversionError& e) {
        lua_pop(L, 2);
        throw detail::ConversionError("value of '" + key + "': " + e.what());
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static std::string Name(lua_State* L) { return "table<string, " + Convert<V>::Name(L) + ">"; }
};

// ---- engine objects: userdata holding a weak handle

template <class T>
  requires(std::is_class_v<T>&& detail::kEngine<T>)
struct Convert<T*> {
  using Plain = std::remove_cv_t<T>;
  static void Push(lua_State* L, T* p) {
    detail::PushEngine(L, const_cast<Object*>(static_cast<const Object*>(p)), typeid(Plain));
  }
  static int Match(lua_State* L, int i) {
    if (lua_isnil(L, i)) return 1;
    detail::Box* b = detail::ToBox(L, i);
    if (b == nullptr || b->cls->kind != detail::Kind::Engine) return 0;
    Object* o = b->Engine();
    if (o == nullptr) return 1;  // destroyed: arrives as nullptr
    return dynamic_cast<Plain*>(o) ? 2 : 0;
  }
  // nil and destroyed objects give nullptr, as the engine's own null checks expect.
  static T* Check(lua_State* L, int i) {
    if (lua_isnil(L, i)) return nullptr;
    detail::Box* b = detail::ToBox(L, i);
    if (b != nullptr && b->cls->kind == detail::Kind::Engine) {
      Object* o = b->Engine();
      if (o == nullptr) return nullptr;
      if (auto* p = dynamic_cast<Plain*>(o)) return p;
    }
    detail::Mismatch(L, i, Name(L));
  }
  static std::string Name(lua_State* L) { return detail::NameOf(L, typeid(Plain)); }
};

template <class T>
struct Convert<Ref<T>> {
  static void Push(lua_State* L, const Ref<T>& r) { Convert<T*>::Push(L, r.get()); }
  static int Match(lua_State* L, int i) { return Convert<T*>::Match(L, i); }
  static Ref<T> Check(lua_State* L, int i) { return Ref<T>(Convert<T*>::Check(L, i)); }
  static std::string Name(lua_State* L) { return Convert<T*>::Name(L); }
};

namespace detail {
// A record whose owner let it go (a borrowed one): as an argument it arrives
// as null, like a destroyed engine object.
inline bool GoneRecord(Box* b) { return b != nullptr && b->cls->kind == Kind::Shared && b->Get() == nullptr; }
}  // namespace detail

// Borrowed pointers to shared records, for parameters only.
template <class T>
  requires(std::is_class_v<T> && !detail::kEngine<T>)
struct Convert<T*> {
  using Plain = std::remove_cv_t<T>;
  static int Match(lua_State* L, int i) {
    if (lua_isnil(L, i)) return 1;
    detail::Box* b = detail::ToBox(L, i);
    if (detail::GoneRecord(b)) return 1;
    return detail::CastBox<Plain>(b, detail::ClassOf<Plain>(L)) ? 2 : 0;
  }
  static T* Check(lua_State* L, int i) {
    if (lua_isnil(L, i) || detail::GoneRecord(detail::ToBox(L, i))) return nullptr;
    return &Convert<Plain>::Check(L, i);
  }
  static std::string Name(lua_State* L) { return detail::NameOf(L, typeid(Plain)); }
};

namespace detail {

// A record to Lua: owned (Lua shares the ownership) or borrowed (Lua sees it
// while `p`'s owner keeps it). A polymorphic record is seen as its dynamic
// type when that is bound.
template <class T>
void PushRecord(lua_State* L, const std::shared_ptr<T>& p, bool borrowed) {
  using Plain = std::remove_cv_t<T>;
  if (!p) {
    lua_pushnil(L);
    return;
  }
  // An aliasing pointer without an owner would leave Lua holding whatever the
  // address comes to hold: what Lua does not own crosses as a std::weak_ptr.
  if (p.use_count() == 0)
    throw ScriptError("a std::shared_ptr<" + ShortTypeName(typeid(Plain)) +
                      "> that owns nothing cannot go to Lua; hand over a std::weak_ptr from its owner");
  Plain* raw = const_cast<Plain*>(p.get());
  const void* identity = raw;
  const ClassInfo* cls = nullptr;
  void* asCls = raw;
  if constexpr (std::is_polymorphic_v<Plain>) {
    identity = dynamic_cast<const void*>(raw);
    const ClassInfo* dyn = Runtime::Of(L).Find(typeid(*raw));
    if (dyn != nullptr && dyn->kind == Kind::Shared) {
      cls = dyn;
      asCls = const_cast<void*>(identity);
    }
  }
  if (cls == nullptr) cls = ClassOf<Plain>(L);
  if (cls == nullptr) throw ScriptError("no Lua binding for " + ShortTypeName(typeid(Plain)));
  std::shared_ptr<void> owner(p, asCls);
  if (borrowed)
    PushShared(L, cls, asCls, identity, nullptr, std::weak_ptr<void>(owner));
  else
    PushShared(L, cls, asCls, identity, std::move(owner));
}

}  // namespace detail

// Shared records keep their shared_ptr in the userdata, so Lua keeps the
// record alive; engine objects held by shared_ptr still cross as engine
// objects.
template <class T>
struct Convert<std::shared_ptr<T>> {
  using Plain = std::remove_cv_t<T>;
  static void Push(lua_State* L, const std::shared_ptr<T>& p) {
    if constexpr (detail::kEngine<Plain>)
      Convert<T*>::Push(L, p.get());
    else
      detail::PushRecord(L, p, false);
  }
  static int Match(lua_State* L, int i) {
    if (lua_isnil(L, i)) return 1;
    if constexpr (detail::kEngine<Plain>) {
      return Convert<T*>::Match(L, i);
    } else {
      detail::Box* b = detail::ToBox(L, i);
      if (b == nullptr || b->cls->kind != detail::Kind::Shared) return 0;
      if (detail::GoneRecord(b)) return 1;
      return detail::CastBox<Plain>(b, detail::ClassOf<Plain>(L)) ? 2 : 0;
    }
  }
  static std::shared_ptr<T> Check(lua_State* L, int i) {
    if (lua_isnil(L, i)) return nullptr;
    if constexpr (detail::kEngine<Plain>) {
      T* raw = Convert<T*>::Check(L, i);
      if (raw == nullptr) return nullptr;
      return std::shared_ptr<T>(const_cast<Plain*>(raw)->shared_from_this(), raw);
    } else {
      detail::Box* b = detail::ToBox(L, i);
      if (detail::GoneRecord(b)) return nullptr;
      Plain* p = b != nullptr && b->cls->kind == detail::Kind::Shared
                     ? detail::CastBox<Plain>(b, detail::ClassOf<Plain>(L))
                     : nullptr;
      if (p == nullptr) detail::Mismatch(L, i, Name(L));
      std::shared_ptr<void> keep = static_cast<detail::SharedBox*>(b)->Share();
      if (!keep) return nullptr;
      return std::shared_ptr<T>(keep, p);
    }
  }
  static std::string Name(lua_State* L) { return detail::NameOf(L, typeid(Plain)); }
};

// What Lua is handed but does not own (a singleton, an object of another
// owner): the proxy reads the record while its owner keeps it, and reads as
// destroyed once the owner has let it go (member use is a Lua error, an
// argument arrives as null, as for engine objects). Engine objects cross as
// themselves, since their proxies are weak already.
template <class T>
struct Convert<std::weak_ptr<T>> {
  using Plain = std::remove_cv_t<T>;
  static void Push(lua_State* L, const std::weak_ptr<T>& w) {
    std::shared_ptr<T> p = w.lock();
    if constexpr (detail::kEngine<Plain>)
      Convert<T*>::Push(L, p.get());
    else
      detail::PushRecord(L, p, true);
  }
  static int Match(lua_State* L, int i) { return Convert<std::shared_ptr<T>>::Match(L, i); }
  static std::weak_ptr<T> Check(lua_State* L, int i) { return Convert<std::shared_ptr<T>>::Check(L, i); }
  static std::string Name(lua_State* L) { return Convert<std::shared_ptr<T>>::Name(L); }
};

// ---- delegates

namespace detail {

// One argument of a call into Lua; arrays of char (string literals) cross
// as text.
template <class A>
void PushArgument(lua_State* L, const A& a) {
  if constexpr (std::is_array_v<A>)
    Convert<const std::remove_cv_t<std::remove_extent_t<A>>*>::Push(L, a);
  else
    Convert<Decay<A>>::Push(L, a);
}

// Stack a call or table access reserves beyond its own values, for what a
// conversion pushes while it works (the identity table, nested containers).
inline constexpr int kConversionSlots = LUA_MINSTACK;

// The one way C++ calls a Lua function (LuaFunction's calls and delegates):
// the arguments through Convert, under a stack guard, so that the stack is
// left as it was found whatever happens; R is void or what the first result
// converts to (LuaException naming `source` when it does not). A released
// function does nothing and gives R{}.
template <class R, class... A>
R CallLua(const LuaRef& fn, bool traceback, const char* source, const A&... args) {
  LuaState* s = fn.state();
  if (s == nullptr) {
    if constexpr (std::is_void_v<R>)
      return;
    else
      return R{};
  }
  lua_State* L = s->L();
  LuaState::StackGuard guard(L, static_cast<int>(sizeof...(A)) + 2 + kConversionSlots);
  fn.PushUnchecked(L);
  (PushArgument(L, args), ...);
  s->PCall(static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1, traceback);
  if constexpr (std::is_void_v<R>) {
    guard.Balanced();  // the call consumed what was pushed and left no result
  } else {
    try {
      return static_cast<R>(Convert<Decay<R>>::Check(L, -1));
    } catch (const ConversionError& e) {
      throw LuaException(std::string("bad result from ") + source + " (" + e.what() + ")", "");
    }
  }
}

// The C++ callable behind a Lua function handed to C++. Calling it after the
// state is gone does nothing (and returns a default value); a Lua error in
// the function reaches the caller as LuaException.
template <class Sig>
struct LuaDelegate;

template <class R, class... A>
struct LuaDelegate<R(A...)> {
  LuaFunction fn;

  R operator()(A... args) const { return CallLua<R>(fn, true, "a Lua delegate", args...); }
};

// Pushes a C++ callable as a Lua function (defined in Bind.h).
template <class R, class... A>
void PushCppFunction(lua_State* L, std::function<R(A...)> f);

}  // namespace detail

// The delegate factory: a C++ callable of signature Sig that calls `fn`.
template <class Sig>
std::function<Sig> MakeDelegate(LuaFunction fn) {
  if (!fn.valid()) return {};
  return detail::LuaDelegate<Sig>{std::move(fn)};
}

// The Lua function behind a delegate made by MakeDelegate; empty otherwise.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 misreads std::function::target's out-parameter as uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <class Sig>
LuaFunction LuaFunctionOf(const std::function<Sig>& f) {
  if (!f || f.target_type() != typeid(detail::LuaDelegate<Sig>)) return {};
  return f.template target<detail::LuaDelegate<Sig>>()->fn;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

template <class R, class... A>
struct Convert<std::function<R(A...)>> {
  using F = std::function<R(A...)>;
  // A delegate made from a Lua function gives that same function back.
  static void Push(lua_State* L, const F& f) {
    if (!f) {
      lua_pushnil(L);
    } else if (LuaFunction lf = LuaFunctionOf(f); lf.valid()) {
      detail::PushRef(L, lf);
    } else {
      detail::PushCppFunction<R, A...>(L, f);
    }
  }
  static int Match(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TFUNCTION ? 2 : t == LUA_TNIL ? 1 : 0;
  }
  static F Check(lua_State* L, int i) {
    if (!Match(L, i)) detail::Mismatch(L, i, "function");
    if (lua_isnil(L, i)) return {};
    return MakeDelegate<R(A...)>(LuaFunction(detail::ToRef(L, i)));
  }
  static std::string Name(lua_State*) { return "function"; }
};

// ---- the calls and table accesses declared in LuaState.h

template <class... A>
void LuaFunction::Call(const A&... args) const {
  detail::CallLua<void>(*this, true, "a Lua function", args...);
}

template <class... A>
LuaValue LuaFunction::CallResult(const A&... args) const {
  return detail::CallLua<LuaValue>(*this, true, "a Lua function", args...);
}

template <class... A>
std::vector<LuaValue> LuaFunction::CallResults(const A&... args) const {
  LuaState* s = state();
  if (s == nullptr) return {};
  lua_State* L = s->L();
  LuaState::StackGuard guard(L, static_cast<int>(sizeof...(A)) + 2 + detail::kConversionSlots);
  PushUnchecked(L);
  (detail::PushArgument(L, args), ...);
  s->PCall(static_cast<int>(sizeof...(A)), LUA_MULTRET, true);
  const int top = lua_gettop(L);
  std::vector<LuaValue> results;
  results.reserve(static_cast<size_t>(top - guard.top()));
  for (int i = guard.top() + 1; i <= top; ++i) {
    if (!lua_checkstack(L, detail::kConversionSlots)) throw LuaException("Lua stack overflow", "");
    results.push_back(Convert<LuaValue>::Check(L, i));
  }
  return results;
}

template <class... A>
void LuaFunction::CallFast(const A&... args) const {
  detail::CallLua<void>(*this, false, "a Lua function", args...);
}

namespace detail {

inline std::string KeyText(std::string_view key) { return "'" + std::string(key) + "'"; }
inline std::string KeyText(int index) { return "[" + std::to_string(index) + "]"; }

inline void PushKey(lua_State* L, std::string_view key) { lua_pushlstring(L, key.data(), key.size()); }
inline void PushKey(lua_State* L, int index) { lua_pushinteger(L, index); }

// Pushes the table under the caller's guard; false when it is released or
// holds no table.
inline bool PushTable(lua_State* L, const LuaTable& t) {
  t.PushUnchecked(L);
  return lua_istable(L, -1);
}

// t[key] through Convert<T>: nullopt, or with `raise` a LuaException, when
// the value does not convert or t is no table.
template <class T, class K>
std::optional<T> ReadField(const LuaTable& t, const K& key, bool raise) {
  static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                "the text would point into a string the table no longer anchors; read a std::string");
  LuaState* s = t.state();
  if (s == nullptr) {
    if (raise) throw LuaException("cannot read " + KeyText(key) + " of a released table", "");
    return std::nullopt;
  }
  lua_State* L = s->L();
  LuaState::StackGuard guard(L, 2 + kConversionSlots);
  if (!PushTable(L, t)) {
    if (raise) throw LuaException("cannot read " + KeyText(key) + " of a " + TypeName(L, -1), "");
    return std::nullopt;
  }
  PushKey(L, key);
  lua_rawget(L, -2);
  if (!raise && Convert<T>::Match(L, -1) == 0) return std::nullopt;
  try {
    return std::optional<T>(Convert<T>::Check(L, -1));
  } catch (const ConversionError& e) {
    if (!raise) return std::nullopt;
    throw LuaException("bad value at " + KeyText(key) + " (" + e.what() + ")", "");
  }
}

template <class T, class K>
void WriteField(const LuaTable& t, const K& key, const T& value) {
  LuaState* s = t.state();
  if (s == nullptr) throw LuaException("cannot write " + KeyText(key) + " of a released table", "");
  lua_State* L = s->L();
  LuaState::StackGuard guard(L, 3 + kConversionSlots);
  if (!PushTable(L, t)) throw LuaException("cannot write " + KeyText(key) + " of a " + TypeName(L, -1), "");
  PushKey(L, key);
  PushArgument(L, value);
  lua_rawset(L, -3);
}

}  // namespace detail

template <class T>
std::optional<T> LuaRef::TryAs() const {
  static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                "the text would point into a string nothing anchors; read a std::string");
  LuaState* s = state();
  if (s == nullptr) return std::nullopt;
  lua_State* L = s->L();
  LuaState::StackGuard guard(L, 1 + detail::kConversionSlots);
  PushUnchecked(L);
  if (Convert<T>::Match(L, -1) == 0) return std::nullopt;
  try {
    return std::optional<T>(Convert<T>::Check(L, -1));
  } catch (const detail::ConversionError&) {
    return std::nullopt;
  }
}

template <class T>
T LuaTable::Get(std::string_view key) const {
  return *detail::ReadField<T>(*this, key, true);
}
template <class T>
T LuaTable::Get(int index) const {
  return *detail::ReadField<T>(*this, index, true);
}
template <class T>
std::optional<T> LuaTable::TryGet(std::string_view key) const {
  return detail::ReadField<T>(*this, key, false);
}
template <class T>
std::optional<T> LuaTable::TryGet(int index) const {
  return detail::ReadField<T>(*this, index, false);
}

template <class T>
std::vector<T> LuaTable::Array() const {
  LuaState* s = state();
  if (s == nullptr) throw LuaException("cannot read the array of a released table", "");
  lua_State* L = s->L();
  LuaState::StackGuard guard(L, 2 + detail::kConversionSlots);
  if (!detail::PushTable(L, *this)) throw LuaException("cannot read the array of a " + detail::TypeName(L, -1), "");
  try {
    return Convert<std::vector<T>>::Check(L, -1);
  } catch (const detail::ConversionError& e) {
    throw LuaException(std::string("bad array (") + e.what() + ")", "");
  }
}

template <class T>
void LuaTable::Set(std::string_view key, const T& value) const {
  detail::WriteField(*this, key, value);
}
template <class T>
void LuaTable::Set(int index, const T& value) const {
  detail::WriteField(*this, index, value);
}

}  // namespace platform::lua
