/*
 * Implements the Lua side of class, function and enum bindings on the raw Lua C API. Declaring
 * calls fill tables kept behind registry references, while the C++ records they point to are owned
 * by the state's Runtime, directly or through a ClassInfo, and sit in Lua as light userdata. When
 * a script touches a proxy, a metamethod finds the member through the class chain and either hands
 * back a function or runs an accessor; a function call goes through Callable::Invoke, which picks
 * an overload. Failures travel as C++ exceptions until Protected turns them into a message on the
 * Lua stack. A base class must be bound before a class that names it.
 */
#include "platform/lua/Bind.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/GlobalState.h"

namespace platform::lua {
namespace detail {

namespace {

// Registry keys (light userdata addresses) and the metatable markers.
char kRuntimeKey;
// ToBox recognises a proxy by a light userdata under this key. The key is the variable's address,
// so no string key set by a script can collide with it.
char kClassKey;       // in instance metatables: the ClassInfo
char kClassTableKey;  // in class-table metatables: the ClassInfo
char kHolderKey;      // metatable of userdata owning a Callable

const char* PlaceSeparator(Place where) { return where == Place::Method ? ":" : "."; }

// Clearing the slot after the delete matters: the registry entry can still be reached while the
// state closes, and Runtime::Of reads a null slot as "closing" instead of building a second
// Runtime.
int RuntimeGc(lua_State* L) {
  auto** p = static_cast<Runtime**>(lua_touserdata(L, 1));
  if (p != nullptr) {
    delete *p;
    *p = nullptr;
  }
  return 0;
}

// The slot is null when PushOwnedCallable stopped before handing over its Callable; deleting null
// does nothing. Once cleared, CallOwned reports a released function instead of using the freed
// one.
int HolderGc(lua_State* L) {
  auto** p = static_cast<Callable**>(lua_touserdata(L, 1));
  if (p != nullptr) {
    delete *p;
    *p = nullptr;
  }
  return 0;
}

int BoxGc(lua_State* L) {
  auto* b = static_cast<Box*>(lua_touserdata(L, 1));
  // The size is tested before `magic` is read, so a smaller block is not read past its end. Only
  // the destructor runs, because the memory came from lua_newuserdata and Lua frees it.
  if (b != nullptr && lua_objlen(L, 1) >= sizeof(Box) && b->magic == kBoxMagic) b->~Box();
  return 0;
}

// Renders a key for messages: the string x gives 'x' in quotes, the number 3 gives 3, and a table
// gives "of type table".
std::string KeyText(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) return "'" + std::string(lua_tostring(L, idx)) + "'";
  if (lua_type(L, idx) == LUA_TNUMBER) {
    // lua_tostring turns a number into a string in place, so it works on a copy and the caller's
    // key or argument keeps its type.
    lua_pushvalue(L, idx);
    std::string s = lua_tostring(L, -1);
    lua_pop(L, 1);
    return s;
  }
  return std::string("of type ") + luaL_typename(L, idx);
}

// A C++ exception out of user code, named after the member it came from.
template <class F>
auto Named(const std::string& name, F&& f) -> decltype(f()) {
  // Binding errors already say where they come from and pass unchanged. Others derived from
  // std::exception get the member's name in front: "disk full" out of Item:Load becomes
  // "Item:Load: disk full". Anything else passes uncaught, which Lua's own unwinding needs.
  try {
    return f();
  } catch (const LuaException&) {
    throw;
  } catch (const ScriptError&) {
    throw;
  } catch (const std::exception& e) {
    throw ScriptError(name + ": " + e.what());
  }
}

// Pushes the member entry `key` of ci or its bases; false (nothing pushed) when absent.
bool FindMember(lua_State* L, const ClassInfo* ci, int key, const ClassInfo** owner) {
  // `key` must be an absolute index, because the table pushed here would shift a negative one.
  lua_rawgeti(L, LUA_REGISTRYINDEX, ci->members);
  lua_pushvalue(L, key);
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (!lua_isnil(L, -1)) {
    *owner = ci;
    return true;
  }
  lua_pop(L, 1);
  // The class's own entry is tried first, then the bases depth first in the order they were added,
  // so a derived member hides an inherited one of the same name. `owner` is written only on
  // success.
  for (const auto& b : ci->bases)
    if (FindMember(L, b.base, key, owner)) return true;
  return false;
}

// Names both the class that declares the member and the class of the proxy, which differ for
// inherited members, as in "Base.path: the Derived has been destroyed".
std::string Destroyed(const ClassInfo* owner, const std::string& member, const Box* b) {
  return owner->name + "." + member + ": the " + b->cls->name + " has been destroyed";
}

// The proxy at 1 and the member named at 2, found through the class chain
// (its entry is pushed); both index metamethods start here.
Box* ProxyMember(lua_State* L, const ClassInfo** owner) {
  Box* b = ToBox(L, 1);
  if (b == nullptr) throw ScriptError("attempt to index a released object");
  const ClassInfo* ci = b->cls;
  // lua_type is used because lua_isstring also accepts numbers. Once this check has passed, the
  // callers can read index 2 with lua_tostring and get a real string.
  if (lua_type(L, 2) != LUA_TSTRING) throw ScriptError(ci->name + " has no member " + KeyText(L, 2));
  if (!FindMember(L, ci, 2, owner)) throw ScriptError(ci->name + " has no member " + KeyText(L, 2));
  return b;
}

int InstanceIndex(lua_State* L) {
  const ClassInfo* owner = nullptr;
  Box* b = ProxyMember(L, &owner);
  // The lookup came first, so a misspelt name is reported as missing even when the object is gone.
  if (b->Get() == nullptr) throw ScriptError(Destroyed(owner, lua_tostring(L, 2), b));
  // A member entry is either a function, for a method, or a light userdata pointing to an
  // Accessor, and this test tells the two apart.
  if (lua_isfunction(L, -1)) return 1;
  auto* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
  // Drops the entry so that the getter starts with just the proxy and the key, and the value it
  // pushes becomes the result. The Accessor itself belongs to the ClassInfo, not to the stack.
  lua_settop(L, 2);
  Named(a->name, [&] { a->get(L, 1); });
  return 1;
}

int InstanceNewIndex(lua_State* L) {
  const ClassInfo* owner = nullptr;
  Box* b = ProxyMember(L, &owner);
  std::string key = lua_tostring(L, 2);
  if (lua_isfunction(L, -1)) throw ScriptError(owner->name + ":" + key + " is a method and cannot be assigned");
  auto* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  // An empty `set` is how a read-only member is represented. This is tested before the object's
  // life, so writing such a member gives the same message on a live and a destroyed object.
  if (!a->set) throw ScriptError(a->name + " is read-only");
  if (b->Get() == nullptr) throw ScriptError(Destroyed(owner, key, b));
  Named(a->name, [&] { a->set(L, 1, 3); });
  return 0;
}

const ClassInfo* UpvalueClass(lua_State* L) {
  return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

const Accessor* FindStatic(lua_State* L, const ClassInfo* ci, int key) {
  if (lua_type(L, key) != LUA_TSTRING) return nullptr;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ci->statics);
  lua_pushvalue(L, key);
  lua_rawget(L, -2);
  // A missing entry is nil, for which lua_touserdata returns null, so absence needs no test of its
  // own.
  auto* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return a;
}

// Lua calls __index only for keys absent from the class table. Static functions and nested classes
// are stored there raw, so what arrives here is a static accessor or an unknown name.
int StaticIndex(lua_State* L) {
  const ClassInfo* ci = UpvalueClass(L);
  const Accessor* a = FindStatic(L, ci, 2);
  if (a == nullptr) throw ScriptError(ci->name + " has no static member " + KeyText(L, 2));
  lua_settop(L, 2);
  Named(a->name, [&] { a->get(L, 0); });
  return 1;
}

int StaticNewIndex(lua_State* L) {
  const ClassInfo* ci = UpvalueClass(L);
  const Accessor* a = FindStatic(L, ci, 2);
  if (a == nullptr) throw ScriptError(ci->name + " has no static member " + KeyText(L, 2));
  if (!a->set) throw ScriptError(a->name + " is read-only");
  // Index 3 is the assigned value, after the table and the key; the 0 fills the self position,
  // which static accessors ignore.
  Named(a->name, [&] { a->set(L, 0, 3); });
  return 0;
}

// The default tostring for instances. A class that binds its own "__tostring" through
// ClassCallable overwrites this entry in the metatable.
int BoxToString(lua_State* L) {
  Box* b = ToBox(L, 1);
  std::string s;
  if (b == nullptr) {
    s = "released object";
  } else if (b->cls->kind == Kind::Engine) {
    Object* o = b->Engine();
    // The engine object's ToString is code outside the binding layer and may throw, so it runs
    // under Named like a member call.
    s = o ? Named(b->cls->name + ":ToString", [&] { return o->ToString(); }) : b->cls->name + " (destroyed)";
  } else if (b->Get() == nullptr) {
    s = b->cls->name + " (destroyed)";
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", b->Get());
    s = b->cls->name + ": " + buf;
  }
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

// Serves callables owned by a ClassInfo or the Runtime, so the upvalue is a bare pointer and
// collecting the closure frees nothing.
int CallLight(lua_State* L) {
  auto* c = static_cast<const Callable*>(lua_touserdata(L, lua_upvalueindex(1)));
  return c->Invoke(L);
}

// Here the upvalue is a full userdata that owns the Callable: when the closure becomes
// unreachable, so does the holder, and HolderGc deletes the Callable.
int CallOwned(lua_State* L) {
  auto** c = static_cast<Callable**>(lua_touserdata(L, lua_upvalueindex(1)));
  if (c == nullptr || *c == nullptr) throw ScriptError("attempt to call a released function");
  return (*c)->Invoke(L);
}

void SetClosure(lua_State* L, const char* name, lua_CFunction f, const void* up) {
  lua_pushstring(L, name);
  lua_pushlightuserdata(L, const_cast<void*>(up));
  lua_pushcclosure(L, f, 1);
  lua_rawset(L, -3);
}

// With __metatable set to false, getmetatable in a script returns false and setmetatable on such a
// table raises an error, so scripts cannot swap the binding's metamethods that way.
void HideMetatable(lua_State* L) {
  lua_pushliteral(L, "__metatable");
  lua_pushboolean(L, 0);
  lua_rawset(L, -3);
}

// Pushes the table that holds the last part of `dotted` (creating the
// namespace tables on the way) and returns that last part.
std::string PushParent(lua_State* L, std::string_view dotted) {
  // One table is on the stack at the start of each round. For "a.b.C" the rounds step into a, then
  // b, and return "C" with b on top. Every throw first pops what was pushed here.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  size_t start = 0;
  for (;;) {
    size_t dot = dotted.find('.', start);
    std::string part(dotted.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    // Rejects an empty name as well as "a..b" and "a.", each of which yields an empty part.
    if (part.empty()) {
      lua_pop(L, 1);
      throw std::logic_error("bad Lua binding name '" + std::string(dotted) + "'");
    }
    if (dot == std::string_view::npos) return part;
    lua_pushlstring(L, part.data(), part.size());
    // Access is raw because a step may be a bound class's table, whose __index throws for unknown
    // names and whose __newindex refuses new ones.
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      // The stack is parent, new table, key, new table, so -4 is the parent; one copy of the new
      // table stays on top for the next round.
      lua_rawset(L, -4);
    } else if (!lua_istable(L, -1)) {
      lua_pop(L, 2);
      throw std::logic_error("cannot bind '" + std::string(dotted) + "': '" + part + "' is not a table");
    }
    lua_remove(L, -2);
    start = dot + 1;
  }
}

// Stores the value on top at `dotted`, which must be free; pops it.
void PlaceAt(lua_State* L, std::string_view dotted) {
  // The value is popped on every path, including the ones that throw, so callers must not pop it
  // again after a failure.
  std::string last;
  try {
    last = PushParent(L, dotted);
  } catch (...) {
    lua_pop(L, 1);
    throw;
  }
  lua_pushlstring(L, last.data(), last.size());
  lua_rawget(L, -2);
  bool taken = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (taken) {
    lua_pop(L, 2);
    throw std::logic_error("'" + std::string(dotted) + "' is already bound");
  }
  lua_pushlstring(L, last.data(), last.size());
  // The stack is value, parent, key, so -3 is the value to store.
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

void Reject(const std::string& what) { throw std::logic_error(what + " is already bound"); }

// Raw lookup of `name` in the table behind registry reference `ref`.
bool Has(lua_State* L, int ref, std::string_view name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  bool has = !lua_isnil(L, -1);
  lua_pop(L, 2);
  return has;
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// Limits 1 and 1 give "1 argument"; 1 and 3 give "1 to 3 arguments".
std::string CountText(const Overload& o) {
  if (o.minArgs == o.maxArgs) return Plural(o.maxArgs, "argument");
  return std::to_string(o.minArgs) + " to " + Plural(o.maxArgs, "argument");
}

std::string ArgumentTypes(lua_State* L, int first, int n) {
  std::string s = "(";
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + TypeName(L, first + i);
  return s + ")";
}

void CheckSelf(lua_State* L, const Callable& c) {
  Box* b = ToBox(L, 1);
  // Calling with '.' instead of ':' leaves out self, so the first real argument lands at index 1.
  // That is why the message suggests ':'. The class is checked before the object's life.
  if (b == nullptr || !b->cls->DerivesFrom(c.self))
    throw ScriptError("'" + c.name + "' needs a " + c.self->name + " as self (call it with ':'), got " +
                      TypeName(L, 1));
  if (b->Get() == nullptr) throw ScriptError(c.name + ": the " + b->cls->name + " has been destroyed");
}

// Enumerations: plain C bodies with upvalues 1 = value -> name, 2 = enum name.
int EnumIntToEnum(lua_State* L) {
  std::string name = lua_tostring(L, lua_upvalueindex(2));
  // lua_type keeps a numeric string such as "2" from passing as a number, and the count check
  // refuses extra arguments.
  if (lua_type(L, 1) != LUA_TNUMBER || lua_gettop(L) != 1)
    throw ScriptError("bad argument #1 to '" + name + ".IntToEnum' (number expected, got " + TypeName(L, 1) + ")");
  lua_pushvalue(L, 1);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_isnil(L, -1)) throw ScriptError(name + ".IntToEnum: " + KeyText(L, 1) + " is not a " + name + " value");
  // Removes the name that was found and returns the argument itself, so a valid number comes back
  // unchanged.
  lua_settop(L, 1);
  return 1;
}

int EnumNameOf(lua_State* L) {
  // Also pads a call without arguments to one nil, which then takes the nil branch below.
  lua_settop(L, 1);
  if (lua_type(L, 1) != LUA_TNUMBER) {
    lua_pushnil(L);
    return 1;
  }
  lua_rawget(L, lua_upvalueindex(1));
  return 1;
}

// Its upvalue 1 is the enum's name, unlike the two functions above. As an __index handler it runs
// only for keys the enum table lacks.
int EnumMissing(lua_State* L) {
  throw ScriptError(std::string(lua_tostring(L, lua_upvalueindex(1))) + " has no value " + KeyText(L, 2));
}

int EnumNoNewValue(lua_State* L) {
  throw ScriptError("cannot add " + KeyText(L, 2) + " to the enumeration " + lua_tostring(L, lua_upvalueindex(1)));
}

}  // namespace

// ---------------------------------------------------------------- runtime

Runtime& Runtime::Of(lua_State* L) {
  // The fast path finds the userdata stored in the registry. The first call for a state falls
  // through, builds the Runtime and installs the built-in bindings.
  lua_pushlightuserdata(L, &kRuntimeKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (auto** p = static_cast<Runtime**>(lua_touserdata(L, -1))) {
    Runtime* rt = *p;
    lua_pop(L, 1);
    if (rt == nullptr) throw std::logic_error("the Lua state is closing");
    return *rt;
  }
  lua_pop(L, 1);

  LuaState* state = LuaState::From(L);
  if (state == nullptr) throw std::logic_error("Lua bindings need a platform::lua::LuaState");
  // The slot is null and has its __gc before the Runtime is allocated, so a failed allocation
  // leaves a userdata whose finalizer has nothing to delete.
  auto** slot = static_cast<Runtime**>(lua_newuserdata(L, sizeof(Runtime*)));
  *slot = nullptr;
  lua_newtable(L);
  lua_pushcfunction(L, RuntimeGc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  auto* rt = new Runtime();
  *slot = rt;
  rt->state = state;
  // The entry must be in the registry before the built-in types are bound below: declaring a class
  // calls Runtime::Of again, which would otherwise start a second Runtime.
  lua_pushlightuserdata(L, &kRuntimeKey);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);

  // Maps an object's address to its proxy. The values are weak, so the table gives one proxy per
  // object while Lua holds it but does not keep the proxy alive.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  rt->identity = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_pushlightuserdata(L, &kHolderKey);
  lua_newtable(L);
  lua_pushcfunction(L, HolderGc);
  lua_setfield(L, -2, "__gc");
  HideMetatable(L);
  lua_rawset(L, LUA_REGISTRYINDEX);

  InstallInt64(L);
  BindValueTypes(*state);
  BindRoutineTypes(*state);
  return *rt;
}

bool ClassInfo::DerivesFrom(const ClassInfo* other) const {
  if (this == other) return true;
  for (const auto& b : bases)
    if (b.base->DerivesFrom(other)) return true;
  return false;
}

// `p` must point to an object as this class. Each step applies the base's own `up`, since a base
// can lie at another address: with a second base 16 bytes in, the step returns p + 16. Unrelated
// classes give null.
void* ClassInfo::CastTo(void* p, const ClassInfo* target) const {
  if (this == target) return p;
  for (const auto& b : bases)
    if (void* q = b.base->CastTo(b.up(p), target)) return q;
  return nullptr;
}

Box* ToBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
  // When there is no metatable, lua_getmetatable pushes nothing, so this early return leaves the
  // stack balanced.
  if (lua_objlen(L, idx) < sizeof(Box) || !lua_getmetatable(L, idx)) return nullptr;
  lua_pushlightuserdata(L, &kClassKey);
  lua_rawget(L, -2);
  bool ours = lua_islightuserdata(L, -1);
  // Both pushes are undone before `idx` is used again, so a negative index still means the same
  // slot.
  lua_pop(L, 2);
  if (!ours) return nullptr;
  auto* b = static_cast<Box*>(lua_touserdata(L, idx));
  return b->magic == kBoxMagic ? b : nullptr;
}

std::string TypeName(lua_State* L, int idx) {
  if (Box* b = ToBox(L, idx)) return b->Get() ? b->cls->name : "destroyed " + b->cls->name;
  if (IsInt64(L, idx)) return "Int64";
  return luaL_typename(L, idx);
}

// Tries bound classes, then bound enums, and falls back to a name made from the C++ type, so
// messages work for unbound types too.
std::string NameOf(lua_State* L, const std::type_info& type) {
  Runtime& rt = Runtime::Of(L);
  if (const ClassInfo* c = rt.Find(type)) return c->name;
  auto it = rt.enumNames.find(type);
  if (it != rt.enumNames.end()) return it->second;
  return ShortTypeName(type);
}

// Throws ConversionError, which knows neither the argument nor the member; the code that asked for
// the conversion catches it and adds that.
void Mismatch(lua_State* L, int idx, std::string_view expected) {
  throw ConversionError(std::string(expected) + " expected, got " + TypeName(L, idx));
}

// Returns the body's result count, or -1 with the error message on top of the stack. The Lua error
// is not raised here, where the caught exception would still be in use.
int Protected(lua_State* L, int (*body)(lua_State*)) {
  try {
    return body(L);
  } catch (const LuaException& e) {
    // A Lua error that crossed C++ on its way back: it already has its position.
    lua_pushstring(L, e.what());
  } catch (const std::exception& e) {
    // luaL_where puts the calling script's position in front of the message, when Lua knows it.
    luaL_where(L, 1);
    lua_pushstring(L, e.what());
    lua_concat(L, 2);
  } catch (...) {
    // LuaJIT raises its own errors as foreign exceptions (no C++ type): those
    // must keep unwinding. Anything else thrown from C++ stops here.
    if (abi::__cxa_current_exception_type() == nullptr) throw;
    luaL_where(L, 1);
    lua_pushstring(L, "unknown C++ exception");
    lua_concat(L, 2);
  }
  return -1;
}

// ---------------------------------------------------------------- calls

int Callable::Invoke(lua_State* L) const {
  int top = lua_gettop(L);
  int first = 1;
  if (self != nullptr) {
    CheckSelf(L, *this);
    first = 2;
  }
  // Counts arguments without self: a method call with three stack values has first = 2 and n = 2.
  int n = top - first + 1;
  const Overload* chosen = nullptr;
  // A lone overload is not scored. It goes straight to conversion, whose error names the exact bad
  // argument instead of listing candidates.
  if (overloads.size() == 1) {
    const Overload& o = *overloads.front();
    if (n < o.minArgs || n > o.maxArgs)
      throw ScriptError("'" + name + "' takes " + CountText(o) + ", got " + std::to_string(n));
    chosen = &o;
  } else {
    int best = 0;
    for (const auto& o : overloads) {
      if (n < o->minArgs || n > o->maxArgs) continue;
      int s = o->Score(L, first, n);
      // A score of 0 means no match and can never win, and the strict comparison lets the overload
      // added first win a tie. A matching overload scores at least 1, so one without parameters
      // can still be chosen.
      if (s > best) {
        best = s;
        chosen = o.get();
      }
    }
    if (chosen == nullptr) {
      std::string m = "no overload of '" + name + "' takes " + ArgumentTypes(L, first, n) + "; candidates:";
      for (const auto& o : overloads) m += " " + o->params;
      throw ScriptError(m);
    }
  }
  return Named(name, [&] { return chosen->Call(L, first, n, *this); });
}

std::string BadArgument(const Callable& c, int number, const std::string& message) {
  return "bad argument #" + std::to_string(number) + " to '" + c.name + "' (" + message + ")";
}

void ThrowBadValue(const Accessor& a, const char* message) {
  throw ScriptError("bad value for '" + a.name + "' (" + message + ")");
}

// The Callable is released into the slot only after the holder has its metatable. Until then the
// unique_ptr owns it; from then on HolderGc does.
void PushOwnedCallable(lua_State* L, std::unique_ptr<Callable> c) {
  auto** slot = static_cast<Callable**>(lua_newuserdata(L, sizeof(Callable*)));
  *slot = nullptr;
  lua_pushlightuserdata(L, &kHolderKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_setmetatable(L, -2);
  *slot = c.release();
  lua_pushcclosure(L, Entry<CallOwned>, 1);
}

// ---------------------------------------------------------------- objects

namespace {

// Reuses the cached userdata at the top of the stack when it holds `cls` or
// a relative, moving it down to the more derived class; pops it otherwise.
bool ReuseCached(lua_State* L, Box* b, const ClassInfo* cls) {
  // A proxy that already has this class or a more derived one stays as it is, so pushing an object
  // through a base type does not hide its derived members. When the result is false, the userdata
  // is still on the stack and the caller pops it.
  if (b->cls == cls || b->cls->DerivesFrom(cls)) return true;
  if (!cls->DerivesFrom(b->cls)) return false;
  // The class and the metatable change together: members are looked up through `cls`, while
  // metamethods come from the metatable.
  b->cls = cls;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
  return true;
}

// With [identity table, new userdata] on top: caches and leaves the userdata.
void CacheNew(lua_State* L, const ClassInfo* cls, const void* key) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_pushvalue(L, -2);
  // The stack is identity table, userdata, key, userdata, so -4 is the identity table.
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

}  // namespace

void PushEngine(lua_State* L, Object* o, std::type_index staticType) {
  if (o == nullptr || o->IsDestroyed()) {
    lua_pushnil(L);
    return;
  }
  Runtime& rt = Runtime::Of(L);
  // The object's dynamic type is tried first, so scripts see its most specific class if that one
  // is bound; the static type serves when it is not.
  const ClassInfo* cls = rt.Find(typeid(*o));
  if (cls == nullptr || cls->kind != Kind::Engine) cls = rt.Find(staticType);
  if (cls == nullptr || cls->kind != Kind::Engine) throw ScriptError("no Lua binding for " + ShortTypeName(typeid(*o)));
  lua_rawgeti(L, LUA_REGISTRYINDEX, rt.identity);
  lua_pushlightuserdata(L, o);
  lua_rawget(L, -2);
  Box* b = ToBox(L, -1);
  // The address alone is not enough, since a new object may take the place of a destroyed one. The
  // cached box must still lead to this very object.
  if (b != nullptr && b->Engine() == o && ReuseCached(L, b, cls)) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  new (lua_newuserdata(L, sizeof(EngineBox))) EngineBox(cls, o);
  CacheNew(L, cls, o);
}

void PushShared(lua_State* L, const ClassInfo* cls, void* raw, const void* identity, std::shared_ptr<void> owner,
                std::weak_ptr<void> life) {
  Runtime& rt = Runtime::Of(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, rt.identity);
  lua_pushlightuserdata(L, const_cast<void*>(identity));
  lua_rawget(L, -2);
  Box* b = ToBox(L, -1);
  // A borrowed record that is gone may share its address with a new one.
  if (b != nullptr && b->cls->kind == Kind::Shared && b->Get() != nullptr) {
    auto* sb = static_cast<SharedBox*>(b);
    const ClassInfo* before = b->cls;
    if (ReuseCached(L, b, cls)) {
      // If the proxy moved to a more derived class, `raw` must become the pointer for that class,
      // because later casts start from `cls`.
      if (b->cls != before) sb->raw = raw;
      // A proxy that only borrowed the record takes ownership when an owner is now offered; an
      // existing owner is kept.
      if (owner && !sb->owned) sb->owned = std::move(owner);
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  new (lua_newuserdata(L, sizeof(SharedBox))) SharedBox(cls, raw, std::move(owner), std::move(life));
  CacheNew(L, cls, identity);
}

// ---------------------------------------------------------------- declaring

ClassInfo& DeclareClass(lua_State* L, std::string_view fullName, std::type_index type, Kind kind, bool* created) {
  Runtime& rt = Runtime::Of(L);
  std::string full(fullName);
  if (created) *created = false;
  // Static classes are not entered in `byType`, and several may share typeid(void), so they are
  // found by name alone.
  if (kind != Kind::Static) {
    if (ClassInfo* ci = rt.Find(type)) {
      if (ci->fullName != full)
        throw std::logic_error("'" + full + "': the C++ type is already bound as '" + ci->fullName + "'");
      return *ci;
    }
  }
  auto named = rt.byName.find(full);
  if (named != rt.byName.end()) {
    // Declaring a static class again reopens it, so its members can be added from several places.
    if (kind == Kind::Static && named->second->kind == Kind::Static) return *named->second;
    Reject("'" + full + "'");
  }

  auto ci = std::make_unique<ClassInfo>();
  ci->fullName = full;
  size_t dot = full.rfind('.');
  ci->name = dot == std::string::npos ? full : full.substr(dot + 1);
  // A class nested in a bound class keeps its outer name in messages:
  // several outer classes may each hold a "FoldData".
  if (dot != std::string::npos) {
    auto outer = rt.byName.find(full.substr(0, dot));
    if (outer != rt.byName.end()) ci->name = outer->second->name + "." + ci->name;
  }
  ci->kind = kind;
  ci->type = type;

  // The class table scripts see, placed first: a taken name fails before
  // anything else is made.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushlightuserdata(L, &kClassTableKey);
  lua_pushlightuserdata(L, ci.get());
  lua_rawset(L, -3);
  SetClosure(L, "__index", Entry<StaticIndex>, ci.get());
  SetClosure(L, "__newindex", Entry<StaticNewIndex>, ci.get());
  HideMetatable(L);
  lua_setmetatable(L, -2);
  // PlaceAt consumes one copy of the table; the other stays for the registry reference.
  lua_pushvalue(L, -1);
  try {
    PlaceAt(L, full);
  } catch (...) {
    // Removes the remaining copy, so that the table, whose closures point to the ClassInfo about
    // to be freed, is no longer reachable.
    lua_pop(L, 1);
    throw;
  }
  ci->table = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_newtable(L);
  ci->members = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  ci->statics = luaL_ref(L, LUA_REGISTRYINDEX);

  if (kind != Kind::Static) {
    lua_newtable(L);
    lua_pushlightuserdata(L, &kClassKey);
    lua_pushlightuserdata(L, ci.get());
    lua_rawset(L, -3);
    SetClosure(L, "__index", Entry<InstanceIndex>, ci.get());
    SetClosure(L, "__newindex", Entry<InstanceNewIndex>, ci.get());
    SetClosure(L, "__tostring", Entry<BoxToString>, ci.get());
    lua_pushliteral(L, "__gc");
    lua_pushcfunction(L, BoxGc);
    lua_rawset(L, -3);
    HideMetatable(L);
    ci->metatable = luaL_ref(L, LUA_REGISTRYINDEX);
    rt.byType[type] = ci.get();
  }
  rt.byName[full] = ci.get();
  // Each ClassInfo is held by a unique_ptr, so the raw pointers given to Lua, the maps and derived
  // classes stay valid when this vector grows.
  rt.classes.push_back(std::move(ci));
  if (created) *created = true;
  return *rt.classes.back();
}

// Adding the same base twice has no effect. Base and derived class must be of one kind, because
// engine and shared proxies use different box types.
void AddBase(ClassInfo& ci, const ClassInfo& base, void* (*up)(void*)) {
  for (const auto& b : ci.bases)
    if (b.base == &base) return;
  if (base.kind != ci.kind) throw std::logic_error(ci.fullName + ": its base " + base.fullName + " is another kind");
  ci.bases.push_back({&base, up});
}

Callable& ClassCallable(lua_State* L, ClassInfo& ci, Place where, std::string_view name) {
  // The prefix keeps places apart, so ":Get" and ".Get" are separate callables. Asking for an
  // existing key returns its Callable, which is how a repeated name gains an overload.
  std::string key = (where == Place::Method ? ":" : where == Place::Static ? "." : "@") + std::string(name);
  auto it = ci.callables.find(key);
  if (it != ci.callables.end()) return *it->second;

  std::string member = ci.name + PlaceSeparator(where) + std::string(name);
  int tableRef = ci.table;
  if (where == Place::Method) {
    if (ci.kind == Kind::Static) throw std::logic_error(member + ": a static class has no methods");
    // An earlier method of this name was returned above, so an entry found here is an accessor.
    if (Has(L, ci.members, name)) Reject(member);
    tableRef = ci.members;
  } else if (where == Place::Static) {
    if (Has(L, ci.statics, name) || Has(L, ci.table, name)) Reject(member);
  } else {
    if (ci.kind == Kind::Static) throw std::logic_error(member + ": a static class has no instances");
    // These entries carry the proxy's own working, such as member lookup and running the box's
    // destructor, so a class cannot replace them.
    if (name == "__index" || name == "__newindex" || name == "__gc" || name == "__metatable" || name == "__mode")
      throw std::logic_error(member + ": the binding layer owns this metamethod");
    tableRef = ci.metatable;
  }

  auto c = std::make_unique<Callable>();
  c->name = member;
  // `self` stays null for statics and metamethods, so Invoke skips the self check and passes all
  // stack values as arguments.
  if (where == Place::Method) c->self = &ci;
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushlightuserdata(L, c.get());
  lua_pushcclosure(L, Entry<CallLight>, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  Callable& ref = *c;
  ci.callables[key] = c.get();
  ci.ownedCallables.push_back(std::move(c));
  return ref;
}

Callable& FreeCallable(lua_State* L, std::string_view dottedName) {
  Runtime& rt = Runtime::Of(L);
  std::string key(dottedName);
  auto it = rt.functions.find(key);
  if (it != rt.functions.end()) return *it->second;
  auto c = std::make_unique<Callable>();
  c->name = key;
  lua_pushlightuserdata(L, c.get());
  lua_pushcclosure(L, Entry<CallLight>, 1);
  // Placed before anything is recorded: if the name is taken, this throws, the closure is already
  // popped and the Callable is freed with no pointer left in the maps.
  PlaceAt(L, dottedName);
  Callable& ref = *c;
  rt.functions[key] = c.get();
  rt.ownedFunctions.push_back(std::move(c));
  return ref;
}

void AddAccessor(lua_State* L, ClassInfo& ci, bool isStatic, std::string_view name, std::unique_ptr<Accessor> a) {
  int tableRef = isStatic ? ci.statics : ci.members;
  // A static accessor must also be absent from the class table, because a raw entry there would be
  // found first and __index would never reach the accessor.
  if (Has(L, tableRef, name) || (isStatic && Has(L, ci.table, name))) Reject(a->name);
  if (!isStatic && ci.kind == Kind::Static) throw std::logic_error(a->name + ": a static class has no instances");
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushlightuserdata(L, a.get());
  lua_rawset(L, -3);
  lua_pop(L, 1);
  ci.accessors.push_back(std::move(a));
}

void RegisterEnum(lua_State* L, std::string_view fullName, std::type_index type,
                  const std::vector<std::pair<std::string, double>>& values) {
  Runtime& rt = Runtime::Of(L);
  if (rt.enumNames.count(type)) Reject("the enumeration '" + std::string(fullName) + "'");
  std::string full(fullName);
  size_t dot = full.rfind('.');
  std::string name = dot == std::string::npos ? full : full.substr(dot + 1);

  lua_newtable(L);  // the enum table
  lua_newtable(L);  // value -> name
  // Fills both directions: {"Red", 1} stores Red = 1 in the enum table and 1 = "Red" in the
  // reverse one. If two names share a value, the later one is what NameOf returns.
  for (const auto& [n, v] : values) {
    lua_pushlstring(L, n.data(), n.size());
    lua_pushnumber(L, v);
    lua_rawset(L, -4);
    lua_pushnumber(L, v);
    lua_pushlstring(L, n.data(), n.size());
    lua_rawset(L, -3);
  }
  lua_pushliteral(L, "IntToEnum");
  lua_pushvalue(L, -2);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, Entry<EnumIntToEnum>, 2);
  lua_rawset(L, -4);
  lua_pushliteral(L, "NameOf");
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, Entry<EnumNameOf>, 1);
  lua_rawset(L, -4);
  // The reverse table lives on as an upvalue of the two functions just stored.
  lua_pop(L, 1);

  lua_newtable(L);
  lua_pushliteral(L, "__index");
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, Entry<EnumMissing>, 1);
  lua_rawset(L, -3);
  lua_pushliteral(L, "__newindex");
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, Entry<EnumNoNewValue>, 1);
  lua_rawset(L, -3);
  HideMetatable(L);
  lua_setmetatable(L, -2);
  // The type is recorded only after the name was free, so a failed placement does not mark the
  // enumeration as bound.
  PlaceAt(L, full);
  rt.enumNames[type] = name;
}

}  // namespace detail

// ---------------------------------------------------------------- registry

namespace {
struct Binders {
  int next = 0;  // not reset: an id from before a reset never names a later binder
  std::vector<std::pair<int, Registry::Binder>> list;
  std::vector<std::pair<int, Registry::BindFunction>> once;  // what AddOnce added, by id
};
// A local static is built on first use, so binders can be added during static initialisation
// whatever the order of source files.
Binders& TheBinders() {
  static Binders b;
  return b;
}
// The variable exists for its initialiser, which hooks the clearing of both lists into the global
// reset at program start.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("lua::Registry", [] {
  TheBinders().list.clear();
  TheBinders().once.clear();
});
}  // namespace

