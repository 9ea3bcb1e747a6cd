/*
 * Converts both ways between Lua tables on the stack and protobuf messages whose types are known
 * only at run time, through descriptors and reflection. FillMessage hands the table to an Encoder,
 * whose Message walks the type's fields, looks each one up in the table and converts it through
 * Value, which calls Message again for nested tables. PushMessage goes the other way, with
 * PushTable and PushValue calling each other. Both sides keep 64-bit integers exact by using
 * decimal strings where a double would round. A value that does not fit throws EncodeError
 * carrying the path built up so far, and the Lua stack is then left for the caller to reset.
 */
#include "platform/lua/pb/Codec.h"

#include <google/protobuf/descriptor.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/Utf8.h"

namespace platform::lua::pb {

namespace gp = google::protobuf;
using Cpp = gp::FieldDescriptor::CppType;

namespace {

// protobuf's own parse limit; deeper tables are most likely cycles.
constexpr int kMaxDepth = 100;
// Integers within ±2^53 are exact doubles with exact neighbours.
constexpr int64_t kExactLimit = int64_t{1} << 53;

// Only nil, an empty slot and the null pointer count as absent; false, 0 and "" are real values
// and go on to be converted.
bool IsAbsent(lua_State* L, int index) {
  // cjson decodes JSON null as a NULL light userdata: a field set to it is
  // as good as missing.
  int t = lua_type(L, index);
  return t == LUA_TNIL || t == LUA_TNONE || (t == LUA_TLIGHTUSERDATA && lua_touserdata(L, index) == nullptr);
}

// to_chars without a precision gives the shortest text that reads back as the same double, so 2^31
// shows as 2147483648 and 1e39 as 1e+39. It writes no terminating zero, hence the string is cut at
// r.ptr.
std::string NumberText(double d) {
  if (std::isnan(d)) return "nan";  // whatever its sign bit
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

bool ProtoThree(const gp::FieldDescriptor* f) { return f->file()->syntax() == gp::FileDescriptor::SYNTAX_PROTO3; }

// ------------------------------------------------------------------ encoding

class Encoder {
 public:
  explicit Encoder(lua_State* L) : L_(L) {}

  // Loops over the type's fields, not the table's keys, so keys that name no field are passed over
  // without an error. `table` must be an absolute index, since the pushes below move the top.
  void Message(int table, gp::Message* msg) {
    // The outermost message counts as level 1, so the 101st level fails. A throw skips the
    // decrement at the end, which does no harm because each FillMessage call makes its own
    // Encoder.
    if (++depth_ > kMaxDepth)
      Fail("tables nested deeper than " + std::to_string(kMaxDepth) + " (does a table contain itself?)");
    // One level holds at most four slots at once: the field's value, then in a map the key, the
    // value and the key's copy. Nested messages reserve their own.
    if (!lua_checkstack(L_, 8)) Fail("Lua stack exhausted");
    const gp::Descriptor* d = msg->GetDescriptor();
    // One slot per oneof, holding the field already taken from the table. Setting a second member
    // through reflection would silently drop the first, so the clash is reported instead.
    std::vector<const gp::FieldDescriptor*> oneofSet(static_cast<size_t>(d->oneof_decl_count()));
    for (int i = 0; i < d->field_count(); ++i) {
      const gp::FieldDescriptor* f = d->field(i);
      lua_pushlstring(L_, f->name().data(), f->name().size());
      lua_rawget(L_, table);
      if (IsAbsent(L_, -1)) {
        lua_pop(L_, 1);
        continue;
      }
      size_t mark = Enter(f->name());
      // The "real" variant leaves out the one-member oneof that protobuf makes up for a proto3
      // `optional` field, which can have no clash.
      if (const gp::OneofDescriptor* o = f->real_containing_oneof()) {
        const gp::FieldDescriptor*& other = oneofSet[static_cast<size_t>(o->index())];
        if (other != nullptr) Fail("'" + other->name() + "' of the same oneof '" + o->name() + "' is set too");
        other = f;
      }
      int value = lua_gettop(L_);
      if (f->is_map())
        Map(value, msg, f);
      else if (f->is_repeated())
        Repeated(value, msg, f);
      else
        Value(value, msg, f, false);
      path_.resize(mark);
      lua_pop(L_, 1);
    }
    --depth_;
  }

 private:
  // Returns the old length so that the caller can cut the path back after the field. The dot goes
  // only between parts: "items[2]" followed by "count" gives "items[2].count".
  size_t Enter(const std::string& name) {
    size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += name;
    return mark;
  }

  // Reads path_ as it stands at the moment of failure, so callers must trim it only after the
  // conversion has succeeded. The message may be partly filled by then.
  [[noreturn]] void Fail(const std::string& what) {
    throw EncodeError(path_.empty() ? what : "field '" + path_ + "': " + what);
  }
  [[noreturn]] void Expected(const std::string& what, int index) {
    Fail("expected " + what + ", got " + luaL_typename(L_, index));
  }

  // Reads the key back from the entry, after conversion, so that different Lua spellings of one
  // key give the same text.
  static std::string KeyText(const gp::Message& entry, const gp::FieldDescriptor* k) {
    const gp::Reflection* r = entry.GetReflection();
    switch (k->cpp_type()) {
      case Cpp::CPPTYPE_INT32: return std::to_string(r->GetInt32(entry, k));
      case Cpp::CPPTYPE_INT64: return std::to_string(r->GetInt64(entry, k));
      case Cpp::CPPTYPE_UINT32: return std::to_string(r->GetUInt32(entry, k));
      case Cpp::CPPTYPE_UINT64: return std::to_string(r->GetUInt64(entry, k));
      case Cpp::CPPTYPE_BOOL: return r->GetBool(entry, k) ? "true" : "false";
      case Cpp::CPPTYPE_STRING: return r->GetString(entry, k);
      default: return {};  // protobuf allows no other key types
    }
  }

  void Repeated(int list, gp::Message* msg, const gp::FieldDescriptor* f) {
    if (!lua_istable(L_, list)) Expected("a table (array)", list);
    auto n = static_cast<int>(lua_objlen(L_, list));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L_, list, i);
      size_t mark = path_.size();
      path_ += "[" + std::to_string(i) + "]";
      // The length of a table with holes may be any of its borders, so a nil can turn up before n.
      // Skipping it would shift the later elements to other positions; a JSON null is refused for
      // the same reason.
      if (IsAbsent(L_, -1)) Fail("an array cannot hold nil");
      Value(lua_gettop(L_), msg, f, true);
      path_.resize(mark);
      lua_pop(L_, 1);
    }
  }

