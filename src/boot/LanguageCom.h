#pragma once
// Widget components that put the current language's word art (and, for
// LanguageCom, label text) on the widgets of their object when they start.
// Word art is found by name: the bundle names map "Word/..." textures and
// the default word atlas to the language's own.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/toolkit/Material.h"

// Re-applies word art and label text for a non-Chinese language.
class LanguageCom : public platform::MonoBehaviour {
 public:
  // The word texture's name without its folder; "" for none.
  std::string wordImageName;
  // A material whose "_MainTex" also gets the word texture. Set by code or
  // Lua (a material is not saved with templates).
  platform::Ref<platform::toolkit::Material> changeMainTextureMat;

  // Runs CheckImage when the current language is not a Chinese one.
  void Start() override;
  // On this object: the texture widget gets "Word/" + wordImageName (and the
  // material its "_MainTex" from that bundle), a sprite with an atlas gets
  // its atlas name set again, a label with text gets the text translated.
  void CheckImage();
};

// Re-applies a texture name and an atlas name, whatever the language.
class LanguageImage : public platform::MonoBehaviour {
 public:
  std::string imageName;

  void Start() override { CheckImage(); }
  // The texture widget gets imageName (when set); a sprite with an atlas
  // gets its atlas name set again.
  void CheckImage();
};

// Registers the toolkit's components and these two ("LanguageCom":
// "wordImageName"; "LanguageImage": "imageName") with the component
// registry. The start-up calls it before the first view is built.
void RegisterBootComponents();
