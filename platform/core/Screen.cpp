#include "platform/core/Screen.h"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 5> kBuiltIn = {
    {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}}};
constexpr int kFirstProjectLayer = 8;

std::array<std::string, 32>& ProjectLayers() {
  static std::array<std::string, 32> names;
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (const auto& [layerName, layer] : kBuiltIn) {
    if (layerName == name) return layer;
  }
  const auto& project = ProjectLayers();
  for (int i = kFirstProjectLayer; i < 32; ++i) {
    if (project[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  for (const auto& [layerName, index] : kBuiltIn) {
    if (index == layer) return std::string(layerName);
  }
  return ProjectLayers()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < kFirstProjectLayer || layer > 31) return false;
  auto& slot = ProjectLayers()[static_cast<size_t>(layer)];
  if (name.empty()) {
    slot.clear();
    return true;
  }
  const int taken = NameToLayer(name);
  if (taken >= 0 && taken != layer) return false;
  slot = std::string(name);
  return true;
}

void LayerMask::ResetLayerNames() { ProjectLayers() = {}; }

}  // namespace platform
