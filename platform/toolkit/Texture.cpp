/*
 * Shows a texture found by name. A request goes to the installed loader, and its callback acts
 * only while that request is the latest; Awake asks for the saved name, and Start may replace a
 * word texture by its variant.
 */
#include "platform/toolkit/Texture.h"

#include "platform/toolkit/Services.h"

namespace platform::toolkit {

void Texture::SetTextureByName(const std::string& name, bool isUpdateSize) {
  savedName_ = name;
  // Counted before the empty check, so clearing the texture also turns away a load still on its
  // way.
  const uint64_t id = ++request_;
  if (name.empty()) {
    texture_ = nullptr;
    return;
  }
  const auto& loader = Services::Installed().textureLoader;
  if (!loader) {
    Log(LogType::Warning, "Texture.SetTextureByName: no texture loader is installed; '" + name + "' is not loaded.",
        this);
    return;
  }
  Ref<Texture> self(this);
  loader(name, [self, id, name, isUpdateSize](Object* asset) {
    Texture* t = self.get();
    if (t == nullptr || t->request_ != id) return;
    auto* tex = dynamic_cast<Texture2D*>(asset);
    // Also taken when the asset is null, as the cast then gives null.
    if (tex == nullptr) {
      Log(LogType::Warning,
          "Texture.SetTextureByName: the bundle of '" + name + "' holds no texture; the texture is cleared.", t);
      t->texture_ = nullptr;
      return;
    }
    t->texture_ = tex;
    if (isUpdateSize) {
      t->width = tex->width();
      t->height = tex->height();
    }
  });
}

void Texture::Awake() {
  if (!savedName_.empty() && !texture_) SetTextureByName(savedName_, false);
}

}  // namespace platform::toolkit

namespace platform::toolkit {

std::string Texture::TextureName() const {
  BaseTexture* t = texture_.get();
  return t ? t->name() : std::string();
}

void Texture::Start() {
  const Services& services = Services::Installed();
  const std::string name = TextureName();
  if (name.empty() || !services.isWordTexture || !services.wordTexture) return;
  // The false keeps the widget's size when the variant comes in.
  if (services.isWordTexture(name)) SetTextureByName(services.wordTexture(name), false);
}

}  // namespace platform::toolkit
