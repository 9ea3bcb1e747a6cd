#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/LogCapture.h"
#include "platform/lua/LuaState.h"
#include "platform/testing/TempDir.h"

using platform::lua::LuaException;
using platform::lua::LuaFunction;
using platform::lua::LuaState;
using platform::lua::LuaValue;

namespace {

class LuaStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lua.SetFileLoader([this](std::string_view name) -> std::optional<std::string> {
      auto it = scripts.find(std::string(name));
      if (it == scripts.end()) return std::nullopt;
      return it->second;
    });
  }
  LuaState lua;
  std::map<std::string, std::string> scripts;
  platform::LogCapture log;
};

TEST_F(LuaStateTest, CallsByDottedNameWithArgumentsAndResults) {
  lua.DoString("Mod = { Inner = { add = function(a, b) return a + b end }, hello = function(s) last = s end }");
  LuaFunction add = lua.GetFunction("Mod.Inner.add");
  ASSERT_TRUE(add.valid());
  LuaValue sum = add.CallResult(2, 3.5);
  EXPECT_EQ(std::get<double>(sum), 5.5);

  lua.GetFunction("Mod.hello").Call(std::string("bytes\0inside", 12));
  lua_getglobal(lua.L(), "last");
  size_t len = 0;
  lua_tolstring(lua.L(), -1, &len);
  EXPECT_EQ(len, 12u);
  lua_pop(lua.L(), 1);
  EXPECT_EQ(lua_gettop(lua.L()), 0) << "calls leave the stack as they found it";
}

TEST_F(LuaStateTest, MissesAreLoggedAndEmpty) {
  lua.DoString("Mod = { value = 5 }");
  for (const char* name : {"Nope.func", "Mod.missing", "Mod.value", "Mod.value.deeper"}) {
    log.Clear();
    EXPECT_FALSE(lua.GetFunction(name).valid()) << name;
    EXPECT_TRUE(log.Contains(name)) << name;
  }
  log.Clear();
  EXPECT_FALSE(lua.GetFunction("Nope.func", false).valid());
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(LuaStateTest, LuaErrorsBecomeExceptionsWithTheirText) {
  lua.DoString("function Fail() error('broken rule', 0) end function FailTable() error({}) end");
  try {
    lua.GetFunction("Fail").Call();
    FAIL() << "no exception";
  } catch (const LuaException& e) {
    EXPECT_STREQ(e.what(), "broken rule");
    EXPECT_NE(e.traceback().find("stack traceback"), std::string::npos);
  }
  EXPECT_THROW(lua.GetFunction("FailTable").Call(), LuaException);
  EXPECT_THROW(lua.DoString("this is not lua"), LuaException);
  EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST_F(LuaStateTest, ScriptsComeOnlyThroughTheLoader) {
  scripts["Main"] = "Main = { ran = true }; local m = require('Common/util'); Main.twice = m.twice(21)";
  scripts["Common/util"] = "return { twice = function(x) return x * 2 end }";
  scripts["Broken"] = "return {";
  lua.DoFile("Main");
  lua.DoString("assert(Main.ran and Main.twice == 42)");

  // A file on disk under package.path is never read.
  const platform::testing::TempDir dir;
  dir.Write("ondisk.lua", "return 1");
  lua.DoString("package.path = '" + (dir / "?.lua").string() + "'");
  try {
    lua.DoString("require('ondisk')");
    FAIL() << "a disk script was loaded";
  } catch (const LuaException& e) {
    EXPECT_NE(std::string(e.what()).find("cannot find script 'ondisk'"), std::string::npos) << e.what();
  }

  EXPECT_THROW(lua.DoString("require('Broken')"), LuaException);
  EXPECT_THROW(lua.DoFile("Missing"), LuaException);
  lua.DoString("assert(dofile('Common/util').twice(2) == 4); local f, err = loadfile('Missing'); assert(f == nil and err)");
}

TEST_F(LuaStateTest, ReferencesPushOntoTheStateCoroutines) {
  lua.DoString("function F() return 'held' end; Co = coroutine.create(function() end)");
  LuaFunction f = lua.GetFunction("F");
  lua_getglobal(lua.L(), "Co");
  lua_State* co = lua_tothread(lua.L(), -1);
  f.Push(co);
  EXPECT_EQ(lua_type(co, -1), LUA_TFUNCTION);
  lua_pop(co, 1);
  lua_pop(lua.L(), 1);
  LuaState other;
  f.Push(other.L());
  EXPECT_EQ(lua_type(other.L(), -1), LUA_TNIL) << "never onto another state";
  lua_pop(other.L(), 1);
}

TEST_F(LuaStateTest, ReferencesAreReleasedAndOutliveNothing) {
  lua.DoString("function F() return 1 end");
  LuaFunction f = lua.GetFunction("F");
  LuaFunction copy = f;
  {
    LuaFunction temporary = f;
  }
  EXPECT_TRUE(f.valid()) << "a copy going away keeps the reference";
  f.Release();
  EXPECT_FALSE(f.valid());
  EXPECT_FALSE(copy.valid()) << "copies are one reference, released for all";
  lua.Collect();
  EXPECT_GT(lua.MemoryKB(), 0);

  auto state = std::make_unique<LuaState>();
  state->DoString("function G() end");
  LuaFunction g = state->GetFunction("G");
  state->Dispose();
  EXPECT_FALSE(g.valid());
  g.Call();  // a call through a dead reference does nothing
  state.reset();
  g = LuaFunction();  // releasing after the state is gone is safe too
}

}  // namespace
