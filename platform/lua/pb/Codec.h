#pragma once
// Between Lua tables and protobuf messages, by reflection. The mapping is
// described in README.md beside this file.

#include <google/protobuf/message.h>
#include <lua.hpp>

#include <stdexcept>
#include <string>

namespace platform::lua::pb {

// A value that does not fit its field; what() names the field's path.
class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills `message` from the table at `index`. Reads the table raw (no
// metamethods run, so no Lua code runs either). Throws EncodeError.
void FillMessage(lua_State* L, int index, google::protobuf::Message* message);

struct DecodeOptions {
  // Absent fields as their defaults: scalars and enums as their default
  // values, repeated fields and maps as empty tables. Messages and members of
  // a oneof (a proto3 `optional` field is one) stay absent, since absence
  // is what they tell.
  bool defaults = false;
};

// Pushes a table with the message's fields.
void PushMessage(lua_State* L, const google::protobuf::Message& message, const DecodeOptions& options);

}  // namespace platform::lua::pb