  // Reflection shows a map field as a repeated field of entry messages, each with a key and a
  // value field. So every pair becomes one added entry, filled by two calls of Value.
  void Map(int map, gp::Message* msg, const gp::FieldDescriptor* f) {
    if (!lua_istable(L_, map)) Expected("a table (map)", map);
    const gp::FieldDescriptor* keyField = f->message_type()->map_key();
    const gp::FieldDescriptor* valueField = f->message_type()->map_value();
    // Adding entries by reflection does not look for equal keys, so this set, made anew for each
    // map, has to.
    std::set<std::string> keys;
    lua_pushnil(L_);
    while (lua_next(L_, map) != 0) {
      int value = lua_gettop(L_);
      if (IsAbsent(L_, value)) {
        lua_pop(L_, 1);
        continue;
      }
      // Converting the key in place would break lua_next: work on a copy.
      lua_pushvalue(L_, value - 1);
      int key = lua_gettop(L_);
      size_t mark = path_.size();
      path_ += '[';
      // The path is written before the key is converted, so it shows the key as the script gave
      // it: stats["hp"], arsenal[1.5], or the type name as in stats[table].
      if (lua_type(L_, key) == LUA_TSTRING) {
        size_t len = 0;
        const char* s = lua_tolstring(L_, key, &len);
        path_ += '"' + std::string(s, len) + '"';
      } else if (lua_type(L_, key) == LUA_TNUMBER) {
        path_ += NumberText(lua_tonumber(L_, key));
      } else {
        path_ += luaL_typename(L_, key);
      }
      path_ += ']';
      gp::Message* entry = msg->GetReflection()->AddMessage(msg, f);
      Value(key, entry, keyField, false);
      // Keys 1 and "1" are one key of an integer map.
      if (!keys.insert(KeyText(*entry, keyField)).second) Fail("the key is given twice");
      Value(value, entry, valueField, false);
      path_.resize(mark);
      // Drops the key's copy and the value but leaves the original key on top, where lua_next
      // needs it to find the next pair.
      lua_pop(L_, 2);
    }
  }

