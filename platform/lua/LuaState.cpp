/*
 * Owns a Lua state and keeps C++ references into it valid or harmlessly empty. Values held by C++
 * sit in the Lua registry behind a LuaRef, whose shared alive flag tells it whether the state
 * still exists. Calls go through PCall, which turns Lua errors into LuaException, with a traceback
 * when one was asked for. Scripts named in require, dofile and loadfile come through the loader,
 * by way of LoadScript. The constructor sets up the handler, the back pointer and the script
 * search before it applies the class bindings, since those may rely on them.
 */
#include "platform/lua/LuaState.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/lua/Bind.h"

namespace platform::lua {

namespace {
// Registry key of the owning LuaState (a light userdata).
char kStateKey;

// Runs at the point of the error, before the stack unwinds, which is the only time a traceback can
// be taken. It returns the message and leaves the trace in the registry, where PCall picks it up.
int MessageHandler(lua_State* L) {
  // Keep the error value as it is; the traceback goes in a second slot the
  // caller reads from the registry.
  const char* msg = lua_tostring(L, 1);
  if (msg == nullptr) {
    // A table or userdata error may describe itself through __tostring; if that gives no string,
    // the type name stands in.
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
      lua_replace(L, 1);
    } else {
      lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
      lua_replace(L, 1);
    }
  }
  lua_getglobal(L, "debug");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "traceback");
    if (lua_isfunction(L, -1)) {
      lua_pushliteral(L, "");
      // Level 1 would be this handler, so the trace starts at 2, with the function that raised the
      // error.
      lua_pushinteger(L, 2);
      lua_call(L, 2, 1);
      lua_setfield(L, LUA_REGISTRYINDEX, "vexor.traceback");
    } else {
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  // Drops whatever the steps above left behind, so that the message in slot 1 is the result.
  lua_settop(L, 1);
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- references

struct LuaRef::Box {
  // May be followed only while *alive is true; after Dispose it leads to a state that is closed or
  // destroyed.
  LuaState* state = nullptr;
  std::shared_ptr<bool> alive;
  int ref = LUA_NOREF;
  // Gives the registry slot back, unless the state has been disposed or Release has already done
  // so.
  ~Box() {
    if (alive && *alive && ref != LUA_NOREF) luaL_unref(state->L(), LUA_REGISTRYINDEX, ref);
  }
  // A reference to nil is LUA_REFNIL and counts as not live, so popping nil gives an invalid
  // LuaRef.
  bool live() const { return alive && *alive && ref != LUA_NOREF && ref != LUA_REFNIL; }
};

bool LuaRef::valid() const { return box_ && box_->live(); }

int LuaRef::type() const {
  if (!valid()) return LUA_TNIL;
  lua_State* L = box_->state->L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, box_->ref);
  int t = lua_type(L, -1);
  lua_pop(L, 1);
  return t;
}

// A reference that is invalid or belongs to another state pushes nil, so exactly one value is
// pushed in every case.
void LuaRef::Push(lua_State* L) const {
  // L may be a coroutine of the state: the registry is shared with it.
  if (valid() && (box_->state->L() == L || LuaState::From(L) == box_->state))
    lua_rawgeti(L, LUA_REGISTRYINDEX, box_->ref);
  else
    lua_pushnil(L);
}

LuaState* LuaRef::state() const { return valid() ? box_->state : nullptr; }

// For callers that have already checked valid() and use the state's own registry; it does not test
// box_.
void LuaRef::PushUnchecked(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, box_->ref); }

void LuaRef::Release() {
  if (box_ && box_->live()) {
    luaL_unref(box_->state->L(), LUA_REGISTRYINDEX, box_->ref);
    // Marks the slot as given back, so the destructor does not free it a second time, when it may
    // already hold another value.
    box_->ref = LUA_NOREF;
  }
}

int LuaTable::Length() const {
  if (!valid()) return 0;
  lua_State* L = box_->state->L();
  LuaState::StackGuard guard(L, 1);
  PushUnchecked(L);
  return lua_istable(L, -1) ? static_cast<int>(lua_objlen(L, -1)) : 0;
}

// Returns a snapshot in the order of lua_next, which is unspecified. Nested tables and functions
// come back as references, not copies.
std::vector<std::pair<LuaValue, LuaValue>> LuaTable::Entries() const {
  std::vector<std::pair<LuaValue, LuaValue>> out;
  if (!valid()) return out;
  LuaState* state = box_->state;
  lua_State* L = state->L();
  // The four slots are the table, the key, the value and the copy ToValue pushes for a reference.
  LuaState::StackGuard guard(L, 4);
  PushUnchecked(L);
  if (!lua_istable(L, -1)) return out;
  const int t = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, t) != 0) {
    // ToValue reads copies: a number key read as text would confuse lua_next.
    LuaValue value = state->ToValue(-1);
    LuaValue key = state->ToValue(-2);
    out.emplace_back(std::move(key), std::move(value));
    // Takes off the value and keeps the key, which lua_next needs to find the next entry.
    lua_pop(L, 1);
  }
  return out;
}

// ---------------------------------------------------------------- state

