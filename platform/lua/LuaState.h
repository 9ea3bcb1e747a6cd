#pragma once
// The one Lua state of the process (LuaJIT, the Lua 5.1 interface), with
// references to Lua values that C++ keeps, protected calls that turn Lua
// errors into exceptions, dotted-name lookup and a script-search hook.
// Main thread only.

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform::lua {

// A Lua error raised inside a call from C++: what() is the Lua error text;
// traceback() the stack where it was raised.
class LuaException : public std::runtime_error {
 public:
  LuaException(std::string message, std::string traceback)
      : std::runtime_error(std::move(message)), traceback_(std::move(traceback)) {}
  const std::string& traceback() const { return traceback_; }

 private:
  std::string traceback_;
};

class LuaState;

// A Lua value held in the registry for C++. Copies are one reference: the
// registry slot goes with the last copy, or for every copy at once by
// Release() or when the state is disposed; a released reference pushes nil.
class LuaRef {
 public:
  LuaRef() = default;
  bool valid() const;
  int type() const;  // LUA_TNIL when released
  void Push(lua_State* L) const;
  LuaState* state() const;
  // Push for a reference already known to be valid on L.
  void PushUnchecked(lua_State* L) const;
  void Release();
  bool operator==(const LuaRef& o) const { return box_ == o.box_; }

 protected:
  friend class LuaState;
  struct Box;
  std::shared_ptr<Box> box_;
};

class LuaFunction : public LuaRef {
 public:
  LuaFunction() = default;
  explicit LuaFunction(LuaRef r) : LuaRef(std::move(r)) {}
  template <class... A>
  void Call(const A&... args) const;
  template <class... A>
  auto CallResult(const A&... args) const;
  // The same call without collecting a traceback on error: for callers on a
  // per-frame path, where the message handler would cost more than the call.
  template <class... A>
  void CallFast(const A&... args) const;
};

class LuaTable : public LuaRef {
 public:
  LuaTable() = default;
  explicit LuaTable(LuaRef r) : LuaRef(std::move(r)) {}
};

// A Lua value read back into C++: nil, boolean, number, string (bytes), or
// a reference for anything else (tables, functions, userdata).
using LuaValue = std::variant<std::monostate, bool, double, std::string, LuaRef>;

class LuaState {
 public:
  // Reads a script by name for require, DoFile, dofile and loadfile; nullopt
  // when there is none.
  using FileLoader = std::function<std::optional<std::string>(std::string_view name)>;

  // When the class bindings (Registry::Apply) are made: as the state is
  // created, or by the owner, who then calls Registry::Apply once itself, for
  // example after opening native modules that must come first.
  enum class Bindings { AtCreation, ByOwner };

  explicit LuaState(Bindings bindings = Bindings::AtCreation);
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  lua_State* L() const { return L_; }
  bool disposed() const { return L_ == nullptr; }
  // Closes the state; every reference taken from it reads as released.
  void Dispose();

  void SetFileLoader(FileLoader loader) { loader_ = std::move(loader); }
  const FileLoader& fileLoader() const { return loader_; }

  // Runs code; a syntax or run-time error throws LuaException.
  void DoString(std::string_view code, std::string_view chunkName = "=string");
  // Runs the script the file loader finds; a missing script throws too.
  void DoFile(std::string_view name);

  // "Module.func" (any depth) from the globals; an empty reference when a
  // part is missing or the value is not a function, logged when logMiss.
  LuaFunction GetFunction(std::string_view dottedName, bool logMiss = true);
  LuaTable GetTable(std::string_view dottedName, bool logMiss = true);

  // Pops the value on top of the stack into a reference.
  LuaRef PopRef();
  LuaValue ToValue(int index);

  // A full collection.
  void Collect();
  int MemoryKB() const;

  // Calls the function on the stack below `nargs` arguments under a message
  // handler; pops them and leaves `nresults` results. Throws LuaException.
  void PCall(int nargs, int nresults, bool traceback = true);

  // The LuaState that owns a lua_State (for C functions).
  static LuaState* From(lua_State* L);

 private:
  void InstallScriptSearch();
  static int Searcher(lua_State* L);
  static int LuaDoFile(lua_State* L);
  static int LuaLoadFile(lua_State* L);
  enum class LoadResult { Loaded, Missing, Broken };
  // Pushes the compiled chunk, or an error message.
  LoadResult LoadScript(std::string_view name);
  void Lookup(std::string_view dottedName);  // pushes the value or nil

  lua_State* L_ = nullptr;
  int handlerRef_ = LUA_NOREF;
  FileLoader loader_;
  std::shared_ptr<bool> alive_;  // shared with the reference boxes
};

// ---- Pushing C++ values.
inline void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
inline void Push(lua_State* L, std::monostate) { lua_pushnil(L); }
inline void Push(lua_State* L, bool b) { lua_pushboolean(L, b); }
inline void Push(lua_State* L, double d) { lua_pushnumber(L, d); }
inline void Push(lua_State* L, float f) { lua_pushnumber(L, static_cast<double>(f)); }
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
inline void Push(lua_State* L, T v) {
  lua_pushnumber(L, static_cast<double>(v));
}
inline void Push(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }
inline void Push(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }
inline void Push(lua_State* L, const char* s) {
  if (s)
    lua_pushstring(L, s);
  else
    lua_pushnil(L);
}
inline void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
void Push(lua_State* L, const LuaValue& v);

// The binding layer's conversion trait (Convert.h): values of bound C++ types
// (engine objects, shared records, std::any...) cross through it.
template <class T>
struct Convert;

// One argument of a call into Lua: the plain forms above, or the binding
// layer's conversion for everything else. Pointers never take the boolean
// form.
template <class T>
void PushArg(lua_State* L, const T& v) {
  if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, const char*> && !std::is_same_v<T, char*>) {
    Convert<T>::Push(L, v);
  } else if constexpr (requires { platform::lua::Push(L, v); }) {
    platform::lua::Push(L, v);
  } else {
    Convert<T>::Push(L, v);
  }
}

template <class... A>
void LuaFunction::Call(const A&... args) const {
  LuaState* s = state();
  if (s == nullptr) return;
  lua_State* L = s->L();
  PushUnchecked(L);
  (PushArg(L, args), ...);
  s->PCall(static_cast<int>(sizeof...(A)), 0);
}

template <class... A>
void LuaFunction::CallFast(const A&... args) const {
  LuaState* s = state();
  if (s == nullptr) return;
  lua_State* L = s->L();
  PushUnchecked(L);
  (PushArg(L, args), ...);
  s->PCall(static_cast<int>(sizeof...(A)), 0, false);
}

template <class... A>
auto LuaFunction::CallResult(const A&... args) const {
  LuaState* s = state();
  if (s == nullptr) return LuaValue{};
  lua_State* L = s->L();
  PushUnchecked(L);
  (PushArg(L, args), ...);
  s->PCall(static_cast<int>(sizeof...(A)), 1);
  LuaValue v = s->ToValue(-1);
  lua_pop(L, 1);
  return v;
}

}  // namespace platform::lua
