#include "platform/render/RenderState.h"

#include "platform/core/GlobalState.h"

namespace platform::render::detail {

namespace {
RenderState& Stored() {
  static auto* state = new RenderState();  // never destroyed: objects may be freed at exit
  return *state;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("render", [] { Stored() = RenderState(); });
}  // namespace

RenderState& State() {
  RenderState& state = Stored();
  // "Standard" comes back after every reset; declared through Shader::Add,
  // which asks for the state again, hence the guard.
  static bool declaring = false;
  if (!declaring && state.shaders.find("Standard") == state.shaders.end()) {
    declaring = true;
    Shader::Add("Standard", {{"_Color", ShaderPropertyType::Color}, {"_MainTex", ShaderPropertyType::Texture}});
    declaring = false;
  }
  return state;
}

}  // namespace platform::render::detail
