/*
 * Moves integers, std::any values and Lua references across the Lua boundary without losing
 * information. Lua numbers are doubles here, so a 64-bit integer is pushed as a number when the
 * round trip is exact and otherwise as a small userdata with its own metatable. Readers accept
 * both forms and check the target range before converting. InstallInt64 has to run before a box is
 * pushed, and references are taken and pushed through the main thread of the state.
 */
#include "platform/lua/Convert.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Text.h"
#include "platform/lua/Bind.h"

namespace platform::lua::detail {

namespace {

// Only the addresses of these two are used, as keys that no other code can produce by accident;
// their values are not read.
char kInt64Key;   // marker in the Int64 metatable
char kInt64Meta;  // registry key of that metatable

// Both powers of two are exact as doubles, while INT64_MAX and UINT64_MAX are not and would round
// up to them. Range checks therefore compare with "less than" these bounds.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

// A 64-bit integer no double holds exactly. Canonical: `isUnsigned` only for
// values above INT64_MAX, so equal values always compare equal.
struct Int64Box {
  uint64_t bits;
  bool isUnsigned;
};

// Checks type and size first and then the marker in the metatable, because another userdata may
// have the same size. Both pushed values are popped before the final read, so a negative idx still
// means the same slot.
Int64Box* ToInt64(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(Int64Box)) return nullptr;
  if (!lua_getmetatable(L, idx)) return nullptr;
  lua_pushlightuserdata(L, &kInt64Key);
  lua_rawget(L, -2);
  bool ours = !lua_isnil(L, -1);
  lua_pop(L, 2);
  return ours ? static_cast<Int64Box*>(lua_touserdata(L, idx)) : nullptr;
}

bool Negative(const Int64Box& b) { return !b.isUnsigned && static_cast<int64_t>(b.bits) < 0; }

// The signs are settled first, since the bits of a negative value would look like a huge unsigned
// one. So -1 sorts below 2^64 - 1, and two values of equal sign compare directly.
int Compare(const Int64Box& a, const Int64Box& b) {
  bool an = Negative(a), bn = Negative(b);
  if (an != bn) return an ? -1 : 1;
  if (an) {
    auto x = static_cast<int64_t>(a.bits), y = static_cast<int64_t>(b.bits);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return a.bits < b.bits ? -1 : a.bits > b.bits ? 1 : 0;
}

std::string Text(const Int64Box& b) {
  return b.isUnsigned ? std::to_string(b.bits) : std::to_string(static_cast<int64_t>(b.bits));
}

void PushBox(lua_State* L, uint64_t bits, bool isUnsigned) {
  Runtime::Of(L);  // the Int64 metatable comes with the built-ins
  auto* b = static_cast<Int64Box*>(lua_newuserdata(L, sizeof(Int64Box)));
  b->bits = bits;
  b->isUnsigned = isUnsigned;
  lua_pushlightuserdata(L, &kInt64Meta);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_setmetatable(L, -2);
}

Int64Box CheckBox(lua_State* L, int idx, const char* what) {
  Int64Box* b = ToInt64(L, idx);
  if (b == nullptr) throw ScriptError(std::string(what) + ": Int64 expected, got " + TypeName(L, idx));
  return *b;
}

int Int64ToString(lua_State* L) {
  std::string s = Text(CheckBox(L, 1, "tostring"));
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

// Lua calls this only when both operands are userdata, so a box and a number are unequal without
// asking. That is right because a value that fits a number is not boxed by the push functions.
int Int64Eq(lua_State* L) {
  lua_pushboolean(L, Compare(CheckBox(L, 1, "=="), CheckBox(L, 2, "==")) == 0);
  return 1;
}

int Int64Lt(lua_State* L) {
  lua_pushboolean(L, Compare(CheckBox(L, 1, "<"), CheckBox(L, 2, "<")) < 0);
  return 1;
}

int Int64Le(lua_State* L) {
  lua_pushboolean(L, Compare(CheckBox(L, 1, "<="), CheckBox(L, 2, "<=")) <= 0);
  return 1;
}

std::string ConcatPart(lua_State* L, int idx) {
  if (Int64Box* b = ToInt64(L, idx)) return Text(*b);
  int t = lua_type(L, idx);
  if (t != LUA_TSTRING && t != LUA_TNUMBER)
    throw ScriptError(std::string("attempt to concatenate a ") + luaL_typename(L, idx) + " value");
  // Works on a copy because lua_tolstring turns a number into a string in place, which would
  // change the caller's argument. The text is copied out before the pop.
  lua_pushvalue(L, idx);
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  std::string out(s, n);
  lua_pop(L, 1);
  return out;
}

int Int64Concat(lua_State* L) {
  std::string s = ConcatPart(L, 1) + ConcatPart(L, 2);
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

// Int64.New(number | decimal string | Int64): the canonical form, a number
// whenever a double holds the value exactly.
int Int64New(lua_State* L) {
  if (lua_gettop(L) != 1) throw ScriptError("'Int64.New' takes 1 argument, got " + std::to_string(lua_gettop(L)));
  if (ToInt64(L, 1)) {
    lua_settop(L, 1);
    return 1;
  }
  if (lua_type(L, 1) == LUA_TNUMBER) {
    double d = lua_tonumber(L, 1);
    // NaN fails the first comparison, as it differs from itself, and the infinities fail the
    // range. -2^63 is accepted and 2^64 is not.
    if (d != std::trunc(d) || d < -kTwo63 || d >= kTwo64)
      throw ScriptError("Int64.New: " + FormatGeneral(d, 17) + " is not a 64-bit integer");
    lua_settop(L, 1);
    return 1;
  }
  if (lua_type(L, 1) != LUA_TSTRING)
    throw ScriptError("bad argument #1 to 'Int64.New' (number or string expected, got " + TypeName(L, 1) + ")");
  size_t n = 0;
  const char* s = lua_tolstring(L, 1, &n);
  int64_t v = 0;
  // The signed parse comes first and takes every negative value. 18446744073709551615 overflows it
  // and is caught by the unsigned parse below. Both must consume the whole text, so "12x" is
  // refused.
  auto r = std::from_chars(s, s + n, v);
  if (r.ec == std::errc() && r.ptr == s + n) {
    PushInt64(L, v);
    return 1;
  }
  uint64_t u = 0;
  auto ru = std::from_chars(s, s + n, u);
  if (ru.ec == std::errc() && ru.ptr == s + n) {
    PushUInt64(L, u);
    return 1;
  }
  throw ScriptError("Int64.New: '" + std::string(s, n) + "' is not a 64-bit integer");
}

// Int64.ToString(integer | Int64): every digit, where tostring shows a
// number's 14 significant digits only.
int Int64ToText(lua_State* L) {
  if (lua_gettop(L) != 1) throw ScriptError("'Int64.ToString' takes 1 argument, got " + std::to_string(lua_gettop(L)));
  std::string s;
  if (Int64Box* b = ToInt64(L, 1)) {
    s = Text(*b);
  } else if (lua_type(L, 1) == LUA_TNUMBER && std::trunc(lua_tonumber(L, 1)) == lua_tonumber(L, 1) &&
             lua_tonumber(L, 1) >= -kTwo63 && lua_tonumber(L, 1) < kTwo64) {
    double d = lua_tonumber(L, 1);
    // The sign decides the cast: a negative double has no defined unsigned value, and one of 2^63
    // or more has no defined signed one.
    s = d < 0 ? std::to_string(static_cast<int64_t>(d)) : std::to_string(static_cast<uint64_t>(d));
  } else {
    throw ScriptError("bad argument #1 to 'Int64.ToString' (integer expected, got " + TypeName(L, 1) + ")");
  }
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

[[noreturn]] void OutOfRange(const char* name, const std::string& value) {
  throw ConversionError(std::string(name) + " expected, got " + value + " (out of range)");
}

template <class T>
bool TryPush(lua_State* L, const std::any& v) {
  if (v.type() != typeid(T)) return false;
  Convert<T>::Push(L, std::any_cast<const T&>(v));
  return true;
}

// The fold stops at the first type that matches, so at most one value is pushed.
template <class... T>
bool TryPushAll(lua_State* L, const std::any& v) {
  return (TryPush<T>(L, v) || ...);
}

}  // namespace

bool IsInt64(lua_State* L, int idx) { return ToInt64(L, idx) != nullptr; }

// The registry key is pushed before the table and waits under it until the final rawset, which
// stores the finished metatable.
void InstallInt64(lua_State* L) {
  lua_pushlightuserdata(L, &kInt64Meta);
  lua_newtable(L);
  lua_pushlightuserdata(L, &kInt64Key);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  const std::pair<const char*, lua_CFunction> meta[] = {
      {"__tostring", Entry<Int64ToString>},
      {"__eq", Entry<Int64Eq>},
      {"__lt", Entry<Int64Lt>},
      {"__le", Entry<Int64Le>},
      {"__concat", Entry<Int64Concat>},
  };
  for (const auto& [name, f] : meta) {
    lua_pushcfunction(L, f);
    lua_setfield(L, -2, name);
  }
  // With this field set to false, getmetatable returns false and setmetatable fails, so a script
  // cannot swap the metatable that marks a box.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_rawset(L, LUA_REGISTRYINDEX);

  lua_newtable(L);
  lua_pushcfunction(L, Entry<Int64New>);
  lua_setfield(L, -2, "New");
  lua_pushcfunction(L, Entry<Int64ToText>);
  lua_setfield(L, -2, "ToString");
  lua_setglobal(L, "Int64");
}

std::string IntegerName(bool isSigned, size_t bytes) { return (isSigned ? "int" : "uint") + std::to_string(bytes * 8); }

// Ranks a value for an integer parameter: 2 for a whole number or a box, 1 for a number with a
// fraction, 0 for no match. Size is not looked at, so 2^40 scores 2 for an int32 and is refused
// later by CheckSigned.
int MatchInteger(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TNUMBER) {
    double d = lua_tonumber(L, idx);
    return d == std::trunc(d) ? 2 : 1;
  }
  return ToInt64(L, idx) ? 2 : 0;
}

// Fractions are cut towards zero, so 2.5 becomes 2 and -2.5 becomes -2, before the range is
// checked.
int64_t CheckSigned(lua_State* L, int idx, int64_t lo, int64_t hi, const char* name) {
  if (lua_type(L, idx) == LUA_TNUMBER) {
    double d = std::trunc(lua_tonumber(L, idx));
    // An exclusive bound. INT64_MAX needs the constant because adding 1.0 to its rounded double
    // would not give a reliable limit by design; for int32 the sum is exactly 2147483648.
    double upper = hi == INT64_MAX ? kTwo63 : static_cast<double>(hi) + 1.0;
    // Written as a negated test so that NaN, for which each comparison is false, is refused as
    // well.
    if (!(d >= static_cast<double>(lo) && d < upper)) OutOfRange(name, FormatGeneral(d, 17));
    return static_cast<int64_t>(d);
  }
  if (Int64Box* b = ToInt64(L, idx)) {
    auto v = static_cast<int64_t>(b->bits);
    // The unsigned flag is tested first because the cast above turns values over INT64_MAX into
    // negative ones.
    if (b->isUnsigned || v < lo || v > hi) OutOfRange(name, Text(*b));
    return v;
  }
  Mismatch(L, idx, name);
}

uint64_t CheckUnsigned(lua_State* L, int idx, uint64_t hi, const char* name) {
  if (lua_type(L, idx) == LUA_TNUMBER) {
    double d = std::trunc(lua_tonumber(L, idx));
    double upper = hi == UINT64_MAX ? kTwo64 : static_cast<double>(hi) + 1.0;
    // A value such as -0.5 is cut to negative zero, which passes this test and becomes 0, while -1
    // is refused.
    if (!(d >= 0 && d < upper)) OutOfRange(name, FormatGeneral(d, 17));
    return static_cast<uint64_t>(d);
  }
  if (Int64Box* b = ToInt64(L, idx)) {
    if (Negative(*b) || b->bits > hi) OutOfRange(name, Text(*b));
    return b->bits;
  }
  Mismatch(L, idx, name);
}

void PushInt64(lua_State* L, int64_t v) {
  auto d = static_cast<double>(v);
  // The size test has to come first: INT64_MAX rounds to 2^63, and casting that back is undefined.
  // 2^53 + 1 rounds to 2^53, fails the round trip and is boxed.
  if (d < kTwo63 && static_cast<int64_t>(d) == v) {
    lua_pushnumber(L, d);
    return;
  }
  PushBox(L, static_cast<uint64_t>(v), false);
}

void PushUInt64(lua_State* L, uint64_t v) {
  auto d = static_cast<double>(v);
  if (d < kTwo64 && static_cast<uint64_t>(d) == v) {
    lua_pushnumber(L, d);
    return;
  }
  // The flag is set only above INT64_MAX, which gives each value a single form and lets Compare
  // and Text rely on it.
  PushBox(L, v, v > static_cast<uint64_t>(INT64_MAX));
}

LuaRef ToRef(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return {};
  LuaState* s = Runtime::Of(L).state;
  lua_State* main = s->L();
  lua_pushvalue(L, idx);
  if (L != main) {
    // A value from a coroutine: the reference is taken on the main thread.
    lua_checkstack(main, 2);
    // Threads of one state share their values but not their stacks. The move takes the copy off L,
    // so the coroutine's stack ends as it began, and PopRef finds the value on top of the main
    // one.
    lua_xmove(L, main, 1);
  }
  return s->PopRef();
}

// Leaves a value on L in each case, nil for an empty or foreign reference, so callers can count on
// the stack growing.
void PushRef(lua_State* L, const LuaRef& r) {
  LuaState* s = r.state();
  if (s == nullptr) {
    lua_pushnil(L);
  } else if (s->L() == L) {
    r.Push(L);
  } else if (LuaState::From(L) == s) {
    lua_checkstack(s->L(), 2);
    r.Push(s->L());
    lua_xmove(s->L(), L, 1);
  } else {
    lua_pushnil(L);  // a reference into another state
  }
}

void PushAny(lua_State* L, const std::any& v) {
  if (!v.has_value()) {
    lua_pushnil(L);
    return;
  }
  if (TryPushAll<bool, char, signed char, unsigned char, short, unsigned short, int, unsigned, long, unsigned long,
                 long long, unsigned long long, float, double, std::string, std::string_view, const char*, LuaRef,
                 LuaFunction, LuaTable>(L, v))
    return;
  // Types outside the fixed list are looked up by their exact type among the pushers kept for this
  // state. A shared_ptr to a bound record passes this way, a std::vector<int> does not.
  auto& pushers = Runtime::Of(L).anyPushers;
  auto it = pushers.find(v.type());
  if (it == pushers.end()) throw ScriptError("cannot pass a std::any holding " + ShortTypeName(v.type()) + " to Lua");
  it->second(L, v);
}

std::any ToAny(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL: return {};
    case LUA_TBOOLEAN: return lua_toboolean(L, idx) != 0;
    case LUA_TNUMBER: return static_cast<double>(lua_tonumber(L, idx));
    case LUA_TSTRING: return Convert<std::string>::Check(L, idx);
    default:
      if (Int64Box* b = ToInt64(L, idx)) {
        // The stored type follows the value: uint64_t above INT64_MAX, int64_t otherwise. C++ code
        // reading the std::any has to expect both, besides double for ordinary numbers.
        if (b->isUnsigned) return b->bits;
        return static_cast<int64_t>(b->bits);
      }
      return ToRef(L, idx);
  }
}

}  // namespace platform::lua::detail
