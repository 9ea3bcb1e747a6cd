#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"
#include "platform/render/Renderer.h"

namespace platform::render {

namespace {

void BindRenderer(lua::LuaState& s) {
  lua::Class<Renderer>(s, "Renderer")
      .Property("enabled", &Renderer::enabled, &Renderer::set_enabled)
      .ReadOnly("isPartOfStaticBatch", &Renderer::isPartOfStaticBatch)
      .ReadOnly("gameObject", [](const Renderer& r) { return r.gameObject(); });
  lua::Class<MeshRenderer>(s, "MeshRenderer").Base<Renderer>();
}

}  // namespace

void RegisterRendererLua() { lua::Registry::AddOnce({BindRenderer}); }

}  // namespace platform::render
