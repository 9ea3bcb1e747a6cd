#pragma once
// The run-time side of the class bindings: what a bound object looks like in
// its userdata, what the layer knows of each bound class, and the callables
// behind bound functions. Convert.h and Bind.h build on it; scripts never see
// these names.

#include <lua.hpp>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace platform::lua {

class LuaState;

// A Lua error raised by the binding layer with its whole message; the
// boundary puts the script position in front before raising it in Lua.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

// A value of the wrong kind for one conversion ("string expected, got nil").
// Whoever asked for the conversion says which argument or field it was.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Kind {
  Engine,  // platform::Object and derived: weak handle, nil once destroyed
  Shared,  // records held by std::shared_ptr
  Value,   // copied in and out (vectors, colours)
  Static,  // a class table with static members only
};

struct ClassInfo;

// Marks a userdata as a Box even if a script hands over some other userdata
// that it dressed in a bound metatable through the debug library.
inline constexpr uint32_t kBoxMagic = 0x56424f58;

struct Box {
  explicit Box(const ClassInfo* c) : cls(c) {}
  virtual ~Box() { magic = 0; }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;
  // Non-null while the object may be used: the record or the value, or the
  // engine object until it is destroyed.
  virtual void* Get() = 0;
  virtual Object* Engine() { return nullptr; }

  const ClassInfo* cls;  // most derived bound class known for the object
  uint32_t magic = kBoxMagic;
};

struct EngineBox final : Box {
  EngineBox(const ClassInfo* c, Object* o) : Box(c), ref(o) {}
  void* Get() override { return ref.get(); }
  Object* Engine() override { return ref.get(); }
  Ref<Object> ref;
};

// A record, owned (Lua keeps it alive) or borrowed (Lua sees it only while
// its owner keeps it, and reads it as destroyed once the owner let it go).
struct SharedBox final : Box {
  SharedBox(const ClassInfo* c, void* p, std::shared_ptr<void> own, std::weak_ptr<void> life)
      : Box(c), raw(p), owned(std::move(own)), borrowed(std::move(life)) {}
  void* Get() override { return owned || !borrowed.expired() ? raw : nullptr; }
  // The record as cls's type, sharing its owner; empty once it is gone.
  std::shared_ptr<void> Share() const {
    if (owned) return std::shared_ptr<void>(owned, raw);
    std::shared_ptr<void> keep = borrowed.lock();
    return keep ? std::shared_ptr<void>(keep, raw) : nullptr;
  }
  void* raw;                     // the object as cls's type
  std::shared_ptr<void> owned;   // set when Lua shares the ownership
  std::weak_ptr<void> borrowed;  // the owner's, when Lua only borrows it
};

template <class T>
struct ValueBox final : Box {
  ValueBox(const ClassInfo* c, const T& v) : Box(c), value(v) {}
  void* Get() override { return &value; }
  T value;
};

// A field or property: get pushes one value; set reads the value at `value`.
struct Accessor {
  std::string name;  // "Order.route", for messages
  std::function<void(lua_State* L, int self)> get;
  std::function<void(lua_State* L, int self, int value)> set;  // empty when read-only
};

class Callable;

// One C++ signature of a bound function.
struct Overload {
  virtual ~Overload() = default;
  int minArgs = 0;
  int maxArgs = 0;
  std::string params;  // "(int32, string)"
  // 0 when the `n` arguments from `first` do not fit; otherwise higher fits closer.
  virtual int Score(lua_State* L, int first, int n) const = 0;
  // Converts, calls, pushes the results and returns their count.
  virtual int Call(lua_State* L, int first, int n, const Callable& c) const = 0;
};

// Everything bound under one Lua name: its overloads, chosen per call by
// argument count and then by how well the argument types fit.
class Callable {
 public:
  std::string name;                 // "Order:Describe" for methods, "Order.Make" otherwise
  const ClassInfo* self = nullptr;  // for methods: the class self must belong to
  std::vector<std::unique_ptr<Overload>> overloads;

