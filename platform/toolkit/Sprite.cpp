/*
 * Gives a sprite its atlas by name. A request goes to the installed loader, and its callback
 * stores the atlas only while that request is still the latest; Awake and Start both go through
 * the same request.
 */
#include "platform/toolkit/Sprite.h"

#include "platform/core/GameObject.h"
#include "platform/toolkit/Services.h"

namespace platform::toolkit {

std::string Sprite::atlasName() const {
  Atlas* a = atlas_.get();
  return a ? a->name() : std::string();
}

void Sprite::set_atlasName(const std::string& value) {
  if (value.empty()) {
    Log(LogType::Warning, "Sprite.atlasName: an empty atlas name is ignored.", this);
    return;
  }
  savedAtlas_ = value;
  // Numbers the request: if a second name makes this 2 while the first is still loading, the
  // callback holding 1 gives up.
  const uint64_t id = ++request_;
  const auto& loader = Services::Installed().atlasLoader;
  if (!loader) {
    Log(LogType::Warning, "Sprite.atlasName: no atlas loader is installed; '" + value + "' is not loaded.", this);
    return;
  }
  Ref<Sprite> self(this);
  loader(value, [self, id, value](Object* asset) {
    Sprite* s = self.get();
    if (s == nullptr || s->request_ != id) return;  // gone, or a later name was set
    Atlas* found = dynamic_cast<Atlas*>(asset);
    // The asset may be the atlas itself or an object that carries one.
    if (auto* go = dynamic_cast<GameObject*>(asset)) found = go->GetComponent<Atlas>();
    if (found == nullptr) {
      Log(LogType::Warning, "Sprite.atlasName: the bundle of '" + value + "' holds no atlas; the sprite keeps its own.",
          s);
      return;
    }
    s->atlas_ = found;
  });
}

void Sprite::Awake() {
  if (!savedAtlas_.empty() && !atlas_) set_atlasName(savedAtlas_);
}

}  // namespace platform::toolkit

namespace platform::toolkit {

void Sprite::Start() {
  const Services& services = Services::Installed();
  // Without an arrived atlas the name is empty and nothing is swapped.
  const std::string name = atlasName();
  if (name.empty() || !services.isWordAtlas || !services.wordAtlas) return;
  if (services.isWordAtlas(name)) set_atlasName(services.wordAtlas());
}

}  // namespace platform::toolkit
