#include "assets/LuaBindings.h"

#include "platform/lua/Bind.h"

void RegisterAssetsLua() {
  static const bool registered = [] {
    platform::lua::Registry::Add([](platform::lua::LuaState& s) {
      assets_lua::BindLoaderItem(s);
      assets_lua::BindLoaderHelp(s);
      assets_lua::BindMassLoader(s);
      assets_lua::BindResourcePool(s);
    });
    return true;
  }();
  (void)registered;
}
