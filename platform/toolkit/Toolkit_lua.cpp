// Lua bindings of the toolkit: what scripts reach through the system's own
// bound classes (a material handed over in a widget's field).

#include "platform/lua/Bind.h"
#include "platform/toolkit/Material.h"
#include "platform/toolkit/Toolkit.h"

namespace platform::toolkit {

namespace {

void BindToolkit(lua::LuaState& s) {
  lua::Class<Material>(s, "Material")
      .ReadOnly("name", [](const Material& m) { return m.name(); })
      .Method("HasProperty", [](const Material& m, const std::string& p) { return m.HasProperty(p); });
}

}  // namespace

void RegisterToolkitLua() { lua::Registry::AddOnce({BindToolkit}); }

}  // namespace platform::toolkit
