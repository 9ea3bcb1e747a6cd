#include "scenes/TransparentControl.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Ray.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

using platform::Color;
using platform::Vector3;

void TransparentProp::SetEnable(bool enable) {
  if (auto* r = meshRender.get(); r != nullptr && r->enabled() != enable) r->set_enabled(enable);
  if (auto* building = oriObj.get(); building != nullptr && building->activeSelf() == enable)
    building->SetActive(!enable);
}

void TransparentControl::Start() { transparentLayer = platform::LayerMask::GetMask("OcclusionTran"); }

void TransparentControl::Update() {
  if (!checkCamera || !targetObject) return;
  UpdateTransparentObject();
  UpdateRayCastHit();
  RemoveUnuseTransparent();
}

TransparentControl::TransparentParam* TransparentControl::Find(const TransparentProp* prop) {
  for (auto& [p, param] : transparentDic)
    if (p.get() == prop) return &param;
  return nullptr;
}

void TransparentControl::UpdateTransparentObject() {
  // A copy destroyed with its map has nothing left to fade.
  std::erase_if(transparentDic, [](const auto& entry) { return !entry.first || !entry.first->meshRender; });
  const float dt = static_cast<float>(platform::Time::deltaTime());
  for (auto& [prop, param] : transparentDic) {
    param.isTransparent = false;
    platform::render::Material* material = prop->meshRender->material();
    if (material == nullptr || !material->HasProperty("_Color")) continue;
    param.currentFadeTime += dt;
    const float t = fadeInTime > 0 ? std::clamp(param.currentFadeTime / fadeInTime, 0.0f, 1.0f) : 1.0f;
    Color c = material->color();
    c.a = 1.0f + (destTransparent - 1.0f) * t;
    material->set_color(c);
  }
}

void TransparentControl::UpdateRayCastHit() {
  platform::render::Camera* camera = checkCamera.get();
  platform::Transform* target = targetObject.get();
  if (camera == nullptr || target == nullptr) return;
  const Vector3 from = camera->transform()->position();
  const Vector3 to = target->position() + Vector3{0, height, 0};
  const Vector3 way = to - from;
  const float distance = way.magnitude();
  if (distance <= 0) return;
  for (const auto& hit : platform::physics::Physics::RaycastAll(platform::Ray(from, way), distance, transparentLayer)) {
    platform::GameObject* go = hit.gameObject();
    if (go == nullptr) continue;
    for (TransparentProp* prop : go->GetComponentsInChildren<TransparentProp>()) AddTransparent(prop);
  }
}

void TransparentControl::RemoveUnuseTransparent() {
  clearList.clear();
  for (const auto& [prop, param] : transparentDic)
    if (!param.isTransparent) clearList.push_back(prop);
  for (const auto& prop : clearList) {
    if (prop) prop->SetEnable(false);
    std::erase_if(transparentDic, [&](const auto& entry) { return entry.first == prop; });
  }
  clearList.clear();
}

void TransparentControl::AddTransparent(TransparentProp* prop) {
  if (prop == nullptr) return;
  if (TransparentParam* param = Find(prop)) {
    param->isTransparent = true;
  } else {
    transparentDic.emplace_back(prop, TransparentParam{0, true});
  }
  prop->SetEnable(true);
}

void TransparentControl::Reset() {
  for (const auto& [prop, param] : transparentDic)
    if (prop) prop->SetEnable(false);
  transparentDic.clear();
  clearList.clear();
}
