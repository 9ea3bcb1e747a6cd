#include "assets/LuaBindings.h"

#include "platform/lua/Bind.h"

namespace {
void BindAssets(platform::lua::LuaState& s) {
  assets_lua::BindLoaderItem(s);
  assets_lua::BindLoaderHelp(s);
  assets_lua::BindMassLoader(s);
  assets_lua::BindResourcePool(s);
}
}  // namespace

void RegisterAssetsLua() { platform::lua::Registry::AddOnce(BindAssets); }
