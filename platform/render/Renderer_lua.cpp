// Lua bindings of the renderers: `Renderer` (`enabled`, `sharedMaterials`
// read and written as arrays, `materials` read, `isPartOfStaticBatch`,
// `gameObject`), `MeshRenderer` and `SkinnedMeshRenderer`, so that the
// utility library and the map classes can hand a renderer to Lua and take it
// back. The materials cross as the toolkit binds them ("Material"). They
// bind as themselves, with or without the engine's Component classes.

#include "platform/core/GameObject.h"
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
      .Property("materials", [](Renderer& r) { return r.materials(); })
      .ReadOnly("isPartOfStaticBatch", &Renderer::isPartOfStaticBatch)
      .ReadOnly("gameObject", [](const Renderer& r) { return r.gameObject(); });
  lua::Class<MeshRenderer>(s, "MeshRenderer").Base<Renderer>();
  lua::Class<SkinnedMeshRenderer>(s, "SkinnedMeshRenderer").Base<Renderer>();
}

}  // namespace

void RegisterRendererLua() { lua::Registry::AddOnce({BindRenderers}); }

}  // namespace platform::render
