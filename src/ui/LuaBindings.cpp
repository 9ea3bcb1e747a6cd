#include "ui/LuaBindings.h"

#include "platform/lua/Bind.h"
#include "platform/toolkit/Toolkit.h"

void RegisterUiLua() {
  using namespace ui_lua;
  platform::toolkit::RegisterToolkitLua();
  platform::lua::Registry::AddOnce(
      {BindParaseHtml, BindLumoHtmlLabel, BindLumoLinkText, BindValueTweener, BindUIScrollLabel});
}
