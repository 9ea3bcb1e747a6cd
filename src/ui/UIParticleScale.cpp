/*
 * Notes each particle system's scale when the component is made and writes it back once at start,
 * shrunk on a narrow screen, working from the recorded value and not the current one.
 */
#include "ui/UIParticleScale.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/ParticleSystem.h"

void UIParticleScale::Awake() {
  scaleDatas.clear();
  for (platform::render::ParticleSystem* ps :
       gameObject()->GetComponentsInChildren<platform::render::ParticleSystem>(true))
    scaleDatas.push_back({ps->transform(), ps->transform()->localScale()});
}

void UIParticleScale::Start() {
  // A screen without height gives no finite ratio, and the recorded scales.
  const float r = static_cast<float>(platform::Screen::width) / static_cast<float>(platform::Screen::height);
  for (const ScaleData& data : scaleDatas) {
    platform::Transform* t = data.transform.get();
    // A particle system destroyed between Awake and Start is passed over.
    if (t == nullptr) continue;
    t->set_localScale(r < kWideRatio ? data.beginScale * (r / kWideRatio) : data.beginScale);
  }
}
