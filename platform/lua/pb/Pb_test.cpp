/*
 * Tests the pb module from the script's side: each test runs Lua chunks against a real state and
 * compares the text of their results or errors. The PbTest fixture puts the module where `require`
 * finds it, sets the descriptor set and a reference message as globals, and runs a prelude that
 * loads the types and defines dump, roundtrip and soft. Run returns a chunk's first result as text
 * and ErrorOf the error it raises. Most of the tests are tables of cases, covering conversion,
 * refusals on encode and decode, and the loading of descriptor sets. The last test works on two
 * bare states to show that they share no types.
 */
#include <gmock/gmock.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/lua/LuaState.h"
#include "platform/lua/pb/Pb.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/testing/Files.h"

using platform::lua::LuaException;
using platform::lua::LuaState;
using platform::testing::ReadFile;
using ::testing::HasSubstr;

namespace {

// Parses the descriptor file anew on each call, so a test can reorder or edit its copy without
// touching the DESC global that the prelude loaded.
google::protobuf::FileDescriptorSet TestSet() {
  google::protobuf::FileDescriptorSet set;
  EXPECT_TRUE(set.ParseFromString(ReadFile(PB_TEST_DESCRIPTORS)));
  return set;
}

// The Mecha of mecha.txtpb as Lua sees it.
constexpr const char* kMecha = R"({
  id = 7, name = "Vexor-07", gold = "9007199254740993", serial = "18446744073709551615",
  delta = -42, stamp = 1700000000000, offset = -5, online = true, ratio = 0.25, speed = 1.5,
  blob = "a\0b\255", cls = "CLASS_SNIPER", weapon = { name = "rail", damage = 120 },
  items = { { id = 1, count = 2 }, { id = 3, count = -4 } }, scores = { 1, -2, 300000 },
  classes = { "CLASS_TANK", "CLASS_ASSAULT" }, squad = 9, level = 0,
  header = { seq = 5, route = "battle.start" }, tags = { "a", "b" }, energy = 4294967295,
  mask = 4000000000, drift = "-9223372036854775808", anchor = -1, escort = { id = 8, cls = "CLASS_TANK" },
})";

// dump(v): one text for a Lua value, keys sorted, so that tables compare as
// strings and a failure shows both sides.
constexpr const char* kPrelude = R"(
pb = require "pb"
assert(pb.load(DESC))
local function before(a, b)
  local ta, tb = type(a), type(b)
  if ta ~= tb then return ta < tb end
  if ta == "boolean" then return tostring(a) < tostring(b) end
  return a < b
