#pragma once
// Test-only: small bundles built in memory with the real writer. An entry the
// writer refuses throws with the writer's reason: a fixture that cannot be
// built is a fault of the test.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/Result.h"

namespace platform::testing {

inline void Added(const Status& added) {
  if (!added) throw std::logic_error("the test bundle is refused: " + added.error().message());
}

// Text assets, by name.
inline std::string TextBundle(const std::vector<std::pair<std::string, std::string>>& texts) {
  BundleWriter writer;
  for (const auto& [name, text] : texts) Added(writer.AddText(name, text));
  return writer.Finish();
}

// A template named `atlasName` whose root holds an "Atlas" component.
inline std::string AtlasBundle(const std::string& atlasName) {
  BundleWriter writer;
  Added(writer.AddTemplate(atlasName, {{"name", atlasName}, {"components", {{{"type", "Atlas"}}}}}));
  return writer.Finish();
}

// A texture of grey pixels.
inline std::string TextureBundle(const std::string& textureName, uint32_t width, uint32_t height) {
  BundleWriter writer;
  Added(writer.AddTexture(textureName, width, height, std::string(size_t{width} * height * 4, '\x7f')));
  return writer.Finish();
}

// The text of a loaded text asset; "" for anything else.
inline std::string TextOf(Object* asset) {
  auto* text = dynamic_cast<TextAsset*>(asset);
  return text ? text->text() : std::string();
}

}  // namespace platform::testing
