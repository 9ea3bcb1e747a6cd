#pragma once
// Test-only: small bundles built in memory with the real writer.

#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/assets/BundleFormat.h"

namespace assets_test {

inline std::string TextBundle(const std::vector<std::pair<std::string, std::string>>& texts) {
  platform::BundleWriter writer;
  for (const auto& [name, text] : texts) writer.AddText(name, text);
  return writer.Finish();
}

inline std::string TextOf(platform::Object* asset) {
  auto* text = dynamic_cast<platform::TextAsset*>(asset);
  return text ? text->text() : std::string();
}

}  // namespace assets_test
