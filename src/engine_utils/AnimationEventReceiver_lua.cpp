#include "engine_utils/AnimationEventReceiver.h"
#include "engine_utils/LuaBindings.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;

void engine_utils_lua::BindAnimationEventReceiver(lua::LuaState& s) {
  using R = AnimationEventReceiver;
  lua::Class<R>(s, "AnimationEventReceiver")
      .ReadOnly("gameObject", [](const R& r) { return r.gameObject(); })
      .Method("SetLuaData", lua::Select<void(lua::LuaTable)>(&R::SetLuaData))
      .Method("SetLuaData", lua::Select<void(lua::LuaTable, const std::string&)>(&R::SetLuaData))
      .Method("EventCall", &R::EventCall);
}