  int Invoke(lua_State* L) const;
};

struct ClassInfo {
  std::string name;      // "LoaderItem"
  std::string fullName;  // "com.engine.massload.LoaderItem"
  Kind kind = Kind::Static;
  std::type_index type{typeid(void)};
  struct BaseLink {
    const ClassInfo* base;
    void* (*up)(void*);  // this class's pointer to the base's
  };
  std::vector<BaseLink> bases;

  int metatable = LUA_NOREF;  // of instances
  int members = LUA_NOREF;    // name -> method (function) or accessor (light userdata)
  int table = LUA_NOREF;      // the class table scripts see
  int statics = LUA_NOREF;    // name -> static accessor (light userdata)

  std::unordered_map<std::string, Callable*> callables;  // keyed ":m", ".s", "@__add"
  std::vector<std::unique_ptr<Callable>> ownedCallables;
  std::vector<std::unique_ptr<Accessor>> accessors;

  bool DerivesFrom(const ClassInfo* other) const;
  // `p`, a pointer to this class, as a pointer to `target`; nullptr if unrelated.
  void* CastTo(void* p, const ClassInfo* target) const;
};

// What the binding layer keeps per Lua state: the bound classes, the free
// functions, the identity table. Lives in a userdata of the registry and
// goes with the state.
class Runtime {
 public:
  // Creates the runtime and the built-in bindings on first use.
  static Runtime& Of(lua_State* L);

  ClassInfo* Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
  }

  LuaState* state = nullptr;
  int identity = LUA_NOREF;  // weak values: object address -> userdata
  std::unordered_map<std::type_index, ClassInfo*> byType;
  std::unordered_map<std::string, ClassInfo*> byName;
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::unordered_map<std::string, Callable*> functions;  // free functions by dotted name
  std::vector<std::unique_ptr<Callable>> ownedFunctions;
  std::unordered_map<std::type_index, std::string> enumNames;
  // How a std::any holding a bound type goes to Lua.
  std::unordered_map<std::type_index, std::function<void(lua_State*, const std::any&)>> anyPushers;
};

// The bound object at `idx`, or nullptr for anything else.
Box* ToBox(lua_State* L, int idx);
// For messages: a bound object's class name, else the Lua type name.
std::string TypeName(lua_State* L, int idx);
// The Lua name of a bound class or enum, else the C++ short name.
std::string NameOf(lua_State* L, const std::type_info& type);
[[noreturn]] void Mismatch(lua_State* L, int idx, std::string_view expected);

void PushEngine(lua_State* L, Object* o, std::type_index staticType);
bool IsInt64(lua_State* L, int idx);
// `raw` points at the object as `cls`'s type; `identity` is the object's
// address. With `owner` Lua shares the ownership; without, it borrows the
// object for as long as `life` has not expired. A record pushed both ways is
// one userdata, owned from the first owning push on.
void PushShared(lua_State* L, const ClassInfo* cls, void* raw, const void* identity, std::shared_ptr<void> owner,
                std::weak_ptr<void> life = {});

inline int AbsIndex(lua_State* L, int i) { return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1; }

// The built-in bindings every state gets (Convert.cpp, ValueTypes.cpp,
// LuaRoutineHost.cpp).
void InstallInt64(lua_State* L);
void BindValueTypes(LuaState& state);
void BindRoutineTypes(LuaState& state);

// Runs a C function body under a C++ try; on an exception leaves the Lua
// error message on the stack and returns -1.
int Protected(lua_State* L, int (*body)(lua_State*));

// The entry Lua calls: the raise happens here, after every C++ object of
// the body is gone.
template <int (*Body)(lua_State*)>
int Entry(lua_State* L) {
  int n = Protected(L, Body);
  if (n < 0) return lua_error(L);
  return n;
}

}  // namespace detail
}  // namespace platform::lua
