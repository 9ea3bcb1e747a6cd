/*
 * Drives a real LuaState with small Lua snippets and checks what C++ gets back from calls,
 * references, table access, script loading and the stack guard. The fixture gives each test a
 * fresh state, a script loader that reads from an in-memory map, and a log capture for reported
 * misses. Tests usually define globals with DoString, fetch them as references and compare the
 * converted values. Several end by checking the stack top, because a leaked slot would not show in
 * the results themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/testing/TempDir.h"

using platform::lua::LuaException;
using platform::lua::LuaFunction;
using platform::lua::LuaRef;
using platform::lua::LuaState;
using platform::lua::LuaTable;
using platform::lua::LuaValue;
using platform::lua::testing::StackTop;

namespace {

// Members are destroyed in reverse order, so the script map is gone before the state closes. The
// loader points into this fixture, so no Lua finalizer may load a script while the state shuts
// down.
class LuaStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The map is searched at each call, so a test can add scripts after SetUp. Returning nullopt
    // marks a missing script, while an entry with empty text still counts as found.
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
  // Numbers in Lua 5.1 read back as double, even when an int went in. The sum 2 + 3.5 = 5.5 is
  // exact in binary, so plain equality is enough.
  LuaValue sum = add.CallResult(2, 3.5);
  EXPECT_EQ(std::get<double>(sum), 5.5);

  // The explicit length 12 (5 + 1 + 6) carries the zero byte into the string. Built from the
  // literal alone, it would stop after "bytes".
  lua.GetFunction("Mod.hello").Call(std::string("bytes\0inside", 12));
  lua_getglobal(lua.L(), "last");
  size_t len = 0;
  lua_tolstring(lua.L(), -1, &len);
  EXPECT_EQ(len, 12u);
  lua_pop(lua.L(), 1);
  EXPECT_EQ(lua_gettop(lua.L()), 0) << "calls leave the stack as they found it";
}

TEST_F(LuaStateTest, EveryResultComesBackInOrder) {
  lua.DoString(
      "function rows(n) local t = {} for i = 1, n do t[i] = i end return t, n, nil, 'end' end "
      "function none() end");
  std::vector<LuaValue> results = lua.GetFunction("rows").CallResults(3);
  ASSERT_EQ(results.size(), 4u);
  ASSERT_TRUE(std::holds_alternative<platform::lua::LuaRef>(results[0]));
  EXPECT_EQ(platform::lua::LuaTable(std::get<platform::lua::LuaRef>(results[0])).Length(), 3);
  EXPECT_EQ(std::get<double>(results[1]), 3);
  // The nil in third place keeps its slot. Collection must go by the number of results, since
  // stopping at the first nil would lose "end".
  EXPECT_TRUE(std::holds_alternative<std::monostate>(results[2]));
  EXPECT_EQ(std::get<std::string>(results[3]), "end");
  EXPECT_TRUE(lua.GetFunction("none").CallResults().empty());
  EXPECT_TRUE(LuaFunction().CallResults(1).empty()) << "a released function gives none";

  // Many results: the stack grows for them and goes back as it was.
  lua.DoString(
      "function many() return unpack((function() local t = {} for i = 1, 500 do t[i] = i end return t end)()) end");
  // 500 results are far more than the 20 free slots Lua guarantees a C function, so reading them
  // depends on the stack being grown.
  EXPECT_EQ(lua.GetFunction("many").CallResults().size(), 500u);
  EXPECT_THROW(lua.GetFunction("error").CallResults("boom"), LuaException);
  EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST_F(LuaStateTest, MissesAreLoggedAndEmpty) {
  lua.DoString("Mod = { value = 5 }");
  // Four ways to miss: an absent root, an absent field, a value that is no function, and a step
  // through a number. The last must end as an ordinary miss, not as a Lua error about indexing a
  // number.
  for (const char* name : {"Nope.func", "Mod.missing", "Mod.value", "Mod.value.deeper"}) {
    // Cleared for each name, so a message left by an earlier name cannot satisfy the check.
    log.Clear();
    EXPECT_FALSE(lua.GetFunction(name).valid()) << name;
    EXPECT_TRUE(log.Contains(name)) << name;
  }
  log.Clear();
  EXPECT_FALSE(lua.GetFunction("Nope.func", false).valid());
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(LuaStateTest, LuaErrorsBecomeExceptionsWithTheirText) {
  // Level 0 stops Lua from putting the chunk name and line before the message, which allows the
  // exact comparison below. FailTable raises a value with no text of its own, and that must still
  // arrive as a LuaException.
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
  // Main requires another script while it is itself running, so the loader is entered again in the
  // middle of a load. twice(21) gives the 42 asserted below.
  scripts["Main"] = "Main = { ran = true }; local m = require('Common/util'); Main.twice = m.twice(21)";
  scripts["Common/util"] = "return { twice = function(x) return x * 2 end }";
  scripts["Broken"] = "return {";
  lua.DoFile("Main");
  lua.DoString("assert(Main.ran and Main.twice == 42)");

  // A file on disk under package.path is never read.
  const platform::testing::TempDir dir;
  dir.Write("ondisk.lua", "return 1");
  // The path now matches the file just written, so Lua's standard disk search would find it if it
  // were still in use.
  lua.DoString("package.path = '" + (dir / "?.lua").string() + "'");
  try {
    lua.DoString("require('ondisk')");
    FAIL() << "a disk script was loaded";
  } catch (const LuaException& e) {
    EXPECT_NE(std::string(e.what()).find("cannot find script 'ondisk'"), std::string::npos) << e.what();
  }

  // This script is found but does not compile, whereas the next one is not found at all. Both must
  // reach C++ as exceptions.
  EXPECT_THROW(lua.DoString("require('Broken')"), LuaException);
  EXPECT_THROW(lua.DoFile("Missing"), LuaException);
  // dofile hands back what the chunk returns, so twice(2) is 4. loadfile reports a missing script
  // by returning nil and a message instead of raising.
  lua.DoString(
      "assert(dofile('Common/util').twice(2) == 4); local f, err = loadfile('Missing'); assert(f == nil and err)");
}

TEST_F(LuaStateTest, ReferencesPushOntoTheStateCoroutines) {
  lua.DoString("function F() return 'held' end; Co = coroutine.create(function() end)");
  LuaFunction f = lua.GetFunction("F");
  lua_getglobal(lua.L(), "Co");
  // The global Co keeps the coroutine alive after its stack slot is popped. A coroutine shares the
  // registry of its main state, so the reference can be resolved there.
  lua_State* co = lua_tothread(lua.L(), -1);
  f.Push(co);
  EXPECT_EQ(lua_type(co, -1), LUA_TFUNCTION);
  lua_pop(co, 1);
  lua_pop(lua.L(), 1);
  LuaState other;
  // The refused push still puts a nil on the other stack, so callers can count on one value and
  // must pop it.
  f.Push(other.L());
  EXPECT_EQ(lua_type(other.L(), -1), LUA_TNIL) << "never onto another state";
  lua_pop(other.L(), 1);
}

TEST_F(LuaStateTest, ReferencesAreReleasedAndOutliveNothing) {
  lua.DoString("function F() return 1 end");
  LuaFunction f = lua.GetFunction("F");
  LuaFunction copy = f;
  { LuaFunction temporary = f; }
  EXPECT_TRUE(f.valid()) << "a copy going away keeps the reference";
  f.Release();
  EXPECT_FALSE(f.valid());
  EXPECT_FALSE(copy.valid()) << "copies are one reference, released for all";
  lua.Collect();
  EXPECT_GT(lua.MemoryKB(), 0);

  // Held by pointer so that the state can be destroyed while g still exists.
  auto state = std::make_unique<LuaState>();
  state->DoString("function G() end");
  LuaFunction g = state->GetFunction("G");
  state->Dispose();
  EXPECT_FALSE(g.valid());
  g.Call();  // a call through a dead reference does nothing
  state.reset();
  g = LuaFunction();  // releasing after the state is gone is safe too
}

TEST_F(LuaStateTest, TablesReadAndWriteThroughTheConversions) {
  // The __index handler raises, so any read that is not raw fails on an absent key. The big value
  // is given as text because 9007199254740993 is 2^53 + 1, which a Lua number literal would round
  // to 9007199254740992.
  lua.DoString(R"(
    Row = { content = "进入游戏", count = 3, big = Int64.New("9007199254740993"), flag = false, [2] = "second",
            list = { 1, 2, 3 }, mixed = { 1, "x" } }
    setmetatable(Row, { __index = function() error("no metamethod may run") end })
  )");
  LuaTable row = lua.GetTable("Row");
  ASSERT_TRUE(row.isTable());
  EXPECT_EQ(row.Get<std::string>("content"), "进入游戏");
  EXPECT_EQ(row.Get<std::string>("count"), "3") << "numbers read as text as Lua writes them";
  EXPECT_EQ(row.Get<int64_t>("big"), 9007199254740993LL) << "beyond a double, without loss";
  EXPECT_FALSE(row.Get<bool>("flag"));
  EXPECT_EQ(row.Get<std::string>(2), "second");
  EXPECT_EQ(row.Get<std::optional<std::string>>("missing"), std::nullopt) << "raw: __index is not consulted";
  EXPECT_EQ(row.Get<LuaTable>("list").Array<int>(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(row.Get<LuaTable>("list").Length(), 3);

  // Values of another type: TryGet gives nothing, Get raises naming the key.
  struct Miss {
    const char* key;
    const char* message;
  };
  // The messages use the fixed-width name int32 although the test asks for int.
  const Miss misses[] = {{"content", "bad value at 'content' (int32 expected, got string)"},
                         {"flag", "bad value at 'flag' (int32 expected, got boolean)"},
                         {"missing", "bad value at 'missing' (int32 expected, got nil)"}};
  for (const Miss& m : misses) {
    EXPECT_EQ(row.TryGet<int>(m.key), std::nullopt) << m.key;
    try {
      row.Get<int>(m.key);
      ADD_FAILURE() << m.key << ": no exception";
    } catch (const LuaException& e) {
      EXPECT_STREQ(e.what(), m.message);
    }
  }
  EXPECT_EQ(row.TryGet<int32_t>("big"), std::nullopt) << "out of range is no value either";
  EXPECT_EQ(row.TryGet<LuaTable>("content"), std::nullopt);
  // Nil converts to an empty LuaTable, so the outer optional holds a value and may be
  // dereferenced. A string, as in the check before, gives nullopt.
  EXPECT_FALSE(row.TryGet<LuaTable>("missing")->valid()) << "a missing table reads as an empty reference";
  try {
    row.Get<LuaTable>("mixed").Array<int>();
    ADD_FAILURE() << "no exception";
  } catch (const LuaException& e) {
    // Elements are counted from 1 as in Lua, so the "x" in { 1, "x" } is #2.
    EXPECT_STREQ(e.what(), "bad array (element #2: int32 expected, got string)");
  }

  row.Set("written", std::string("w"));
  // The 64-bit value is stored as an Int64 and not as a Lua number, which is why the script reads
  // it back with Int64.ToString.
  row.Set(7, int64_t{9007199254740993LL});
  lua.DoString(R"(assert(rawget(Row, "written") == "w" and Int64.ToString(rawget(Row, 7)) == "9007199254740993"))");
  lua.Globals().Set("FromCpp", 5);
  lua.DoString("assert(FromCpp == 5)");

  // A table that is no table, or is gone, answers no read.
  LuaTable notTable(lua.GetFunction("print"));
  EXPECT_FALSE(notTable.isTable());
  EXPECT_EQ(notTable.TryGet<int>(1), std::nullopt);
  EXPECT_THROW(notTable.Get<int>(1), LuaException);
  EXPECT_EQ(notTable.Length(), 0);
  LuaTable gone = row;
  // The copy shares its reference with row, so row is released as well and cannot be used after
  // this.
  gone.Release();
  EXPECT_FALSE(gone.isTable());
  EXPECT_THROW(gone.Get<std::string>("content"), LuaException);
  EXPECT_THROW(gone.Array<int>(), LuaException);
  EXPECT_THROW(gone.Set("x", 1), LuaException);
  EXPECT_EQ(StackTop(lua), 0) << "reads and writes, failed or not, leave the stack as they found it";
}

TEST_F(LuaStateTest, ReferencesReadAsTypedValues) {
  lua.DoString("Row = { text = 'x', n = 7 }");
  LuaTable row = lua.GetTable("Row");
  EXPECT_EQ(row.Get<LuaRef>("n").TryAs<int>(), 7);
  EXPECT_EQ(row.Get<LuaRef>("text").TryAs<std::string>(), "x");
  EXPECT_EQ(row.Get<LuaRef>("text").TryAs<int>(), std::nullopt) << "a value of another type";
  // Copying to LuaRef drops the table type, and TryAs has to recover it from the value itself.
  EXPECT_TRUE(LuaRef(row).TryAs<LuaTable>()->isTable());
  EXPECT_EQ(row.Get<LuaRef>("missing").TryAs<std::string>(), std::nullopt) << "nil is an empty reference";
  LuaRef gone = row;
  gone.Release();
  EXPECT_EQ(gone.TryAs<LuaTable>(), std::nullopt) << "a released reference reads as nothing";
  EXPECT_EQ(StackTop(lua), 0);
}

TEST_F(LuaStateTest, TheStackGuardMakesRoomAndRestoresTheTop) {
  lua_State* L = lua.L();
  // One value is left below the guard, so restoring the top to 1 can be told apart from clearing
  // the stack.
  lua_pushinteger(L, 1);
  {
    LuaState::StackGuard guard(L, 100);
    EXPECT_EQ(guard.top(), 1);
    for (int i = 0; i < 100; ++i) lua_pushinteger(L, i);  // room was made for these
  }
  EXPECT_EQ(lua_gettop(L), 1);
  try {
    // The constructor throws here, so this guard's destructor never runs. The unchanged top
    // afterwards shows that the refused growth left the stack alone.
    LuaState::StackGuard guard(L, 1 << 30);
    ADD_FAILURE() << "a stack that cannot grow must refuse";
  } catch (const LuaException& e) {
    EXPECT_STREQ(e.what(), "Lua stack overflow");
  }
  EXPECT_EQ(lua_gettop(L), 1);
  lua_pop(L, 1);
}

}  // namespace
