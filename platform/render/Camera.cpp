#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"

namespace platform::render {

namespace {

std::vector<Ref<Camera>>& Cameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("Camera", [] { Cameras().clear(); });

}  // namespace

void Camera::Awake() { Cameras().emplace_back(this); }

std::vector<Camera*> Camera::allCameras() {
  auto& list = Cameras();
  std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
  std::vector<Camera*> out;
  for (const auto& c : list) {
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  }
  return out;
}

Camera* Camera::main() {
  for (Camera* c : allCameras()) {
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

Camera* Camera::FindForLayer(int layer) {
  if (layer < 0 || layer > 31) return nullptr;
  for (Camera* c : allCameras()) {
    if ((c->cullingMask & (1 << layer)) != 0) return c;
  }
  return nullptr;
}

}  // namespace platform::render
