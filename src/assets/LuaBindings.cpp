/*
 * Hands the four asset binders to the Lua registry together.
 */
#include "assets/LuaBindings.h"

#include "platform/lua/Bind.h"

void RegisterAssetsLua() {
  using namespace assets_lua;
  platform::lua::Registry::AddOnce({BindLoaderItem, BindLoaderHelp, BindMassLoader, BindResourcePool});
}