  // Takes numbers and decimal strings, since a double cannot hold every 64-bit value. The range
  // lo..hi narrows the result to the field's type, which is what lets callers cast it to 32 bits.
  int64_t Signed(int index, int64_t lo, int64_t hi, const char* type) {
    int64_t v = 0;
    if (lua_type(L_, index) == LUA_TNUMBER) {
      double d = lua_tonumber(L_, index);
      if (!std::isfinite(d) || std::floor(d) != d) Fail(NumberText(d) + " is not an integer");
      // This must come before the cast, which is undefined for a double outside int64. The upper
      // bound is exclusive because 2^63 - 1 has no double of its own: it rounds to 2^63, which is
      // already too large.
      if (d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        Fail(NumberText(d) + " is out of range for " + type);
      v = static_cast<int64_t>(d);
    } else if (lua_type(L_, index) == LUA_TSTRING) {
      std::string_view s = String(index);
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (r.ec == std::errc::result_out_of_range) Fail("'" + std::string(s) + "' is out of range for " + type);
      // from_chars stops at the first character it cannot use and still reports success, so
      // "12abc" parses as 12 with r.ptr on the 'a'. Comparing r.ptr with the end catches such
      // leftovers.
      if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty())
        Fail("'" + std::string(s) + "' is not a decimal integer");
    } else {
      Expected("an integer (number or decimal string)", index);
    }
    if (v < lo || v > hi) Fail(std::to_string(v) + " is out of range for " + type);
    return v;
  }

  uint64_t Unsigned(int index, uint64_t hi, const char* type) {
    uint64_t v = 0;
    if (lua_type(L_, index) == LUA_TNUMBER) {
      double d = lua_tonumber(L_, index);
      if (!std::isfinite(d) || std::floor(d) != d) Fail(NumberText(d) + " is not an integer");
      if (d < 0 || d >= 18446744073709551616.0) Fail(NumberText(d) + " is out of range for " + type);
      v = static_cast<uint64_t>(d);
    } else if (lua_type(L_, index) == LUA_TSTRING) {
      std::string_view s = String(index);
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      // For an unsigned target from_chars takes no minus sign and calls "-1" malformed; the check
      // on the first character reports it as out of range instead.
      if (r.ec == std::errc::result_out_of_range || (!s.empty() && s.front() == '-'))
        Fail("'" + std::string(s) + "' is out of range for " + type);
      if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty())
        Fail("'" + std::string(s) + "' is not a decimal integer");
    } else {
      Expected("an integer (number or decimal string)", index);
    }
    if (v > hi) Fail(std::to_string(v) + " is out of range for " + type);
    return v;
  }

  // The view points into Lua's own string and holds only while that value stays on the stack. A
  // number is turned into a string in its stack slot, which leaves the table itself unchanged
  // because the slot is a copy.
  std::string_view String(int index) {
    size_t len = 0;
    const char* s = lua_tolstring(L_, index, &len);
    return {s, len};
  }

  // Checks the type first because lua_tonumber would also accept a numeric string such as '0.5'.
  double Number(int index) {
    if (lua_type(L_, index) != LUA_TNUMBER) Expected("a number", index);
    return lua_tonumber(L_, index);
  }

