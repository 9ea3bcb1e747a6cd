#include "platform/lua/Bind.h"
#include "scenes/SceneParser.h"
#include "scenes/Scenes.h"

namespace lua = platform::lua;
using com::game::scene::GridNodeVo;
using com::game::scene::SceneParser;

void scenes_lua::BindSceneParser(lua::LuaState& s) {
  using Loaded = SceneParser::MapLoadCallback;
  using Loading = SceneParser::MapLoadingCallback;
  // The loader is lent to Lua: Instance is read-only, since a script that
  // replaced it would leave the loads in flight reporting to nobody.
  lua::Class<SceneParser>(s, "com.game.scene.SceneParser")
      .StaticReadOnly("Instance", &SceneParser::InstanceHandle)
      .Property(
          "AssetsId", [](const SceneParser& p) { return p.AssetsId(); },
          [](SceneParser& p, std::string id) { p.set_AssetsId(std::move(id)); })
      .Field("_curType", &SceneParser::_curType)
      .Field("_lastType", &SceneParser::_lastType)
      .Method("LoadMap", &SceneParser::LoadMap, lua::Defaults(Loaded{}, Loading{}))
      .Method("JustLoadMapAsset", &SceneParser::JustLoadMapAsset, lua::Defaults(Loaded{}, Loading{}))
      .Method("LoadBattleMap", &SceneParser::LoadBattleMap)
      .Method("UnloadBattleMap", &SceneParser::UnloadBattleMap)
      .Method("SetBattleMapActive", &SceneParser::SetBattleMapActive)
      .Method("UnloadCacheAssets", &SceneParser::UnloadCacheAssets)
      .Static("MapLoadCallback", [](Loaded f) { return f; })
      .Static("MapLoadingCallback", [](Loading f) { return f; });
  lua::Enum<SceneParser::SCENE_TYPE>(s, "com.game.scene.SceneParser.SCENE_TYPE",
                                     {{"NORMAL", SceneParser::SCENE_TYPE::NORMAL},
                                      {"BATTLE_SHOW", SceneParser::SCENE_TYPE::BATTLE_SHOW},
                                      {"BATTLE", SceneParser::SCENE_TYPE::BATTLE}});
  lua::Enum<SceneParser::ExtraObj_TYPE>(
      s, "com.game.scene.SceneParser.ExtraObj_TYPE",
      {{"NORMAL", SceneParser::ExtraObj_TYPE::NORMAL}, {"STATIC_COMBINE", SceneParser::ExtraObj_TYPE::STATIC_COMBINE}});
  lua::Class<GridNodeVo>(s, "com.game.scene.GridNodeVo")
      .Constructor<int32_t, int32_t, int32_t>()
      .Field("x", &GridNodeVo::x)
      .Field("z", &GridNodeVo::z)
      .Field("value", &GridNodeVo::value);
}
