#pragma once
// A widget that shows one texture, found by name through the installed
// texture loader. It keeps a weak handle to the texture; the bundle pool
// owns it.

#include <cstdint>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/core/Object.h"
#include "platform/toolkit/BasicSprite.h"

namespace platform::toolkit {

void RegisterComponents();

class Texture : public BasicSprite {
 public:
  // The name of the shown texture, "" when none is shown.
  std::string TextureName() const;
  // SetTextureByName(value, false).
  void set_TextureName(const std::string& value) { SetTextureByName(value, false); }
  // An empty name clears the texture. Any other name requests its bundle
  // and, when it arrives, shows the loaded asset if it is a texture (nothing
  // otherwise) and with isUpdateSize takes the texture's width and height.
  // The last request made wins over earlier ones still on their way.
  void SetTextureByName(const std::string& name, bool isUpdateSize);

  Texture2D* mainTexture() const { return texture_.get(); }

  // A texture widget built from a template requests its saved name.
  void Awake() override;
  // Under a language with word images of its own, a word texture switches
  // to that language's variant.
  void Start() override;

 private:
  friend void RegisterComponents();
  std::string savedName_;  // the saved "TextureName"
  Ref<Texture2D> texture_;
  uint64_t request_ = 0;
};

}  // namespace platform::toolkit
