#include "platform/lua/pb/Pb.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <climits>
#include <exception>
#include <memory>
#include <string>

#include "platform/lua/pb/Codec.h"
#include "platform/lua/pb/Registry.h"

namespace gp = google::protobuf;
using platform::lua::pb::DecodeOptions;
using platform::lua::pb::Registry;

// A Lua error is not bound to unwind C++ frames with their destructors, so
// every function below checks its arguments before it makes C++ objects, does
// its work in a helper that returns normally (leaving its results or an error
// message on the stack), and raises only once the helper's objects are gone.
// Only Lua running out of memory mid-way can still raise inside a helper.

namespace {

// The functions' shared upvalue: a userdata owning the registry.
struct Box {
  Registry* registry;
};

constexpr const char* kBoxMeta = "vexor.pb.registry";

Registry& GetRegistry(lua_State* L) {
  auto* box = static_cast<Box*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (box == nullptr || box->registry == nullptr) luaL_error(L, "pb: the module's state is gone");
  return *box->registry;
}

int CollectBox(lua_State* L) {
  auto* box = static_cast<Box*>(lua_touserdata(L, 1));
  if (box != nullptr) {
    delete box->registry;
    box->registry = nullptr;  // a second __gc (called by hand) finds nothing
  }
  return 0;
}

std::string_view Arg(lua_State* L, int index) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, index, &len);
  return {s, len};
}

void PushString(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

// Each returns true with its results pushed, or false with an error message
// on top.

bool DoLoad(lua_State* L, Registry& registry, std::string_view bytes) {
  std::string error;
  try {
    platform::Status loaded = registry.Load(bytes);
    if (loaded) return true;
    error = "pb.load: " + loaded.error().message();
  } catch (const std::exception& e) {
    error = std::string("pb.load: ") + e.what();
  }
  PushString(L, error);
  return false;
}

bool DoEncode(lua_State* L, Registry& registry, std::string_view typeName) {
  std::string error = "pb.encode(" + std::string(typeName) + "): ";
  try {
    const gp::Descriptor* type = registry.FindMessage(typeName);
    if (type == nullptr) {
      error += "unknown message type";
    } else {
      std::unique_ptr<gp::Message> message = registry.New(type);
      platform::lua::pb::FillMessage(L, 2, message.get());
      if (!message->IsInitialized()) {
        error += "missing required field(s): " + message->InitializationErrorString();
      } else if (message->ByteSizeLong() > static_cast<size_t>(INT_MAX)) {
        error += "message larger than 2 GiB";
      } else {
        std::string out;
        {
          // Deterministic, so that equal tables give equal bytes whatever
          // order their maps are walked in.
          gp::io::StringOutputStream raw(&out);
          gp::io::CodedOutputStream coded(&raw);
          coded.SetSerializationDeterministic(true);
          message->SerializePartialToCodedStream(&coded);
        }
        PushString(L, out);
        return true;
      }
    }
  } catch (const std::exception& e) {
    error += e.what();
  }
  lua_settop(L, 2);
  PushString(L, error);
  return false;
}

bool DoDecode(lua_State* L, Registry& registry, std::string_view typeName, std::string_view bytes,
              const DecodeOptions& options) {
  std::string error = "pb.decode(" + std::string(typeName) + "): ";
  int top = lua_gettop(L);
  try {
    platform::Result<std::unique_ptr<gp::Message>> message = registry.Decode(typeName, bytes);
    if (message) {
      platform::lua::pb::PushMessage(L, **message, options);
      return true;
    }
    error += message.error().message();
  } catch (const std::exception& e) {
    error += e.what();
  }
  lua_settop(L, top);
  PushString(L, error);
  return false;
}

// pb.load(bytes) -> true | false, message
int Load(lua_State* L) {
  Registry& registry = GetRegistry(L);
  std::string_view bytes = Arg(L, 1);
  if (DoLoad(L, registry, bytes)) {
    lua_pushboolean(L, 1);
    return 1;
  }
  lua_pushboolean(L, 0);
  lua_insert(L, -2);
  return 2;
}

// pb.encode(typeName, table) -> bytes; raises on a value that does not fit.
int Encode(lua_State* L) {
  Registry& registry = GetRegistry(L);
  std::string_view typeName = Arg(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  lua_settop(L, 2);
  if (!DoEncode(L, registry, typeName)) return lua_error(L);
  return 1;
}

// pb.decode(typeName, bytes [, {defaults = true}]) -> table | nil, message
int Decode(lua_State* L) {
  Registry& registry = GetRegistry(L);
  std::string_view typeName = Arg(L, 1);
  std::string_view bytes = Arg(L, 2);
  DecodeOptions options;
  if (!lua_isnoneornil(L, 3)) {
    luaL_checktype(L, 3, LUA_TTABLE);
    lua_getfield(L, 3, "defaults");
    options.defaults = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
  }
  if (DoDecode(L, registry, typeName, bytes, options)) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// pb.clear(): forgets every loaded type.
int Clear(lua_State* L) {
  GetRegistry(L).Clear();
  return 0;
}

int Open(lua_State* L) {
  auto* box = static_cast<Box*>(lua_newuserdata(L, sizeof(Box)));
  box->registry = nullptr;
  if (luaL_newmetatable(L, kBoxMeta)) {
    lua_pushcfunction(L, CollectBox);
    lua_setfield(L, -2, "__gc");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
  }
  lua_setmetatable(L, -2);
  box->registry = new Registry();  // owned by the box from here on
  int boxIndex = lua_gettop(L);

  static const luaL_Reg kFunctions[] = {
      {"load", Load}, {"encode", Encode}, {"decode", Decode}, {"clear", Clear}, {nullptr, nullptr}};
  lua_createtable(L, 0, 4);
  for (const luaL_Reg* fn = kFunctions; fn->name != nullptr; ++fn) {
    lua_pushvalue(L, boxIndex);
    lua_pushcclosure(L, fn->func, 1);
    lua_setfield(L, -2, fn->name);
  }
  return 1;
}

}  // namespace

extern "C" int luaopen_pb(lua_State* L) {
  // `new` may throw; a C++ exception must not cross into Lua's frames.
  bool ok = true;
  try {
    Open(L);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return luaL_error(L, "pb: out of memory");
  return 1;
}
