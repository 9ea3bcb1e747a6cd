#include "platform/render/RenderState.h"

#include "platform/core/PlayerLoop.h"

namespace platform::render::detail {

RenderState& State() {
  static RenderState* state = [] {
    auto* s = new RenderState();  // never destroyed: objects may be freed at exit
    PlayerLoop::AddResetListener([s] { *s = RenderState(); });
    return s;
  }();
  // "Standard" comes back after every reset; declared through Shader::Add,
  // which asks for the state again, hence the guard.
  static bool declaring = false;
  if (!declaring && state->shaders.find("Standard") == state->shaders.end()) {
    declaring = true;
    Shader::Add("Standard", {{"_Color", ShaderPropertyType::Color}, {"_MainTex", ShaderPropertyType::Texture}});
    declaring = false;
  }
  return *state;
}

}  // namespace platform::render::detail
