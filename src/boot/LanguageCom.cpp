/*
 * Swaps word art by setting texture and atlas names and leaving it to the name lookup to find the
 * current language's bundle. Both components do their work in CheckImage and share ReloadAtlas,
 * but LanguageCom first asks LanguageContrl for the mark and also serves a material and the label.
 */
#include "boot/LanguageCom.h"

#include "boot/LanguageContrl.h"
#include "boot/ToolkitServices.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"
#include "platform/toolkit/Toolkit.h"

namespace {

constexpr std::string_view kMainTex = "_MainTex";

// The sprite's atlas name set again: the bundle name picks the language's
// word atlas.
void ReloadAtlas(const platform::GameObject& go) {
  auto* sprite = go.GetComponent<platform::toolkit::Sprite>();
  if (sprite == nullptr) return;
  // A copy, so the setter is not handed a reference to the sprite's own string while it replaces
  // it.
  std::string name = sprite->atlasName();
  if (!name.empty()) sprite->set_atlasName(name);
}

}  // namespace

void LanguageCom::Start() {
  LanguageContrl* lc = LanguageContrl::Instance();
  if (lc->Mark() != LanguageContrl::DefaultMark()) CheckImage();
}

void LanguageCom::CheckImage() {
  platform::GameObject* go = gameObject();
  if (go == nullptr) return;
  if (!wordImageName.empty()) {
    const std::string name = "Word/" + wordImageName;
    if (auto* texture = go->GetComponent<platform::toolkit::Texture>()) texture->set_TextureName(name);
    platform::toolkit::Material* mat = changeMainTextureMat.get();
    if (mat != nullptr && mat->HasProperty(kMainTex)) {
      // The load may finish after this call returns, so the callback holds a Ref and tests it
      // instead of trusting the raw pointer.
      platform::Ref<platform::toolkit::Material> target(mat);
      LoadTextureBundle(name, [target](platform::Object* asset) {
        auto* tex = dynamic_cast<platform::Texture2D*>(asset);
        if (tex != nullptr && target) target->SetTexture(kMainTex, tex);
      });
    }
  }
  ReloadAtlas(*go);
  // Text without a translation comes back unchanged, so a repeated CheckImage alters the label
  // again only if the translation is itself a source text.
  if (auto* label = go->GetComponent<platform::toolkit::Label>(); label != nullptr && !label->text().empty())
    label->set_text(LanguageContrl::Instance()->GetContent(label->text()));
}

void LanguageImage::CheckImage() {
  platform::GameObject* go = gameObject();
  if (go == nullptr) return;
  if (!imageName.empty()) {
    if (auto* texture = go->GetComponent<platform::toolkit::Texture>()) texture->set_TextureName(imageName);
  }
  ReloadAtlas(*go);
}

void RegisterBootComponents() {
  platform::toolkit::RegisterComponents();
  platform::ComponentRegistry::Register<LanguageCom>("LanguageCom").Field("wordImageName", &LanguageCom::wordImageName);
  platform::ComponentRegistry::Register<LanguageImage>("LanguageImage").Field("imageName", &LanguageImage::imageName);
}
