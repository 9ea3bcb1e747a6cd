#pragma once
// Bundle names of the asset folders.

#include <functional>
#include <string>
#include <string_view>

class UrlHelp {
 public:
  static constexpr std::string_view uiRoot = "UIRoot";

  static std::string GetMapUrl(std::string_view mapId) { return "scene/" + std::string(mapId); }
  static std::string GetViewUrl(std::string_view name) { return "ui/view/" + std::string(name); }
  // A name beginning with "atlas_word(New)" becomes the current language's word atlas.
  static std::string GetAtlasUrl(std::string_view name);
  static std::string GetFontUrl(std::string_view name) { return "UI/Art/Font/" + std::string(name); }
  // A name beginning with "Word/" becomes the current language's word texture.
  static std::string GetTextureUrl(std::string_view name);

  // The localization installs these; without them the default language's
  // names apply ("atlas_word(New)", "Word/" + rest).
  struct LanguageNames {
    std::function<std::string()> wordAtlas;
    std::function<std::string(std::string_view rest)> wordTexture;
  };
  static void SetLanguageNames(LanguageNames names);
};
