/*
 * Binds LoaderHelp and its LoadAB to a Lua state.
 */
#include "assets/LoaderHelp.h"
#include "assets/LuaBindings.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using namespace com::engine::massload;

void assets_lua::BindLoaderHelp(lua::LuaState& s) {
  // A member pointer carries no default arguments, so the seven defaults are repeated here; file
  // stays required.
  lua::Class<LoaderHelp>(s, "com.engine.massload.LoaderHelp")
      .Constructor<>()
      .Static("LoadAB", &LoaderHelp::LoadAB,
              lua::Defaults(LoadCompleteDelegate{}, UnLoadType::Part, false, LoadFailureDelegate{}, std::any{}, false,
                            LoadLevel::LEVEL_200));
}
