/*
 * Opens the native modules into a state without a file loader, then gives each one a small job
 * from Lua. This catches a module that is registered under its name but does not work.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/LuaState.h"
#include "platform/lua/Modules.h"
#include "platform/testing/Files.h"

using platform::lua::LuaState;
using platform::testing::ReadFile;

namespace {

TEST(NativeModules, RequireFindsEachOneAndItWorks) {
  LuaState lua;  // no file loader: require can only find what is already open
  platform::lua::OpenNativeModules(lua);
  EXPECT_EQ(lua_gettop(lua.L()), 0);
  // The descriptors are binary and may contain zero bytes, so they are pushed with their length.
  std::string desc = ReadFile(PB_TEST_DESCRIPTORS);
  lua_pushlstring(lua.L(), desc.data(), desc.size());
  lua_setglobal(lua.L(), "DESC");

  // A failed assert becomes a LuaException that leaves DoString and fails the test. Bit results
  // are signed 32-bit numbers, so 1 shifted left by 31 is -2147483648. On bad JSON, cjson.safe
  // returns nil where plain cjson raises.
  lua.DoString(R"(
    local cjson, safe = require "cjson", require "cjson.safe"
    local lpeg, bit, socket, pb = require "lpeg", require "bit", require "socket.core", require "pb"
    for name, m in pairs({cjson = cjson, ["cjson.safe"] = safe, lpeg = lpeg, bit = bit, ["socket.core"] = socket, pb = pb}) do
      assert(type(m) == "table" and package.loaded[name] == m, name)
    end

    assert(cjson.decode(cjson.encode({mecha = {1, 2, "three"}})).mecha[3] == "three")
    assert(safe ~= cjson and safe.decode("{not json") == nil)
    assert(not pcall(cjson.decode, "{not json"), "plain cjson raises")

    local word = lpeg.C(lpeg.R("az") ^ 1)
    assert(lpeg.match(word * lpeg.P("-") * lpeg.C(lpeg.R("09") ^ 1), "vexor-07") == "vexor")

    assert(bit.band(0xF0, 0x3C) == 0x30 and bit.lshift(1, 31) == -2147483648)

    assert(type(socket.gettime()) == "number" and socket.gettime() > 1e9)
    assert(socket._VERSION:match("^LuaSocket"), socket._VERSION)

    assert(pb.load(DESC))
    local bytes = pb.encode("vexor.test.Mecha", {id = 7, cls = "CLASS_TANK", weapon = {name = "rail"}})
    local m = pb.decode("vexor.test.Mecha", bytes)
    assert(m.id == 7 and m.cls == "CLASS_TANK" and m.weapon.name == "rail")
  )");
}

}  // namespace
