#pragma once
// Internal: the render layer's process-wide state (declared shaders, the
// scenes' materials, static batches, lighting settings), in one place so that
// GlobalState::Reset puts all of it back at once. Only this folder's files
// include it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/StaticBatchingUtility.h"

namespace platform::render::detail {

struct RenderState {
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  // Replaced shaders stay alive for the materials that still use them.
  std::vector<std::shared_ptr<Shader>> retiredShaders;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  std::vector<StaticBatch> batches;
  float reflectionIntensity = 1;
  // What pixel reads come from (RenderTexture::active).
  Ref<RenderTexture> activeTarget;
};

// The state, with "Standard" declared.
RenderState& State();

}  // namespace platform::render::detail
