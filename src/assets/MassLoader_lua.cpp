#include "assets/LuaBindings.h"
#include "assets/MassLoader.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using namespace com::engine::massload;

void assets_lua::BindMassLoader(lua::LuaState& s) {
  lua::Class<MassLoader>(s, "com.engine.massload.MassLoader")
      .StaticReadOnly("Instance", &MassLoader::Instance)
      .Method("init", &MassLoader::init)
      .Method("Add", &MassLoader::Add)
      .Method("RemoveItem", &MassLoader::RemoveItem)
      .Static("getAssetBundleLoaderPath", &MassLoader::getAssetBundleLoaderPath)
      .Static("GetRealAssetBundleLoaderPath", &MassLoader::GetRealAssetBundleLoaderPath, lua::Defaults(false))
      .Static("IsDownloadAsset", &MassLoader::IsDownloadAsset)
      .StaticField("ignoreScene", &MassLoader::ignoreScene)
      .StaticField("ignoreMecha", &MassLoader::ignoreMecha);
}