LuaState::LuaState(Bindings bindings) : alive_(std::make_shared<bool>(true)) {
  L_ = luaL_newstate();
  if (L_ == nullptr) throw std::runtime_error("cannot create a Lua state");
  luaL_openlibs(L_);
  lua_pushcfunction(L_, MessageHandler);
  handlerRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  // The pointer to this object is stored in the registry, which coroutines share, so From works
  // from any of their stacks too.
  lua_pushlightuserdata(L_, &kStateKey);
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  InstallScriptSearch();
  // With ByOwner the class bindings are left for the owner to apply.
  if (bindings == Bindings::ByOwner) return;
  try {
    Registry::Apply(*this);  // the class bindings exist as soon as the state does
  } catch (...) {
    // The destructor does not run when a constructor throws, so the Lua state has to be closed
    // here.
    Dispose();
    throw;
  }
}

LuaState::~LuaState() { Dispose(); }

// May be called more than once; the destructor calls it again and finds L_ null.
void LuaState::Dispose() {
  if (L_ == nullptr) return;
  *alive_ = false;  // references stop touching the registry before it goes
  lua_close(L_);
  L_ = nullptr;
}

LuaState* LuaState::From(lua_State* L) {
  lua_pushlightuserdata(L, &kStateKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* s = static_cast<LuaState*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return s;
}

// Expects the function and its nargs arguments on top of the stack. On success they are replaced
// by the results; on failure the error is popped and thrown, so the stack is balanced either way.
void LuaState::PCall(int nargs, int nresults, bool traceback) {
  if (!traceback) {
    // No handler runs here, so an error value that is neither string nor number becomes "unknown
    // Lua error".
    if (lua_pcall(L_, nargs, nresults, 0) != 0) {
      std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "unknown Lua error";
      lua_pop(L_, 1);
      throw LuaException(std::move(message), "");
    }
    return;
  }
  // With 5 values on the stack and 2 arguments the function is in slot 3. The handler is inserted
  // there, the function moves to 4, and removing slot 3 afterwards leaves only the results or the
  // message.
  int base = lua_gettop(L_) - nargs;  // the function's slot
  // The handler is made once (a fresh C closure per call would allocate on
  // every call into Lua).
  lua_rawgeti(L_, LUA_REGISTRYINDEX, handlerRef_);
  lua_insert(L_, base);
  int rc = lua_pcall(L_, nargs, nresults, base);
  lua_remove(L_, base);
  if (rc != 0) {
    std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "unknown Lua error";
    lua_pop(L_, 1);
    std::string trace;
    lua_getfield(L_, LUA_REGISTRYINDEX, "vexor.traceback");
    if (const char* tb = lua_tostring(L_, -1)) trace = tb;
    lua_pop(L_, 1);
    // Cleared after reading, so a later error that records no trace cannot show this one.
    lua_pushnil(L_);
    lua_setfield(L_, LUA_REGISTRYINDEX, "vexor.traceback");
    throw LuaException(std::move(message), std::move(trace));
  }
}

void LuaState::DoString(std::string_view code, std::string_view chunkName) {
  std::string name(chunkName);
  if (luaL_loadbuffer(L_, code.data(), code.size(), name.c_str()) != 0) {
    std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "syntax error";
    lua_pop(L_, 1);
    // A chunk that does not compile never ran, so there is no trace to attach.
    throw LuaException(std::move(message), "");
  }
  PCall(0, 0);
}

// Leaves exactly one value on the stack: the compiled chunk when Loaded, otherwise a message. The
// chunk is not run, and callers must consume the value in every case.
LuaState::LoadResult LuaState::LoadScript(std::string_view name) {
  std::optional<std::string> code;
  if (loader_) code = loader_(name);
  if (!code) {
    lua_pushfstring(L_, "cannot find script '%s'", std::string(name).c_str());
    return LoadResult::Missing;
  }
  // The leading @ tells Lua that the chunk name is a file name, so messages show it as name:line.
  std::string chunk = "@" + std::string(name);
  if (luaL_loadbuffer(L_, code->data(), code->size(), chunk.c_str()) != 0) return LoadResult::Broken;
  return LoadResult::Loaded;
}

void LuaState::DoFile(std::string_view name) {
  if (LoadScript(name) != LoadResult::Loaded) {
    std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "cannot load script";
    lua_pop(L_, 1);
    throw LuaException(std::move(message), "");
  }
  PCall(0, 0);
}

// require: after package.preload, scripts come only through the file loader;
// the searchers that read package.path and package.cpath from disk are gone.
int LuaState::Searcher(lua_State* L) {
  // A C function receives only the lua_State, so the owner is found through the registry.
  LuaState* self = From(L);
  std::string name = luaL_checkstring(L, 1);
  if (!self->loader_) {
    lua_pushfstring(L, "\n\tno script loader for '%s'", name.c_str());
    return 1;
  }
  switch (self->LoadScript(name)) {
    case LoadResult::Loaded: return 1;
    case LoadResult::Broken: return lua_error(L);  // a script that does not compile is no "not found"
    case LoadResult::Missing: break;
  }
  // Nothing under that name: tell require why, in its own message form.
  lua_pushfstring(L, "\n\t%s", lua_tostring(L, -1));
  return 1;
}

int LuaState::LuaDoFile(lua_State* L) {
  LuaState* self = From(L);
  std::string name = luaL_checkstring(L, 1);
  int top = lua_gettop(L);
  if (self->LoadScript(name) != LoadResult::Loaded) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  // With one argument top is 1; a script that returns two values leaves the stack at 3, and 3 - 1
  // = 2 results go back to the caller.
  return lua_gettop(L) - top;
}

int LuaState::LuaLoadFile(lua_State* L) {
  LuaState* self = From(L);
  std::string name = luaL_checkstring(L, 1);
  if (self->LoadScript(name) != LoadResult::Loaded) {
    // Puts nil below the message, giving the usual pair of nil and error text instead of raising
    // an error.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  return 1;
}

void LuaState::InstallScriptSearch() {
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "loaders");
  // loaders[1] is the preload searcher; put ours second and drop the rest.
  lua_pushcfunction(L_, Searcher);
  lua_rawseti(L_, -2, 2);
  // The standard list has four searchers: slot 2 is overwritten above, then 4 and 3 are cleared,
  // from the end so that the list never has a hole.
  for (int i = static_cast<int>(lua_objlen(L_, -1)); i > 2; --i) {
    lua_pushnil(L_);
    lua_rawseti(L_, -2, i);
  }
  lua_pop(L_, 2);
  lua_pushcfunction(L_, LuaDoFile);
  lua_setglobal(L_, "dofile");
  lua_pushcfunction(L_, LuaLoadFile);
  lua_setglobal(L_, "loadfile");
}

// Leaves exactly one value on the stack. For "a.b" it reads a from the globals, then b from a. If
// a is not a table the result is nil, so a broken path looks the same as a missing name.
void LuaState::Lookup(std::string_view dottedName) {
  lua_pushvalue(L_, LUA_GLOBALSINDEX);
  size_t start = 0;
  while (true) {
    size_t dot = dottedName.find('.', start);
    std::string part(dottedName.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (!lua_istable(L_, -1)) {
      lua_pop(L_, 1);
      lua_pushnil(L_);
      return;
    }
    lua_getfield(L_, -1, part.c_str());
    // Removes the table just read from, so that only the newest value stays.
    lua_remove(L_, -2);
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

// Moves the top value into the registry and pops it. The box shares the alive flag of the state,
// which is how references learn of Dispose.
LuaRef LuaState::PopRef() {
  LuaRef r;
  r.box_ = std::make_shared<LuaRef::Box>();
  r.box_->state = this;
  r.box_->alive = alive_;
  r.box_->ref = luaL_ref(L_, LUA_REGISTRYINDEX);
  return r;
}

// Returns an empty reference on a miss, logged only if logMiss is set. A table with a __call
// metamethod is not a function here and counts as a miss.
LuaFunction LuaState::GetFunction(std::string_view dottedName, bool logMiss) {
  Lookup(dottedName);
  if (!lua_isfunction(L_, -1)) {
    lua_pop(L_, 1);
    if (logMiss) LogSink::Write(LogType::Error, "Lua function " + std::string(dottedName) + " not exists");
    return {};
  }
  return LuaFunction(PopRef());
}

LuaTable LuaState::GetTable(std::string_view dottedName, bool logMiss) {
  Lookup(dottedName);
  if (!lua_istable(L_, -1)) {
    lua_pop(L_, 1);
    if (logMiss) LogSink::Write(LogType::Error, "Lua table " + std::string(dottedName) + " not exists");
    return {};
  }
  return LuaTable(PopRef());
}

LuaTable LuaState::Globals() {
  StackGuard guard(L_, 1);
  // The globals table has a pseudo-index in place of a stack slot, so a copy is pushed for PopRef
  // to take.
  lua_pushvalue(L_, LUA_GLOBALSINDEX);
  return LuaTable(PopRef());
}

LuaTable LuaState::NewTable() {
  StackGuard guard(L_, 1);
  lua_newtable(L_);
  return LuaTable(PopRef());
}

// Leaves the stack as it was. The type is tested first, so a number is never turned into text in
// place, which Entries depends on for its keys.
LuaValue LuaState::ToValue(int index) {
  switch (lua_type(L_, index)) {
    case LUA_TNIL:
    case LUA_TNONE: return std::monostate{};
    case LUA_TBOOLEAN: return lua_toboolean(L_, index) != 0;
    case LUA_TNUMBER: return lua_tonumber(L_, index);
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L_, index, &len);
      // Built with the length, so zeros inside a Lua string survive.
      return std::string(s, len);
    }
    // Tables, functions, userdata and threads stay in Lua. The pushed copy is what PopRef
    // consumes, so the original keeps its slot.
    default: lua_pushvalue(L_, index); return PopRef();
  }
}

void LuaState::Collect() { lua_gc(L_, LUA_GCCOLLECT, 0); }
int LuaState::MemoryKB() const { return lua_gc(L_, LUA_GCCOUNT, 0); }

}  // namespace platform::lua