end
function dump(v)
  local t = type(v)
  if t == "string" then return string.format("%q", v) end
  if t == "number" then return string.format("%.17g", v) end
  if t ~= "table" then return tostring(v) end
  local keys, parts = {}, {}
  for k in pairs(v) do keys[#keys + 1] = k end
  table.sort(keys, before)
  for _, k in ipairs(keys) do
    parts[#parts + 1] = "[" .. dump(k) .. "]=" .. dump(v[k])
  end
  return "{" .. table.concat(parts, ",") .. "}"
end
function roundtrip(T, t, opts) return dump(pb.decode(T, pb.encode(T, t), opts)) end
-- Both results of a call that should fail softly.
function soft(ok, err) return tostring(ok) .. "|" .. tostring(err) end
)";

// Googletest builds a new fixture for each test, so every test starts with a new Lua state and
// only the types the prelude loads; a pb.clear() in one cannot reach another.
class PbTest : public ::testing::Test {
 protected:
  // The order matters: the prelude at the end requires "pb" and loads DESC, so the preload entry
  // and the globals must be there before it runs.
  void SetUp() override {
    lua_State* L = lua.L();
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    // `require` looks in package.preload before it searches for files, so the linked-in module is
    // used and no shared library is needed.
    lua_pushcfunction(L, luaopen_pb);
    lua_setfield(L, -2, "pb");
    lua_pop(L, 2);
    lua_pushlightuserdata(L, nullptr);  // what cjson gives for JSON null
    lua_setglobal(L, "NULL");
    SetBytes("DESC", ReadFile(PB_TEST_DESCRIPTORS));
    SetBytes("MECHA", ReadFile(PB_TEST_MECHA));
    lua.DoString(kPrelude);
  }

  // Passes the length along, because descriptor sets and encoded messages contain zero bytes that
  // would end a C string early.
  void SetBytes(const char* global, const std::string& bytes) {
    lua_pushlstring(lua.L(), bytes.data(), bytes.size());
    lua_setglobal(lua.L(), global);
  }
  void SetSet(const char* global, const google::protobuf::FileDescriptorSet& set) {
    SetBytes(global, set.SerializeAsString());
  }

  // The first result of a chunk, as text.
  std::string Run(const std::string& code) {
    lua_State* L = lua.L();
    // Compiles the chunk apart from running it, so a typing mistake in a test's Lua code is
    // reported as such. The marker returned then matches no expected result.
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0) {
      // Copied before the pop, since Lua may free the text once nothing on the stack refers to it.
      std::string e = lua_tostring(L, -1);
      lua_pop(L, 1);
      ADD_FAILURE() << e;
      return "<syntax error>";
    }
    lua.PCall(0, 1);
    std::string out;
    // Strings and numbers give their plain text, with zero bytes kept, but a table gives only the
    // word "table". Chunks that want a table's content therefore return dump(...).
    switch (lua_type(L, -1)) {
      case LUA_TBOOLEAN: out = lua_toboolean(L, -1) ? "true" : "false"; break;
      case LUA_TNIL: out = "nil"; break;
      case LUA_TSTRING:
      case LUA_TNUMBER: {
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        out.assign(s, len);
        break;
      }
      default: out = luaL_typename(L, -1);
    }
    // Takes the result off again so that the stack is as it was before the call; some tests end by
    // checking that it is empty.
    lua_pop(L, 1);
    return out;
  }

  // The error a chunk raises; empty when it raises none.
  std::string ErrorOf(const std::string& code) { return platform::lua::testing::ErrorOf(lua, code); }

  LuaState lua;
};

// Checks each direction on its own against the reference bytes. A round trip alone would also pass
// if encoder and decoder shared the same mistake.
TEST_F(PbTest, ReadsAndWritesTheBytesProtocDoes) {
  // The Lua literal goes through dump as well, so both sides have sorted keys and the same number
  // format.
  EXPECT_EQ(Run("return dump(pb.decode('vexor.test.Mecha', MECHA))"), Run(std::string("return dump(") + kMecha + ")"));
  // Every field kind, field order and packing as protoc writes them.
  EXPECT_EQ(Run(std::string("return pb.encode('vexor.test.Mecha', ") + kMecha + ")"), ReadFile(PB_TEST_MECHA));
}

