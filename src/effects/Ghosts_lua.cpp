#include "platform/lua/Bind.h"

namespace effects_lua {
void BindGhosts(platform::lua::LuaState&) {}
}  // namespace effects_lua
