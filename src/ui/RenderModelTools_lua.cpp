/*
 * Exposes the view's settings to scripts. Sizes and `cache` are read when a texture is taken, so
 * changing them leaves the one on show as it is.
 */
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/RenderModelTools.h"

namespace lua = platform::lua;

void ui_lua::BindRenderModelTools(lua::LuaState& s) {
  lua::Class<RenderModelTools>(s, "RenderModelTools")
      .Base<platform::Behaviour>()
      .Field("tex", &RenderModelTools::tex)
      .Field("texWidth", &RenderModelTools::texWidth)
      .Field("texHeight", &RenderModelTools::texHeight)
      .Field("ca", &RenderModelTools::ca)
      .Field("cache", &RenderModelTools::cache);
}
