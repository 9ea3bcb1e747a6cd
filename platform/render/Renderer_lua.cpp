// Lua bindings of the renderers: `Renderer` (`enabled`, `sharedMaterials`
// read and written as arrays, `materials` read) and `SkinnedMeshRenderer`,
// so that the utility library can hand a model's renderer to Lua and take
// it back. The materials cross as the toolkit binds them ("Material").

#include "platform/lua/Bind.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererLua.h"

namespace platform::render {

namespace {

void BindRenderers(lua::LuaState& s) {
  lua::Class<Renderer>(s, "Renderer")
      .Property("enabled", &Renderer::enabled, &Renderer::set_enabled)
      .Property("sharedMaterials", &Renderer::sharedMaterials,
                [](Renderer& r, std::vector<Material*> m) { r.set_sharedMaterials(m); })
      .Property("materials", [](Renderer& r) { return r.materials(); });
  lua::Class<SkinnedMeshRenderer>(s, "SkinnedMeshRenderer").Base<Renderer>();
}

}  // namespace

void RegisterRendererLua() {
  static const bool added = (lua::Registry::Add(BindRenderers), true);
  (void)added;
}

}  // namespace platform::render