int Registry::Add(Binder binder) {
  auto& b = TheBinders();
  // The increment comes first, so ids start at 1.
  b.list.emplace_back(++b.next, std::move(binder));
  return b.next;
}

void Registry::AddOnce(std::initializer_list<BindFunction> binders) {
  auto& b = TheBinders();
  for (BindFunction f : binders) {
    bool added = std::any_of(b.once.begin(), b.once.end(), [f](const auto& e) { return e.second == f; });
    // Both lists hold the same id, so Remove can drop the binder from each and AddOnce will accept
    // the function again.
    if (!added) b.once.emplace_back(Add(f), f);
  }
}

void Registry::Remove(int id) {
  auto& b = TheBinders();
  std::erase_if(b.list, [id](const auto& e) { return e.first == id; });
  std::erase_if(b.once, [id](const auto& e) { return e.first == id; });
}

void Registry::Apply(LuaState& state) {
  // Called for its effect: the first call on a state installs the built-in types, so binders can
  // rely on them.
  detail::Runtime::Of(state.L());
  auto binders = TheBinders().list;  // a binder may register more for later states
  for (const auto& [id, binder] : binders) {
    LuaState::StackGuard guard(state.L(), 0);  // a binder leaves the stack as it found it
    binder(state);
  }
}

std::optional<BoundClass> FindBoundClass(LuaState& state, std::string_view fullName) {
  auto& byName = detail::Runtime::Of(state.L()).byName;
  auto it = byName.find(std::string(fullName));
  if (it == byName.end()) return std::nullopt;
  return BoundClass{it->second->fullName, it->second->type};
}

std::vector<std::string> BoundClassNames(LuaState& state) {
  std::vector<std::string> names;
  for (const auto& [name, info] : detail::Runtime::Of(state.L()).byName) names.push_back(name);
  // Sorting here makes the result independent of the map's own order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::lua
