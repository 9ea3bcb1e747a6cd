#include "platform/lua/Bind.h"

namespace effects_lua {
void BindAnimators(platform::lua::LuaState&) {}
}  // namespace effects_lua
