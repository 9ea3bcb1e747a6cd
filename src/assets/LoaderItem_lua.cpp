/*
 * Makes request records usable from Lua: the two enums a script passes in, then the record class
 * with its fields, its two methods and the build function. Scripts work on the same record the
 * queue fills, so a result can be read from the request that was kept.
 */
#include "assets/LoaderItem.h"
#include "assets/LuaBindings.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using namespace com::engine::massload;

void assets_lua::BindLoaderItem(lua::LuaState& s) {
  lua::Enum<LoaderType>(
      s, "com.engine.massload.LoaderType",
      {{"Text", LoaderType::Text}, {"Binary", LoaderType::Binary}, {"AssetBundle", LoaderType::AssetBundle}});
  lua::Enum<UnLoadType>(s, "com.engine.massload.UnLoadType",
                        {{"No", UnLoadType::No}, {"Real", UnLoadType::Real}, {"Part", UnLoadType::Part}});

  // DownLoadState has no enum binding, so state reads as a plain number in Lua: 0 for Init, 2 for
  // Loaded. The defaults for build cover its last seven parameters, leaving loadType and file
  // required, and must be kept equal to those in the C++ declaration.
  lua::Class<LoaderItem>(s, "com.engine.massload.LoaderItem")
      .Constructor<>()
      .Field("path", &LoaderItem::path)
      .Field("file", &LoaderItem::file)
      .Field("assetName", &LoaderItem::assetName)
      .Field("loadType", &LoaderItem::loadType)
      .Field("unLoadType", &LoaderItem::unLoadType)
      .Field("lab", &LoaderItem::lab)
      .Field("level", &LoaderItem::level)
      .Field("cache", &LoaderItem::cache)
      .Field("storeLocal", &LoaderItem::storeLocal)
      .Field("state", &LoaderItem::state)
      .Field("OnLoadedComplete", &LoaderItem::OnLoadedComplete)
      .Field("OnFailureComplete", &LoaderItem::OnFailureComplete)
      .Field("OnProcessDelegate", &LoaderItem::OnProcessDelegate)
      .Field("data", &LoaderItem::data)
      .Field("asset", &LoaderItem::asset)
      .Field("assetAb", &LoaderItem::assetAb)
      .Field("text", &LoaderItem::text)
      .Field("bytes", &LoaderItem::bytes)
      .Field("progress", &LoaderItem::progress)
      .Field("IsLowerFile", &LoaderItem::IsLowerFile)
      .Method("GetFile", &LoaderItem::GetFile)
      .Method("ClearCallBack", &LoaderItem::ClearCallBack)
      .Static("build", &LoaderItem::build,
              lua::Defaults(LoadCompleteDelegate{}, LoadFailureDelegate{}, UnLoadType::Real, false, std::any{}, false,
                            LoadLevel::LEVEL_200));
}
