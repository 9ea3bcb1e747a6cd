/*
 * Steps through sprite names over time. Update first takes up a changed prefix, then adds the
 * frame time and moves on by at most one image; Show writes the current name to the sprite on the
 * same object.
 */
#include "platform/toolkit/SpriteAnimation.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Sprite.h"

namespace platform::toolkit {

void SpriteAnimation::ResetToBeginning() {
  playing_ = true;
  index_ = 0;
  delta_ = 0;
  Show();
}

void SpriteAnimation::RebuildSpriteList() {
  if (namePrefix.empty()) {
    builtPrefix_.clear();
    return;
  }
  auto* sprite = gameObject()->GetComponent<Sprite>();
  Atlas* atlas = sprite != nullptr ? sprite->atlas() : nullptr;
  if (atlas == nullptr) return;
  builtPrefix_ = namePrefix;
  frames.clear();
  for (const std::string& name : atlas->spriteNames)
    if (name.starts_with(namePrefix)) frames.push_back(name);
  std::sort(frames.begin(), frames.end());
  index_ = 0;
  delta_ = 0;
  Show();
}

void SpriteAnimation::Show() {
  if (index_ < 0 || index_ >= static_cast<int32_t>(frames.size())) return;
  if (auto* sprite = gameObject()->GetComponent<Sprite>()) sprite->spriteName = frames[static_cast<size_t>(index_)];
}

void SpriteAnimation::Update() {
  if (namePrefix != builtPrefix_) RebuildSpriteList();
  if (!playing_ || frames.size() < 2 || framesPerSecond <= 0) return;
  delta_ += Time::deltaTime();
  const double rate = 1.0 / framesPerSecond;
  // One frame at most per update, as a slow frame should not skip images.
  if (delta_ <= rate) return;
  // Keeps the remainder: at 10 frames a second, 0.12 s moves to the next image and carries 0.02 s
  // over.
  delta_ -= rate;
  if (++index_ >= static_cast<int32_t>(frames.size())) {
    index_ = 0;
    playing_ = loop;
    // A handler of the event may destroy the object; the handle shows it before another member is
    // touched.
    Ref<GameObject> self(gameObject());
    if (!evtKey.empty()) SendEvent(evtKey, arg, gameObject());
    if (!self) return;
  }
  // After a last pass without loop, or a pause by the handler, the shown image stays.
  if (playing_) Show();
}

}  // namespace platform::toolkit
