#include "platform/render/StaticBatchingUtility.h"

#include "platform/render/Light.h"
#include "platform/render/RenderState.h"
#include "platform/render/Renderer.h"

namespace platform::render {

void StaticBatchingUtility::Combine(GameObject* root) {
  if (root == nullptr || root->IsDestroyed()) return;
  StaticBatch batch;
  batch.root = root;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
    if (r->staticBatched_) continue;
    r->staticBatched_ = true;
    batch.renderers.emplace_back(r);
  }
  detail::State().batches.push_back(std::move(batch));
}

const std::vector<StaticBatch>& StaticBatchingUtility::batches() { return detail::State().batches; }

float RenderSettings::reflectionIntensity() { return detail::State().reflectionIntensity; }
void RenderSettings::set_reflectionIntensity(float value) { detail::State().reflectionIntensity = value; }

}  // namespace platform::render
