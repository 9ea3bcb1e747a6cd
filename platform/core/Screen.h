#pragma once
// Display, quality and layer facts the system sets at start or reads.

#include <string>
#include <string_view>

#include "platform/core/GlobalState.h"

namespace platform {

struct Screen {
  // A sleep timeout of this value keeps the screen on.
  static constexpr int NeverSleep = -1;
  static inline int sleepTimeout = -2;  // the system setting
  // The current resolution in pixels; the headless player reports a phone
  // screen in landscape unless the executable or a test sets another.
  static inline int width = 1920;
  static inline int height = 1080;

 private:
  static void ResetToStart() {
    sleepTimeout = -2;
    width = 1920;
    height = 1080;
  }
  static inline const bool resetRegistered_ = GlobalState::Register("Screen", &ResetToStart);
};

struct QualitySettings {
  static inline int level = 0;
  static void SetQualityLevel(int value) { level = value; }

 private:
  static void ResetToStart() { level = 0; }
  static inline const bool resetRegistered_ = GlobalState::Register("QualitySettings", &ResetToStart);
};

// Layer names: the engine's built-in layers (0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI") and the project's own, 8 to 31,
// which the game names at start-up.
class LayerMask {
 public:
  // -1 for a name that names no layer.
  static int NameToLayer(std::string_view name);
  // "" for a layer without a name.
  static std::string LayerToName(int layer);
  // Names a project layer (8..31); false, and nothing changes, for another
  // index, an empty name or one another layer has. An empty name frees it.
  static bool SetLayerName(int layer, std::string_view name);
  // Forgets the project's layer names (GlobalState::Reset runs it).
  static void ResetLayerNames();
  static int GetMask(std::string_view name) {
    const int layer = NameToLayer(name);
    return layer < 0 ? 0 : 1 << layer;
  }

 private:
  static inline const bool resetRegistered_ = GlobalState::Register("LayerMask names", &ResetLayerNames);
};

}  // namespace platform
