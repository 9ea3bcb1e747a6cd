#include "platform/core/Screen.h"

namespace platform {

namespace {

std::array<std::string, LayerMask::kLayers>& Names() {
  static std::array<std::string, LayerMask::kLayers> names = [] {
    std::array<std::string, LayerMask::kLayers> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

constexpr int kFirstUserLayer = 8;

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayers; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayers) return {};
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < kFirstUserLayer || layer >= kLayers) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetUserLayers() {
  for (int i = kFirstUserLayer; i < kLayers; ++i) Names()[static_cast<size_t>(i)].clear();
}

}  // namespace platform
