/*
 * Registers two of the effect components with the script state, so scripts can tune a trail and
 * drive the mesh particles. Plain values are bound as fields; the Ref members go through getter
 * and setter pairs that hand over a bare pointer.
 */
#include "effects/Ghosts.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;

namespace effects_lua {
void BindGhosts(lua::LuaState& s) {
  // GhostShadow reads shader once, in Start, so a script has to set it before then; the other
  // settings are read in Update.
  lua::Class<GhostShadow>(s, "GhostShadow")
      .Base<platform::Behaviour>()
      .Field("duration", &GhostShadow::duration)
      .Field("interval", &GhostShadow::interval)
      .Field("Intension", &GhostShadow::Intension)
      .Field("rimColor", &GhostShadow::rimColor)
      .Property(
          "checkTr", [](const GhostShadow& g) { return g.checkTr.get(); },
          [](GhostShadow& g, platform::Transform* t) { g.checkTr = t; })
      .Field("ignoreOffset", &GhostShadow::ignoreOffset)
      .Property(
          "shader", [](const GhostShadow& g) { return g.shader.get(); },
          [](GhostShadow& g, platform::render::Shader* sh) { g.shader = sh; });
  // A new psscale or meshRootGo takes effect at the next InitData, and isInitStart at the next
  // enable.
  lua::Class<Particles>(s, "Particles")
      .Base<platform::Behaviour>()
      .Method("InitData", &Particles::InitData)
      .Method("Play", &Particles::Play)
      .Property(
          "ps", [](const Particles& p) { return p.ps.get(); },
          [](Particles& p, platform::render::ParticleSystem* v) { p.ps = v; })
      .Property(
          "meshRootGo", [](const Particles& p) { return p.meshRootGo.get(); },
          [](Particles& p, platform::GameObject* v) { p.meshRootGo = v; })
      .Field("psscale", &Particles::psscale)
      .Field("isInitStart", &Particles::isInitStart);
}
}  // namespace effects_lua