// Each case encodes `table`, decodes the bytes with `options` and compares with `expected`, which
// differs from the input where the mapping normalizes: "12" comes back as 12, and 3 as
// "CLASS_TANK".
TEST_F(PbTest, RoundTripsValuesAsDocumented) {
  struct Case {
    const char* what;
    // Name inside the vexor.test package, or a full name when it starts with a dot.
    const char* type;
    const char* table;
    const char* expected;
    // Lua source for the third argument of pb.decode; "nil" counts as not given, so the defaults
    // stay off.
    const char* options;
  };
  // The first two cases sit on either side of the limit: 2^53 = 9007199254740992 returns as a
  // number even when given as a string, while 9007199254740993 stays a string. The "-0" given for
  // anchor becomes 0, which proto3 does not send, so the field is missing from the expected table.
  // Among the zeros, level and squad survive because those two fields track presence.
  const Case cases[] = {
      {"64-bit integers beyond 2^53 stay exact as decimal strings", "Mecha",
       R"({gold = "9007199254740993", serial = "18446744073709551615", drift = "-9223372036854775808",
           anchor = "-9007199254740993", stamp = "18446744073709551614"})",
       R"({gold = "9007199254740993", serial = "18446744073709551615", drift = "-9223372036854775808",
           anchor = "-9007199254740993", stamp = "18446744073709551614"})",
       "nil"},
      {"64-bit integers within 2^53 come back as numbers, however given", "Mecha",
       R"({gold = "9007199254740992", serial = 2^53, stamp = "12", drift = -2^53, anchor = "-0"})",
       R"({gold = 2^53, serial = 2^53, stamp = 12, drift = -2^53})", "nil"},
      {"32-bit limits", "Mecha",
       R"({id = "-2147483648", scores = {2147483647, -2147483648}, energy = 4294967295, mask = "4294967295", offset = -2^31})",
       R"({id = -2^31, scores = {2147483647, -2147483648}, energy = 4294967295, mask = 4294967295, offset = -2^31})",
       "nil"},
      {"enums by name or number decode as names; an unnamed number of an open enum stays a number", "Mecha",
       R"({cls = 3, classes = {"CLASS_SNIPER", 1, 42, -1}})",
       R"({cls = "CLASS_TANK", classes = {"CLASS_SNIPER", "CLASS_ASSAULT", 42, -1}})", "nil"},
      {"bytes and strings keep their zero bytes", "Mecha", R"({blob = "\0\1\0\255", name = "a\0b", tags = {"", "\0"}})",
       R"({blob = "\0\1\0\255", name = "a\0b", tags = {"", "\0"}})", "nil"},
      {"maps keyed by strings, integers and booleans", "Mecha",
       R"({stats = {hp = 100, ["1"] = 2}, arsenal = {[5] = {name = "a"}, ["-7"] = {damage = 1}, ["9007199254740993"] = {}},
           flags = {[true] = "y", [false] = "n"}})",
       R"({stats = {hp = 100, ["1"] = 2}, arsenal = {[5] = {name = "a"}, [-7] = {damage = 1}, ["9007199254740993"] = {}},
           flags = {[true] = "y", [false] = "n"}})",
       "nil"},
      {"nested and repeated messages, empty ones kept", "Mecha",
       R"({weapon = {}, items = {{id = 1}, {}, {count = -1}}, escort = {escort = {id = 2, header = {seq = 0}}}})",
       R"({weapon = {}, items = {{id = 1}, {}, {count = -1}}, escort = {escort = {id = 2, header = {seq = 0}}}})",
       "nil"},
      {"proto3 zeros are not sent, but zeros with presence are", "Mecha",
       R"({id = 0, name = "", online = false, ratio = 0, items = {}, level = 0, squad = 0})",
       R"({level = 0, squad = 0})", "nil"},
      {"floating point", "Mecha", R"({ratio = -0.5, speed = 3.25})", R"({ratio = -0.5, speed = 3.25})", "nil"},
      {"JSON null, unknown keys and array keys are left out", "Mecha",
       R"({id = NULL, weapon = NULL, nickname = "x", [1] = 2, stats = {hp = NULL, mp = 3}})", R"({stats = {mp = 3}})",
       "nil"},
      {"defaults on request: scalars, enums and empty lists; no messages or oneof members", "Mecha", R"({squad = 4})",
       R"({id = 0, name = "", gold = 0, serial = 0, delta = 0, stamp = 0, offset = 0, online = false, ratio = 0,
           speed = 0, blob = "", cls = "CLASS_UNKNOWN", items = {}, scores = {}, classes = {}, stats = {},
           arsenal = {}, tags = {}, energy = 0, mask = 0, drift = 0, anchor = 0, flags = {}, squad = 4})",
       "{defaults = true}"},
      {"proto2 presence: a field set to its default is sent", "Header", R"({seq = 0, route = "gate"})",
       R"({seq = 0, route = "gate"})", "nil"},
      {"proto2 declared defaults on request", "Header", R"({seq = 1})",
       R"({seq = 1, route = "gate", rank = "RANK_SILVER", stamp = 0})", "{defaults = true}"},
      {"type names may start with a dot", ".vexor.test.Weapon", R"({name = "rail"})", R"({name = "rail"})", "nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the dotted case brings its package along; the others get the prefix here.
    std::string type = c.type[0] == '.' ? c.type : std::string("vexor.test.") + c.type;
    // Both sides are built as Lua source and dumped in the same state, so expected tables may use
    // expressions such as 2^53 and list their keys in any order.
    EXPECT_EQ(Run("return roundtrip('" + type + "', " + c.table + ", " + c.options + ")"),
              Run(std::string("return dump(") + c.expected + ")"));
  }
}

