#pragma once
// Display, quality and layer facts the system sets at start or reads.

#include <array>
#include <string>
#include <string_view>

namespace platform {

struct Screen {
  // A sleep timeout of this value keeps the screen on.
  static constexpr int NeverSleep = -1;
  static inline int sleepTimeout = -2;  // the system setting
  // The current resolution in pixels; the headless player reports a phone
  // screen in landscape unless the executable or a test sets another.
  static inline int width = 1920;
  static inline int height = 1080;
};

struct QualitySettings {
  static inline int level = 0;
  static void SetQualityLevel(int value) { level = value; }
};

// Layer names. The engine's built-in layers are fixed; the project's own
// layers are added by the executable (and tests) before objects use them.
class LayerMask {
 public:
  static constexpr int kLayers = 32;
  // -1 for a name that names no layer.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Names a user layer (8..31); an empty name clears it.
  static void SetLayerName(int layer, std::string name);
  static int GetMask(std::string_view name) {
    const int layer = NameToLayer(name);
    return layer < 0 ? 0 : 1 << layer;
  }
  static void ResetUserLayers();
};

}  // namespace platform
