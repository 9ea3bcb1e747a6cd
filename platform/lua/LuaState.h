#pragma once
// The one Lua state of the process (LuaJIT, the Lua 5.1 interface), with
// references to Lua values that C++ keeps, protected calls that turn Lua
// errors into exceptions, dotted-name lookup, a script-search hook and the
// stack guard. Calls and table accesses convert through Convert.h, which
// this header includes at its end. Main thread only.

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
#include <vector>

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

  // The value as T through Convert<T>, as LuaTable::TryGet reads a field:
  // nullopt when it does not convert or the reference is released.
  template <class T>
  std::optional<T> TryAs() const;

 protected:
  friend class LuaState;
  struct Box;
  std::shared_ptr<Box> box_;
};

// A Lua value read back into C++: nil, boolean, number, string (bytes), or
// a reference for anything else (tables, functions, userdata).
using LuaValue = std::variant<std::monostate, bool, double, std::string, LuaRef>;

// A Lua function held for C++. Every call converts its arguments through the
// binding layer (Convert<T>, as bound functions and delegates do), reserves
// the stack it needs and leaves the stack as it found it, also when an
// argument cannot convert or Lua raises. A call through a released reference
// does nothing (and gives nil).
class LuaFunction : public LuaRef {
 public:
  LuaFunction() = default;
  explicit LuaFunction(LuaRef r) : LuaRef(std::move(r)) {}
  template <class... A>
  void Call(const A&... args) const;
  // The first result, read back as a LuaValue.
  template <class... A>
  LuaValue CallResult(const A&... args) const;
  // Every result, in order, each read back as a LuaValue (none for a
  // released function).
  template <class... A>
  std::vector<LuaValue> CallResults(const A&... args) const;
  // The same call without collecting a traceback on error: for callers on a
  // per-frame path, where the message handler would cost more than the call.
  template <class... A>
  void CallFast(const A&... args) const;
};

// A Lua table held for C++. Reads and writes are raw (no metamethods: an
// error raised by one would unwind through C++ frames) and convert through
// Convert<T>; none leaves anything on the stack.
class LuaTable : public LuaRef {
 public:
  LuaTable() = default;
  explicit LuaTable(LuaRef r) : LuaRef(std::move(r)) {}

  // A live reference to a table (a LuaTable made from any LuaRef may hold
  // something else).
  bool isTable() const { return type() == LUA_TTABLE; }

  // t[key] as T: a missing key reads as nil (so an optional gives nullopt).
  // Throws LuaException when the value does not convert or this is no table.
  template <class T>
  T Get(std::string_view key) const;
  template <class T>
  T Get(int index) const;
  // The same, but nullopt instead of an exception.
  template <class T>
  std::optional<T> TryGet(std::string_view key) const;
  template <class T>
  std::optional<T> TryGet(int index) const;

  // #t, without metamethods; 0 when this is no table.
  int Length() const;
  // t[1] .. t[#t], each as T; throws LuaException naming the first element
  // that does not convert.
  template <class T>
  std::vector<T> Array() const;
  // Every entry, key and value, in the order Lua's next gives them (no order
  // of its own); nothing when this is no table.
  std::vector<std::pair<LuaValue, LuaValue>> Entries() const;

  template <class T>
  void Set(std::string_view key, const T& value) const;
  template <class T>
  void Set(int index, const T& value) const;
};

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

  // The globals table (_G).
  LuaTable Globals();
  // A new empty table.
  LuaTable NewTable();

  // Calls the function on the stack below `nargs` arguments under a message
  // handler; pops them and leaves `nresults` results. Throws LuaException.
  void PCall(int nargs, int nresults, bool traceback = true);

  // Scoped stack discipline for C++ code that works on a Lua stack: makes
  // room for `slots` more values (LuaException when the stack cannot grow)
  // and, when it goes, puts the top back where it found it, whatever
  // happened in between (a value that did not convert, a Lua error, an early
  // return). Every call into Lua and every table access runs under one.
  class StackGuard {
   public:
    StackGuard(lua_State* L, int slots) : L_(L), top_(lua_gettop(L)) {
      if (!lua_checkstack(L, slots)) throw LuaException("Lua stack overflow", "");
    }
    ~StackGuard() {
      if (!balanced_) lua_settop(L_, top_);
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    int top() const { return top_; }
    // For a path that has, by construction, left the stack as it found it
    // (a protected call without results that returned): skips the reset on
    // the way out, which a per-frame call would feel. Any exception thrown
    // before still restores.
    void Balanced() { balanced_ = true; }

   private:
    lua_State* L_;
    int top_;
    bool balanced_ = false;
  };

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

}  // namespace platform::lua

// The conversions every call and table access above goes through, and the
// definitions of those templates.
#include "platform/lua/Convert.h"