  // One value of a singular field, or one more of a repeated one.
  void Value(int index, gp::Message* msg, const gp::FieldDescriptor* f, bool add) {
    const gp::Reflection* r = msg->GetReflection();
    switch (f->cpp_type()) {
      case Cpp::CPPTYPE_INT32: {
        auto v = static_cast<int32_t>(Signed(index, INT32_MIN, INT32_MAX, "int32"));
        add ? r->AddInt32(msg, f, v) : r->SetInt32(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_INT64: {
        int64_t v = Signed(index, INT64_MIN, INT64_MAX, "int64");
        add ? r->AddInt64(msg, f, v) : r->SetInt64(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_UINT32: {
        auto v = static_cast<uint32_t>(Unsigned(index, UINT32_MAX, "uint32"));
        add ? r->AddUInt32(msg, f, v) : r->SetUInt32(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_UINT64: {
        uint64_t v = Unsigned(index, UINT64_MAX, "uint64");
        add ? r->AddUInt64(msg, f, v) : r->SetUInt64(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_DOUBLE: {
        double v = Number(index);
        add ? r->AddDouble(msg, f, v) : r->SetDouble(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_FLOAT: {
        double d = Number(index);
        // Infinities and NaN pass, as float has them too; a finite value such as 1e39 is refused,
        // since a float cannot hold it.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX) Fail(NumberText(d) + " is out of range for float");
        auto v = static_cast<float>(d);
        add ? r->AddFloat(msg, f, v) : r->SetFloat(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_BOOL: {
        if (lua_type(L_, index) != LUA_TBOOLEAN) Expected("a boolean", index);
        bool v = lua_toboolean(L_, index) != 0;
        add ? r->AddBool(msg, f, v) : r->SetBool(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_STRING: {
        // Numbers pass as their text, as everywhere in Lua.
        int t = lua_type(L_, index);
        if (t != LUA_TSTRING && t != LUA_TNUMBER) Expected("a string", index);
        std::string v(String(index));
        if (f->type() == gp::FieldDescriptor::TYPE_STRING && ProtoThree(f) && !platform::utf8::IsUtf8(v))
          Fail("not valid UTF-8 (proto3 strings must be; use bytes for binary data)");
        add ? r->AddString(msg, f, std::move(v)) : r->SetString(msg, f, std::move(v));
        break;
      }
      case Cpp::CPPTYPE_ENUM: {
        const gp::EnumDescriptor* e = f->enum_type();
        int v = 0;
        if (lua_type(L_, index) == LUA_TSTRING) {
          std::string name(String(index));
          const gp::EnumValueDescriptor* ev = e->FindValueByName(name);
          if (ev == nullptr) Fail("'" + name + "' is not a value of " + e->full_name());
          v = ev->number();
        } else if (lua_type(L_, index) == LUA_TNUMBER) {
          v = static_cast<int>(Signed(index, INT32_MIN, INT32_MAX, "an enum"));
          // An open enum keeps numbers it has no name for, while a closed one, as in proto2,
          // accepts only its declared values.
          if (!r->SupportsUnknownEnumValues() && e->FindValueByNumber(v) == nullptr)
            Fail(std::to_string(v) + " is not a value of " + e->full_name());
        } else {
          Expected("an enum value name or number", index);
        }
        add ? r->AddEnumValue(msg, f, v) : r->SetEnumValue(msg, f, v);
        break;
      }
      case Cpp::CPPTYPE_MESSAGE: {
        if (!lua_istable(L_, index)) Expected("a table (message " + f->message_type()->full_name() + ")", index);
        // MutableMessage marks the field as present even when the table is empty, so `weapon = {}`
        // is encoded as an empty message and not left out.
        Message(index, add ? r->AddMessage(msg, f) : r->MutableMessage(msg, f));
        break;
      }
    }
  }

  lua_State* L_;
  // Path of the value being converted, for error texts. Each step that lengthens it restores the
  // earlier length when done.
  std::string path_;
  int depth_ = 0;
};

// ------------------------------------------------------------------ decoding

void PushInt64(lua_State* L, int64_t v) {
  // Beyond the limit a double may round: 9007199254740993 would become 9007199254740992. Such
  // values are pushed as decimal strings, which Signed accepts on the way back, so a script can
  // see either type for the same field.
  if (v >= -kExactLimit && v <= kExactLimit) {
    lua_pushnumber(L, static_cast<double>(v));
  } else {
    std::string text = std::to_string(v);
    lua_pushlstring(L, text.data(), text.size());
  }
}

void PushUInt64(lua_State* L, uint64_t v) {
  if (v <= static_cast<uint64_t>(kExactLimit)) {
    lua_pushnumber(L, static_cast<double>(v));
  } else {
    std::string text = std::to_string(v);
    lua_pushlstring(L, text.data(), text.size());
  }
}

void PushTable(lua_State* L, const gp::Message& m, const DecodeOptions& o);

// The value of a singular field (index < 0) or one element of a repeated one.
void PushValue(lua_State* L, const gp::Message& m, const gp::FieldDescriptor* f, int index, const DecodeOptions& o) {
  const gp::Reflection* r = m.GetReflection();
  const bool one = index < 0;
  switch (f->cpp_type()) {
    case Cpp::CPPTYPE_INT32: lua_pushnumber(L, one ? r->GetInt32(m, f) : r->GetRepeatedInt32(m, f, index)); break;
    case Cpp::CPPTYPE_UINT32: lua_pushnumber(L, one ? r->GetUInt32(m, f) : r->GetRepeatedUInt32(m, f, index)); break;
    case Cpp::CPPTYPE_INT64: PushInt64(L, one ? r->GetInt64(m, f) : r->GetRepeatedInt64(m, f, index)); break;
    case Cpp::CPPTYPE_UINT64: PushUInt64(L, one ? r->GetUInt64(m, f) : r->GetRepeatedUInt64(m, f, index)); break;
    case Cpp::CPPTYPE_DOUBLE: lua_pushnumber(L, one ? r->GetDouble(m, f) : r->GetRepeatedDouble(m, f, index)); break;
    // The float is widened as it is, so 0.1 sent through a float field comes back as
    // 0.10000000149011612.
    case Cpp::CPPTYPE_FLOAT: lua_pushnumber(L, one ? r->GetFloat(m, f) : r->GetRepeatedFloat(m, f, index)); break;
    case Cpp::CPPTYPE_BOOL: lua_pushboolean(L, one ? r->GetBool(m, f) : r->GetRepeatedBool(m, f, index)); break;
    case Cpp::CPPTYPE_STRING: {
      // The reference may point into the message or at this scratch string, so scratch has to live
      // until lua_pushlstring has copied the bytes.
      std::string scratch;
      const std::string& v =
          one ? r->GetStringReference(m, f, &scratch) : r->GetRepeatedStringReference(m, f, index, &scratch);
      lua_pushlstring(L, v.data(), v.size());
      break;
    }
    case Cpp::CPPTYPE_ENUM: {
      int v = one ? r->GetEnumValue(m, f) : r->GetRepeatedEnumValue(m, f, index);
      // A number no name stands for (an open enum from a newer sender) stays a number.
      if (const gp::EnumValueDescriptor* ev = f->enum_type()->FindValueByNumber(v))
        lua_pushlstring(L, ev->name().data(), ev->name().size());
      else
        lua_pushnumber(L, v);
      break;
    }
    case Cpp::CPPTYPE_MESSAGE: PushTable(L, one ? r->GetMessage(m, f) : r->GetRepeatedMessage(m, f, index), o); break;
  }
}

void PushTable(lua_State* L, const gp::Message& m, const DecodeOptions& o) {
  // Parsing stops at protobuf's nesting limit, so this recursion is bounded.
  if (!lua_checkstack(L, 8)) throw std::runtime_error("Lua stack exhausted");
  const gp::Descriptor* d = m.GetDescriptor();
  const gp::Reflection* r = m.GetReflection();
  lua_createtable(L, 0, 0);
  int table = lua_gettop(L);
  for (int i = 0; i < d->field_count(); ++i) {
    const gp::FieldDescriptor* f = d->field(i);
    int size = f->is_repeated() ? r->FieldSize(m, f) : 0;
    // HasField is false for a proto3 scalar without presence that is zero, so such a field is left
    // out of the table unless defaults are asked for.
    bool present = f->is_repeated() ? size > 0 : r->HasField(m, f);
    if (!present) {
      bool fill = o.defaults &&
                  (f->is_repeated() || (f->cpp_type() != Cpp::CPPTYPE_MESSAGE && f->containing_oneof() == nullptr));
      if (!fill) continue;
    }
    // The name waits under the value until the rawset at the end of the loop pops both, so each
    // branch must leave exactly one value on top.
    lua_pushlstring(L, f->name().data(), f->name().size());
    if (f->is_map()) {
      const gp::FieldDescriptor* keyField = f->message_type()->map_key();
      const gp::FieldDescriptor* valueField = f->message_type()->map_value();
      lua_createtable(L, 0, size);
      for (int k = 0; k < size; ++k) {
        const gp::Message& entry = r->GetRepeatedMessage(m, f, k);
        PushValue(L, entry, keyField, -1, o);
        PushValue(L, entry, valueField, -1, o);
        lua_rawset(L, -3);
      }
    } else if (f->is_repeated()) {
      lua_createtable(L, size, 0);
      for (int k = 0; k < size; ++k) {
        PushValue(L, m, f, k, o);
        lua_rawseti(L, -2, k + 1);
      }
    } else {
      // For an unset field the getter returns the declared default, which is how a filled-in field
      // gets its value.
      PushValue(L, m, f, -1, o);
    }
    lua_rawset(L, table);
  }
}

}  // namespace

// Leaves one new table on top. When it throws, half-built tables stay on the stack for the caller
// to remove.
void PushMessage(lua_State* L, const gp::Message& message, const DecodeOptions& options) {
  PushTable(L, message, options);
}

void FillMessage(lua_State* L, int index, gp::Message* message) {
  // Makes a relative index absolute, because Encoder pushes values while it reads: with three
  // values on the stack, -1 becomes 3. Pseudo-indices do not move with the top and stay as they
  // are.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  Encoder(L).Message(index, message);
}

}  // namespace platform::lua::pb
