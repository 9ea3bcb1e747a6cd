#include "platform/lua/Bind.h"
#include "scenes/AreaMapGridMaker.h"
#include "scenes/Scenes.h"

namespace lua = platform::lua;

void scenes_lua::BindAreaMapGridMaker(lua::LuaState& s) {
  lua::Class<AreaMapGridMaker>(s, "AreaMapGridMaker").Constructor<>().Static("Make", &AreaMapGridMaker::Make);
  lua::Class<AreaMapGridMaker::LineSection>(s, "AreaMapGridMaker.LineSection")
      .Constructor<>()
      .Field("pos", &AreaMapGridMaker::LineSection::pos)
      .Field("lineSize", &AreaMapGridMaker::LineSection::lineSize);
}
