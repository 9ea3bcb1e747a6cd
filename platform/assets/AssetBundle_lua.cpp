/*
 * Makes asset bundles usable from Lua, with loading by name, listing and unloading.
 */
#include <string>

#include "platform/assets/AssetBundle.h"
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"

namespace platform {

namespace {

void BindAssetBundle(lua::LuaState& s) {
  lua::Class<AssetBundle>(s, "AssetBundle")
      .Base<Object>()
      .Method("LoadAsset", [](AssetBundle& b, const std::string& name) { return b.LoadAsset(name); })
      .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
      .Method("Unload", &AssetBundle::Unload);
}

}  // namespace

void RegisterAssetBundleLua() {
  // The binder names Object as its base, so the engine types are registered ahead of it.
  lua::RegisterEngineTypes();
  lua::Registry::AddOnce({BindAssetBundle});
}

}  // namespace platform