TEST_F(PbTest, EncodeNamesTheFieldThatDoesNotFit) {
  // Compares the whole message once: the call with its type, the path with the index counted from
  // 1 as in Lua, then the reason. The cases below look only for the part that varies.
  EXPECT_EQ(ErrorOf("pb.encode('vexor.test.Mecha', {items = {{id = 1}, {count = 'x'}}})"),
            "pb.encode(vexor.test.Mecha): field 'items[2].count': 'x' is not a decimal integer");

  struct Case {
    const char* table;
    const char* error;
  };
  // {id = 2^31} passes as a whole number and fails on the int32 limit, while {gold = 2^63} is
  // stopped earlier, before the double is cast. The case with keys 1 and '1' expects no path,
  // because the walking order of the table decides which of the two comes second. In the oneof
  // case 'squad' gets the blame because fields are taken in descriptor order, not in the order the
  // table was written.
  const Case mecha[] = {
      {"{id = true}", "field 'id': expected an integer (number or decimal string), got boolean"},
      {"{id = 1.5}", "field 'id': 1.5 is not an integer"},
      {"{id = 0/0}", "field 'id': nan is not an integer"},
      {"{id = 2^31}", "field 'id': 2147483648 is out of range for int32"},
      {"{id = '12abc'}", "field 'id': '12abc' is not a decimal integer"},
      {"{id = ''}", "field 'id': '' is not a decimal integer"},
      {"{energy = -1}", "field 'energy': -1 is out of range for uint32"},
      {"{serial = '-1'}", "field 'serial': '-1' is out of range for uint64"},
      {"{serial = '18446744073709551616'}", "field 'serial': '18446744073709551616' is out of range for uint64"},
      {"{gold = '9223372036854775808'}", "field 'gold': '9223372036854775808' is out of range for int64"},
      {"{gold = 2^63}", "field 'gold': 9223372036854775808 is out of range for int64"},
      {"{ratio = '0.5'}", "field 'ratio': expected a number, got string"},
      {"{speed = 1e39}", "field 'speed': 1e+39 is out of range for float"},
      {"{online = 1}", "field 'online': expected a boolean, got number"},
      {"{name = {}}", "field 'name': expected a string, got table"},
      {"{name = '\\255'}", "field 'name': not valid UTF-8"},
      {"{cls = 'CLASS_PILOT'}", "field 'cls': 'CLASS_PILOT' is not a value of vexor.test.Class"},
      {"{cls = true}", "field 'cls': expected an enum value name or number, got boolean"},
      {"{weapon = 5}", "field 'weapon': expected a table (message vexor.test.Weapon), got number"},
      {"{escort = {weapon = {damage = {}}}}", "field 'escort.weapon.damage': expected an integer"},
      {"{scores = 5}", "field 'scores': expected a table (array), got number"},
      {"{tags = {'a', true}}", "field 'tags[2]': expected a string, got boolean"},
      {"{stats = {hp = 'x'}}", "field 'stats[\"hp\"]': 'x' is not a decimal integer"},
      {"{stats = {[{}] = 1}}", "field 'stats[table]': expected a string, got table"},
      {"{arsenal = {[1.5] = {}}}", "field 'arsenal[1.5]': 1.5 is not an integer"},
      {"{arsenal = {[1] = {}, ['1'] = {}}}", "the key is given twice"},
      {"{flags = {[1] = 'x'}}", "field 'flags[1]': expected a boolean, got number"},
      {"{pilot = 'a', squad = 1}", "field 'squad': 'pilot' of the same oneof 'target' is set too"},
      {"{header = {}}", "missing required field(s): header.seq"},
  };
  // Looks for a part of the text, since the raised message also carries the prefix with the type
  // name.
  for (const Case& c : mecha) {
    SCOPED_TRACE(c.table);
    EXPECT_THAT(ErrorOf(std::string("pb.encode('vexor.test.Mecha', ") + c.table + ")"), HasSubstr(c.error));
  }

  // Here `table` holds a whole chunk and not just a table, so that the type, the arguments and
  // even the setup can vary. The last chunk makes a table that contains itself, which only the
  // depth limit brings to an end.
  const Case other[] = {
      {"pb.encode('vexor.test.Header', {})", "pb.encode(vexor.test.Header): missing required field(s): seq"},
      {"pb.encode('vexor.test.Header', {seq = 1, rank = 7})", "field 'rank': 7 is not a value of vexor.test.Rank"},
      {"pb.encode('vexor.test.Nope', {})", "pb.encode(vexor.test.Nope): unknown message type"},
      {"pb.encode('vexor.test.Mecha', 'bytes')", "bad argument #2 to 'encode' (table expected, got string)"},
      {"pb.encode(nil, {})", "bad argument #1 to 'encode'"},
      {"local t = {} t.escort = t pb.encode('vexor.test.Mecha', t)", "tables nested deeper than 100"},
  };
  for (const Case& c : other) {
    SCOPED_TRACE(c.table);
    EXPECT_THAT(ErrorOf(c.table), HasSubstr(c.error));
  }
  // Every failed call above was caught, and none may leave values behind on the stack.
  EXPECT_EQ(lua_gettop(lua.L()), 0);
}

