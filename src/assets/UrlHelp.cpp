#include "assets/UrlHelp.h"

#include "platform/core/GlobalState.h"

namespace {
UrlHelp::LanguageNames& Names() {
  static UrlHelp::LanguageNames names;
  return names;
}
}  // namespace

void UrlHelp::SetLanguageNames(LanguageNames names) { Names() = std::move(names); }

namespace {
[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("UrlHelp", [] { UrlHelp::SetLanguageNames({}); });
}  // namespace

std::string UrlHelp::GetAtlasUrl(std::string_view name) {
  constexpr std::string_view kWord = "atlas_word(New)";
  if (name.substr(0, kWord.size()) == kWord) {
    std::string word = Names().wordAtlas ? Names().wordAtlas() : std::string(kWord);
    return "UI/Art/Atlas/" + word;
  }
  return "UI/Art/Atlas/" + std::string(name);
}

std::string UrlHelp::GetTextureUrl(std::string_view name) {
  constexpr std::string_view kWord = "Word/";
  if (name.substr(0, kWord.size()) == kWord) {
    std::string_view rest = name.substr(kWord.size());
    std::string word = Names().wordTexture ? Names().wordTexture(rest) : "Word/" + std::string(rest);
    return "UI/Art/Texture/" + word;
  }
  return "UI/Art/Texture/" + std::string(name);
}
