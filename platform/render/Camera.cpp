#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"

namespace platform::render {

namespace {

std::vector<Ref<Camera>>& Cameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
std::weak_ptr<char>& HookToken() {
  static std::weak_ptr<char> token;
  return token;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("Camera", [] {
  Cameras().clear();
  HookToken().reset();
  Camera::onPreCull = nullptr;
  Camera::onPreRender = nullptr;
  Camera::onPostRender = nullptr;
});

void RenderAll() {
  std::vector<Camera*> cameras = Camera::allCameras();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  std::vector<Ref<Camera>> held(cameras.begin(), cameras.end());
  for (const Ref<Camera>& c : held)
    if (c && c->isActiveAndEnabled()) c->Render();
}

}  // namespace

void Camera::Awake() {
  Cameras().emplace_back(this);
  if (!HookToken().expired()) return;
  auto token = std::make_shared<char>();
  HookToken() = token;
  PlayerLoop::AddHook(LoopPhase::Render, [token] {
    (void)token;
    RenderAll();
  });
}

namespace {

// The render callbacks of the camera's own behaviours; one may destroy the
// camera, which ends the walk.
void CallBehaviours(Camera* camera, void (CameraCallbacks::*call)()) {
  Ref<Camera> self(camera);
  std::vector<Ref<Behaviour>> held;
  for (const auto& c : camera->gameObject()->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && dynamic_cast<CameraCallbacks*>(b) != nullptr)
      held.emplace_back(b);
  for (const Ref<Behaviour>& b : held) {
    if (!self) return;
    if (b && b->isActiveAndEnabled()) (dynamic_cast<CameraCallbacks*>(b.get())->*call)();
  }
}

}  // namespace

void Camera::Render() {
  Ref<Camera> self(this);
  if (onPreCull) onPreCull(this);
  if (self) CallBehaviours(this, &CameraCallbacks::OnPreCull);
  if (self && onPreRender) onPreRender(this);
  if (self) CallBehaviours(this, &CameraCallbacks::OnPreRender);
  if (!self) return;
  ++renders_;
  RenderTexture* target = targetTexture.get();
  std::vector<ImageEffect*> effects;
  for (const auto& c : gameObject()->components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b == nullptr || b->IsDestroyed() || !b->enabled()) continue;
    if (auto* e = dynamic_cast<ImageEffect*>(c.get())) effects.push_back(e);
  }
  if (effects.empty()) {
    (target != nullptr ? target : Graphics::screen())->Clear(backgroundColor);
  } else {
    const int w = pixelWidth(), h = pixelHeight();
    RenderTexture* source = RenderTexture::GetTemporary(w, h, 24);
    source->Clear(backgroundColor);
    for (size_t i = 0; i < effects.size(); ++i) {
      const bool last = i + 1 == effects.size();
      RenderTexture* destination = last ? target : RenderTexture::GetTemporary(w, h, 24);
      effects[i]->OnRenderImage(source, destination);
      RenderTexture::ReleaseTemporary(source);
      source = destination;
    }
  }
  if (onPostRender && self) onPostRender(this);
  if (self) CallBehaviours(this, &CameraCallbacks::OnPostRender);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (customWorldToCamera_) return worldToCamera_;
  const Transform* t = transform();
  const Matrix4x4 toLocal = t ? t->worldToLocalMatrix() : Matrix4x4::identity();
  return Matrix4x4::Scale({1, 1, -1}) * toLocal;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (customProjection_) return projection_;
  const int w = pixelWidth(), h = pixelHeight();
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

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

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height; }

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Half the view's extent at unit distance (perspective) or in world units
// (orthographic), vertically; horizontally it is that times the aspect.
float HalfHeight(const Camera& c) {
  return c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * kDegToRad);
}

float Aspect(const Camera& c) {
  return c.pixelHeight() > 0 ? static_cast<float>(c.pixelWidth()) / static_cast<float>(c.pixelHeight()) : 1.0f;
}

}  // namespace

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  const float nx = 2.0f * screenPoint.x / w - 1.0f;
  const float ny = 2.0f * screenPoint.y / h - 1.0f;
  const float hh = HalfHeight(*this);
  const float hw = hh * Aspect(*this);
  const Transform* t = transform();
  const Vector3 position = t ? t->position() : Vector3{};
  const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
  if (orthographic) {
    const Vector3 local{nx * hw, ny * hh, nearClipPlane};
    return Ray(position + rotation * local, rotation * Vector3{0, 0, 1});
  }
  const Vector3 local{nx * hw, ny * hh, 1.0f};
  const Vector3 direction = rotation * local;
  return Ray(position + direction * nearClipPlane, direction);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform* t = transform();
  const Vector3 position = t ? t->position() : Vector3{};
  const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
  const Vector3 local = rotation.Inverse() * (world - position);
  const float hh = HalfHeight(*this);
  const float hw = hh * Aspect(*this);
  float nx = 0;
  float ny = 0;
  if (orthographic) {
    nx = local.x / hw;
    ny = local.y / hh;
  } else if (local.z != 0) {
    nx = local.x / (local.z * hw);
    ny = local.y / (local.z * hh);
  }
  return {(nx + 1.0f) * 0.5f * static_cast<float>(pixelWidth()), (ny + 1.0f) * 0.5f * static_cast<float>(pixelHeight()),
          local.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 screen = WorldToScreenPoint(world);
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  return ViewportToWorldPoint({screenPoint.x / w, screenPoint.y / h, screenPoint.z});
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
  const float nx = 2.0f * viewportPoint.x - 1.0f;
  const float ny = 2.0f * viewportPoint.y - 1.0f;
  const float hh = HalfHeight(*this);
  const float hw = hh * Aspect(*this);
  const float z = viewportPoint.z;
  const Vector3 local = orthographic ? Vector3{nx * hw, ny * hh, z} : Vector3{nx * hw * z, ny * hh * z, z};
  const Transform* t = transform();
  const Vector3 position = t ? t->position() : Vector3{};
  const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
  return position + rotation * local;
}

Camera* Camera::FindForLayer(int layer) {
  if (layer < 0 || layer > 31) return nullptr;
  for (Camera* c : allCameras()) {
    if ((c->cullingMask & (1 << layer)) != 0) return c;
  }
  return nullptr;
}

}  // namespace platform::render