// Runs each string through both encode and decode, so the module's own UTF-8 check is compared
// with the parser's verdict and not just with a list.
TEST_F(PbTest, Proto3StringsPassEncodeExactlyWhenDecodeTakesThem) {
  // Encode checks UTF-8 itself; a string it lets through that the parser
  // then refuses would make bytes the other side cannot read.
  struct Case {
    const char* lua;
    bool valid;
  };
  // The accepted strings include a zero byte and characters of three and four bytes up to the
  // highest code point. The refused ones without a remark are an overlong zero, a character cut
  // short, a lone continuation byte and a byte that UTF-8 never uses.
  const Case cases[] = {
      {R"("plain")", true},
      {R"("\0")", true},
      {R"("\226\130\172")", true},
      {R"("\240\159\152\128")", true},  // U+20AC, U+1F600
      {R"("\244\143\191\191")", true},  // U+10FFFF
      {R"("\192\128")", false},
      {R"("\224\128\128")", false},      // overlong
      {R"("\237\160\128")", false},      // surrogate
      {R"("\244\144\128\128")", false},  // past U+10FFFF
      {R"("\226\130")", false},
      {R"("\128")", false},
      {R"("\255")", false},
  };
  // The chunk has three outcomes: "refused" when encode raises, "taken" when the string comes back
  // equal, and "unreadable" when encode let through what decode could not return.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lua);
    std::string code = std::string("local s = ") + c.lua + R"(
      local ok, bytes = pcall(pb.encode, "vexor.test.Weapon", {name = s})
      if not ok then return "refused" end
      local m = pb.decode("vexor.test.Weapon", bytes)
      return m and m.name == s and "taken" or "unreadable")";
    // "unreadable" is never an expected result, so any disagreement between the two checks fails
    // the test, whichever way `valid` is set.
    EXPECT_EQ(Run(code), c.valid ? "taken" : "refused");
  }
  // bytes fields take anything
  EXPECT_EQ(Run(R"(return roundtrip("vexor.test.Mecha", {blob = "\192\128\255"}))"),
            Run(R"(return dump({blob = "\192\128\255"}))"));
}

// The loop in the chunk builds DEEP from the inside out: each round puts a tag and the length of
// the bytes so far in front of them, making them the body of a new outer message. The length is a
// varint, so 130 is written as the two bytes 130 and 1.
TEST_F(PbTest, DecodeGivesNilAndWhyForBytesThatAreNotTheMessage) {
  // A reference Mecha nested 150 deep, past protobuf's limit of 100.
  lua.DoString(R"(
    local function varint(n)
      local s = ""
      while n >= 128 do s = s .. string.char(128 + n % 128) n = math.floor(n / 128) end
      return s .. string.char(n)
    end
    DEEP = ""
    for i = 1, 150 do DEEP = "\234\1" .. varint(#DEEP) .. DEEP end
  )");
  struct Case {
    const char* call;
    const char* result;
  };
  // Cutting the last byte off MECHA leaves its final field incomplete. The empty string is
  // different: it parses well as a Header with nothing set and is refused only for the required
  // seq, hence the other message.
  const Case cases[] = {
      {"pb.decode('vexor.test.Mecha', '\\255\\255\\255')",
       "nil|pb.decode(vexor.test.Mecha): the bytes are not a valid vexor.test.Mecha"},
      {"pb.decode('vexor.test.Mecha', '\\15')", "nil|pb.decode(vexor.test.Mecha): the bytes are not a valid"},
      {"pb.decode('vexor.test.Mecha', MECHA:sub(1, -2))", "nil|pb.decode(vexor.test.Mecha): the bytes are not a valid"},
      {"pb.decode('vexor.test.Mecha', '\\18\\1\\255')", "nil|pb.decode(vexor.test.Mecha): the bytes are not a valid"},
      {"pb.decode('vexor.test.Mecha', DEEP)", "nil|pb.decode(vexor.test.Mecha): the bytes are not a valid"},
      {"pb.decode('vexor.test.Header', '')", "nil|pb.decode(vexor.test.Header): missing required field(s): seq"},
      {"pb.decode('vexor.test.Nope', '')", "nil|pb.decode(vexor.test.Nope): unknown message type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // soft joins both results into one text, so a case checks the nil and the reason together.
    EXPECT_THAT(Run(std::string("return soft(") + c.call + ")"), HasSubstr(c.result));
  }
  // Wrong argument types are a mistake in the script and raise an error, unlike bad bytes, which
  // come from outside and are reported through the return values.
  EXPECT_THAT(ErrorOf("pb.decode('vexor.test.Mecha', {})"), HasSubstr("bad argument #2 to 'decode'"));
  EXPECT_THAT(ErrorOf("pb.decode('vexor.test.Mecha', '', 5)"), HasSubstr("bad argument #3 to 'decode'"));
  EXPECT_EQ(lua_gettop(lua.L()), 0);
}

// The prelude has already loaded DESC, so every load in the table of cases meets a registry that
// holds those types.
TEST_F(PbTest, LoadRefusesBadSetsAndKeepsWhatWasLoaded) {
  namespace gp = google::protobuf;
  gp::FileDescriptorSet set = TestSet();
  // The code below takes file(1) as the one that imports the other. A differently ordered
  // descriptor file would make the later checks meaningless, so the test stops here.
  ASSERT_EQ(set.file_size(), 2);
  ASSERT_EQ(set.file(1).name(), "pbtest.proto");

  gp::FileDescriptorSet lonely;  // pbtest.proto without the file it imports
  *lonely.add_file() = set.file(1);
  SetSet("LONELY", lonely);

  gp::FileDescriptorSet changed;  // pbtest.proto again, but different
  *changed.add_file() = set.file(1);
  // Renaming one message keeps the file name but changes its content, which is exactly the clash
  // the load has to notice.
  changed.mutable_file(0)->mutable_message_type(0)->set_name("Blade");
  SetSet("CHANGED", changed);

  gp::FileDescriptorSet broken;  // a good new file, then a bad one
  // The good file comes first so that a loader adding files one by one would have taken it in
  // before meeting the bad one; extra.Fine is looked up later to show that it did not stay.
  gp::FileDescriptorProto* good = broken.add_file();
  good->set_name("good.proto");
  good->set_package("extra");
  good->add_message_type()->set_name("Fine");
  gp::FileDescriptorProto* bad = broken.add_file();
  bad->set_name("bad.proto");
  gp::DescriptorProto* msg = bad->add_message_type();
  msg->set_name("Bad");
  gp::FieldDescriptorProto* field = msg->add_field();
  field->set_name("x");
  field->set_number(1);
  field->set_label(gp::FieldDescriptorProto::LABEL_OPTIONAL);
  // Names a type that no file defines, so the set parses as bytes but its types cannot be built.
  field->set_type_name("NoSuchType");
  SetSet("BROKEN", broken);

  struct Case {
    const char* call;
    const char* result;
  };
  // The MECHA case checks only the prefix, as the reason depends on how far another message's
  // bytes happen to parse as a descriptor set. The last case loads the same content a second time,
  // which counts as success and not as a clash.
  const Case cases[] = {
      {"pb.load('')", "false|pb.load: the descriptor set has no files"},
      {"pb.load('\\255\\255')", "false|pb.load: not a serialized FileDescriptorSet"},
      {"pb.load(MECHA)", "false|pb.load: "},
      {"pb.load(CHANGED)", "false|pb.load: 'pbtest.proto' is already loaded with other content"},
      {"pb.load(BROKEN)", "NoSuchType"},
      {"pb.load(DESC)", "true|nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_THAT(Run(std::string("return soft(") + c.call + ")"), HasSubstr(c.result));
  }
  // The failed loads left the first one's types as they were, and nothing of their own.
  EXPECT_EQ(Run("return roundtrip('vexor.test.Weapon', {name = 'rail'})"), R"({["name"]="rail"})");
  // Fine stood in a file that was valid by itself, so an unknown type here shows that a failed
  // load adds nothing.
  EXPECT_EQ(Run("return soft(pb.decode('extra.Fine', ''))"), "nil|pb.decode(extra.Fine): unknown message type");
  EXPECT_THAT(ErrorOf("pb.load({})"), HasSubstr("bad argument #1 to 'load'"));

  // After clear() nothing is known and anything may be loaded.
  EXPECT_THAT(ErrorOf("pb.clear() pb.encode('vexor.test.Weapon', {})"), HasSubstr("unknown message type"));
  // Tried only after clear(), because until then the imported file was still loaded from DESC and
  // the import would have been found.
  EXPECT_EQ(Run("return soft(pb.load(LONELY))"),
            "false|pb.load: 'pbtest.proto' imports 'pbtest_common.proto', which is not loaded");
  // The full set loads after the refusal, so the failed attempt left nothing that stands in its
  // way.
  EXPECT_EQ(Run("return soft(pb.load(DESC))"), "true|nil");
}

TEST_F(PbTest, LoadOrdersFilesByImportsAndFindsWellKnownTypes) {
  namespace gp = google::protobuf;
  gp::FileDescriptorSet reversed = TestSet();
  // Puts the importing file ahead of the one it needs, so a loader that took the files strictly in
  // sequence would miss the import.
  std::reverse(reversed.mutable_file()->begin(), reversed.mutable_file()->end());
  SetSet("REVERSED", reversed);

  gp::FileDescriptorSet stamped;  // made without --include_imports
  gp::FileDescriptorProto* file = stamped.add_file();
  file->set_name("stamped.proto");
  file->set_syntax("proto3");
  // The set does not contain this file, so the load can succeed only if the registry supplies
  // protobuf's well-known types itself.
  file->add_dependency("google/protobuf/timestamp.proto");
  gp::DescriptorProto* msg = file->add_message_type();
  msg->set_name("Stamped");
  gp::FieldDescriptorProto* field = msg->add_field();
  field->set_name("at");
  field->set_number(1);
  field->set_label(gp::FieldDescriptorProto::LABEL_OPTIONAL);
  field->set_type(gp::FieldDescriptorProto::TYPE_MESSAGE);
  // The leading dot marks a fully qualified name. The file itself sets no package, which is why
  // the script can ask for plain 'Stamped'.
  field->set_type_name(".google.protobuf.Timestamp");
  SetSet("STAMPED", stamped);

  // Clears first, since the prelude has loaded the same two files and reloading known content
  // would succeed whatever its order.
  EXPECT_EQ(Run("pb.clear() return soft(pb.load(REVERSED))"), "true|nil");
  EXPECT_EQ(Run("return roundtrip('vexor.test.Mecha', {header = {seq = 3}})"), R"({["header"]={["seq"]=3}})");
  EXPECT_EQ(Run("return soft(pb.load(STAMPED))"), "true|nil");
  // The seconds are an int64 given as a string; being far below 2^53 they come back as a number.
  EXPECT_EQ(Run("return roundtrip('Stamped', {at = {seconds = '1700000000', nanos = 5}})"),
            R"({["at"]={["nanos"]=5,["seconds"]=1700000000}})");
}

// Uses no fixture, because it needs two states side by side and one of them closed before the test
// ends.
TEST(PbStates, EachStateHasItsOwnTypes) {
  LuaState a, b;
  for (LuaState* s : {&a, &b}) {
    // Calls the opener directly and not through `require`; each call makes a module table with a
    // registry of its own.
    lua_pushcfunction(s->L(), luaopen_pb);
    lua_call(s->L(), 0, 1);
    lua_setglobal(s->L(), "pb");
  }
  std::string desc = ReadFile(PB_TEST_DESCRIPTORS);
  lua_pushlstring(a.L(), desc.data(), desc.size());
  lua_setglobal(a.L(), "DESC");
  // Loads the types into `a` alone and compares the exact encoded bytes, which shows that the
  // types work there. `b` must then still find the same name unknown.
  a.DoString("assert(pb.load(DESC)) assert(pb.encode('vexor.test.Weapon', {name = 'x'}) == '\\10\\1x')");
  b.DoString("assert(pb.decode('vexor.test.Weapon', '') == nil)");
  // Closing a state frees its types (checked by the leak sanitizer).
  a.Dispose();
  // Asks `b` again after `a` is gone, so a registry shared between the states would show up here.
  b.DoString("assert(pb.decode('vexor.test.Weapon', '') == nil)");
}

}  // namespace
